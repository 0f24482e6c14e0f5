/*
 * Drives the lobby's save list in host or join mode and the question before a slot is deleted. In
 * join mode a chosen slot goes straight to beginMutiPlay with the room code; in host mode it
 * passes through ChooseHostSlot, which may first ask about mods, and then HostSlot. That question
 * and the console's hold are both polled in OnBeginStep. Deletions are only noted here, in
 * saveToDelete and saveDeleteDelayed, and on platforms without the hold the note is made on a new
 * list, opened when the dialog goes.
 */
#include "frontend/muti_save_select.h"

#include <algorithm>

#include "assets/sound/effects.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "frontend/lobby_look.h"
#include "frontend/muti_create_room.h"
#include "frontend/muti_join_room.h"
#include "frontend/muti_mode_select.h"
#include "frontend/transition.h"
#include "input/logical_input.h"
#include "net/session/objNetManager.h"
#include "save/config_files.h"
#include "save/mobile_cloud.h"
#include "ui/common_dialog.h"

TILLWICK_KIND(uiMutiSaveSelect, {.parent = "uiSaveSelect"});
TILLWICK_KIND(objMutiSaveDataDelDialog, {.parent = "objSaveDataDelDialog"});

// Host mode stores an empty code whatever was passed. Gives null when the list could not be
// created.
uiMutiSaveSelect* CreateMutiSaveSelect(bool fromJoinRoom, const std::string& code) {
  uiMutiSaveSelect* list = Create<uiMutiSaveSelect>(0, 0, LobbyFrontDepth()).Get();
  if (!list) return nullptr;
  list->fromJoinRoom = fromJoinRoom;
  list->joinRoomName = fromJoinRoom ? code : "";
  return list;
}

void uiMutiSaveSelect::OnMenuEvent() {
  // A press on the open question is the question's, not a press beside the list.
  if (eventCurrent == "onClose" && TheWorld().Find(savePlayAsyncID)) return;
  // Noted before the base handles the close, since OnDestroy reads it. A list already closing, for
  // instance after a slot was picked, is not turned into a step back.
  if (eventCurrent == "onClose" && !kill) backToMutiCreateRoom = true;
  uiSaveSelect::OnMenuEvent();
}

void uiMutiSaveSelect::OnNodeClick() {
  if (TakeBack()) return;
  if (kill || TransitionRunning() || CloudDownloadsRunning() || TheWorld().Find(savePlayAsyncID)) return;
  const int slot = ClickedSlot();
  if (slot < 0) return;
  GameState& game = TheGame();
  if (eventNodeName == "new") {
    game.saveFile = slot;
    Close(false);
    if (fromJoinRoom) {
      // A fresh character: nothing is loaded from the slot, and the slot receives it when it saves.
      game.loadedGame = false;
      // As used here, mode 2 joins a room by its code and mode 1, in HostSlot, hosts.
      beginMutiPlay(2, joinRoomName);
    } else {
      Create<uiMutiGameModeSelect>(0, 0, depth - 1);
    }
  } else if (eventNodeName == "play" || eventNodeName == "slotButton") {
    if (fromJoinRoom) {
      game.saveFile = slot;
      game.loadedGame = true;
      beginMutiPlay(2, joinRoomName);
      Close(false);
    } else {
      ChooseHostSlot(slot);
    }
  } else if (eventNodeName == "delete") {
    OpenDeleteDialog(slot);
  }
}

void uiMutiSaveSelect::ChooseHostSlot(int slot) {
  const auto row = std::find_if(slots.rows.begin(), slots.rows.end(),
                                [slot](const SlotSummary& summary) { return summary.slot == slot; });
  // No question is needed when the running game is pure or the save is not. A slot without a
  // summary also goes on to HostSlot, where StartSavedSlot makes its own checks.
  if (TheGameEntry().isPure || row == slots.rows.end() || !SlotIsPure(*row)) {
    HostSlot(slot);
    return;
  }
  // A pure save played with mods active is marked as modded from then on: the player says so first.
  if (Instance* open = TheWorld().Find(savePlayAsyncID)) DestroyInstance(*open);
  objCommonDialog* dialog = Create<objCommonDialog>(0, 0, depth - 1).Get();
  if (!dialog) return;
  dialog->btnType = 1;
  dialog->dialogText = Localize("uiImpure");
  saveToPlay = slot;
  // The dialog is kept by id, not by pointer, so one that has gone is simply no longer found.
  savePlayAsyncID = dialog->Id();
}

// Runs on each begin step while a question is noted. An unanswered dialog is left waiting, and one
// that vanished without an answer counts as a no.
void uiMutiSaveSelect::FollowPurityAnswer() {
  auto* dialog = dynamic_cast<objCommonDialog*>(TheWorld().Find(savePlayAsyncID));
  if (dialog && !dialog->isOkClicked && !dialog->isCancelClicked) return;
  const bool yes = dialog && dialog->isOkClicked;
  if (dialog) dialog->Reset();
  // The slot is copied and both fields cleared before hosting, so HostSlot runs with no question
  // pending.
  const int slot = saveToPlay;
  savePlayAsyncID = -1;
  saveToPlay = -1;
  if (yes && !kill) HostSlot(slot);
}

void uiMutiSaveSelect::HostSlot(int slot) {
  // The slot's own checks come first: a damaged save hosts nothing and the list stays; a save whose
  // mods are missing asks first, and is hosted once the player goes on.
  if (!StartSavedSlot(slot)) {
    // Marks a missing-mods question opened by the failed start, so that its yes leads to hosting.
    // With no such question open the loop does nothing.
    TheWorld().ForEach<objModsMissingAsk>([](objModsMissingAsk& ask) { ask.thenHost = true; });
    return;
  }
  TheGame().loadedGame = true;
  TheGameEntry().doNotSave = false;
  beginMutiPlay(1);
  Close(false);
}

namespace {

// The steps of a hold from nothing to a deletion: 1.5 in steps of 0.0085.
constexpr double kHoldFull = 1.5;
// 176 steps reach 1.496 and the 177th would reach 1.5045, which HoldToDelete caps at 1.5.
constexpr double kHoldStep = 0.0085;

bool OnConsole() { return GroupOf(GameInput().platform) == PlatformGroup::Console; }

}  // namespace

LogicalInput uiMutiSaveSelect::PadDeleteInput() const {
  return GameInput().platform == Platform::Switch ? LogicalInput::Y : LogicalInput::X;
}

void uiMutiSaveSelect::OnPadDelete(int slot) {
  if (!OnConsole()) {
    OpenDeleteDialog(slot);
    return;
  }
  // A hold already running is not restarted, and without a selected row there is nothing to hold.
  if (deleteNode >= 0 || !selectedNode) return;
  deleteNode = selectedNode->Id();
  deleteSlot_ = slot;
  deleteTimer = 0;
}

// Looks the button up through the row's id each time, so a row that has gone gives null instead of
// a stale pointer.
uiNode* uiMutiSaveSelect::HeldDeleteButton() const {
  const uiNode* row = FindNode(deleteNode);
  if (!row) return nullptr;
  for (uiNode* child : row->nodes)
    if (!child->destroyed && child->name == "delete") return child;
  return nullptr;
}

void uiMutiSaveSelect::EndHold(bool cancelled) {
  if (uiNode* button = HeldDeleteButton()) button->angle = 0;
  // The cancel sound depends on the loop playing, so a hold dropped before its first counted step
  // ends silently.
  if (SoundPlaying(sndDeleteItemLoop)) {
    SoundStop(sndDeleteItemLoop);
    if (cancelled) SoundPlay(sndCancel, {.pitch = CosmeticRange(0.9, 1.1)});
  }
  deleteNode = -1;
  deleteTimer = 0;
}

void uiMutiSaveSelect::HoldToDelete() {
  const uiNode* row = FindNode(deleteNode);
  // The hold breaks when the input is released, the selection moves to another row, the row goes
  // or the list starts to close.
  const bool held = row && selectedNode == row && !kill && InputCheckDown(PadDeleteInput());
  if (!held) {
    EndHold(true);
    return;
  }
  deleteTimer = std::min(kHoldFull, deleteTimer + kHoldStep);
  // The swing widens with the hold, from almost nothing to between -15 and 15 at the end.
  if (uiNode* button = HeldDeleteButton())
    button->angle = Wave(-10 * deleteTimer, 10 * deleteTimer, 0.25, 0, Clock().Milliseconds() / 1000);
  if (!SoundPlaying(sndDeleteItemLoop)) SoundPlay(sndDeleteItemLoop, {.loop = true});
  // The pitch climbs from about 0.75 to 1.5 / 2 + 0.75 = 1.5.
  SoundSetPitch(sndDeleteItemLoop, deleteTimer / 2 + 0.75);
  if (deleteTimer < kHoldFull) return;
  const int slot = deleteSlot_;
  EndHold(false);
  OpenDeleteDialog(slot);
}

void uiMutiSaveSelect::OnBeginStep() {
  if (savePlayAsyncID >= 0) FollowPurityAnswer();
  // A press starts a hold only when none is running, and its first count comes on the next begin
  // step.
  if (deleteNode >= 0) {
    HoldToDelete();
  } else if (OnConsole() && GameOptions().IsGamepad() && !kill && !CloudDownloadsRunning() && selectedNode &&
             selectedNode->name == "slotButton" && InputCheckPressed(PadDeleteInput())) {
    if (const int slot = SlotOf(selectedNode); slot >= 0) OnPadDelete(slot);
  }
  uiSaveSelect::OnBeginStep();
}

void uiMutiSaveSelect::OnEndStep() {
  if (saveDeleteDelayed) SoundStop(sndDeleteItemLoop);
  uiSaveSelect::OnEndStep();
}

void uiMutiSaveSelect::OpenDeleteDialog(int slot) {
  // The completed hold stands in for the question on consoles, so the slot is only noted and the
  // list stays open.
  if (OnConsole()) {
    saveToDelete = slot;
    saveDeleteDelayed = true;
    return;
  }
  saveToDelete = slot;
  // backToMutiCreateRoom stays false on this close, so OnDestroy opens no earlier screen over the
  // dialog. The dialog carries the mode and the code for the list that follows it.
  Close(false);
  if (auto* dialog = Create<objMutiSaveDataDelDialog>(0, 0, depth).Get()) {
    dialog->saveToDelete = slot;
    dialog->fromJoinRoom = fromJoinRoom;
    dialog->joinRoomName = joinRoomName;
  }
}

void uiMutiSaveSelect::OnDestroy() {
  // Only this list reads the answer, so the question must not outlive it.
  if (Instance* question = TheWorld().Find(savePlayAsyncID)) DestroyInstance(*question);
  if (!backToMutiCreateRoom) return;
  if (fromJoinRoom) {
    // The code is not handed back: the join screen opens with its prompt in the box.
    Create<uiMutiJoinRoom>(0, 0, LobbyFrontDepth());
  } else {
    Create<uiMutiCreateRoom>(0, 0, LobbyFrontDepth());
  }
}

void objMutiSaveDataDelDialog::OnDestroy() {
  uiMutiSaveSelect* list = CreateMutiSaveSelect(fromJoinRoom, joinRoomName);
  // The list comes back whatever the answer was, but only a confirmed question passes the slot on
  // for deletion.
  if (list && okPressed) {
    list->saveToDelete = saveToDelete;
    list->saveDeleteDelayed = true;
  }
}
