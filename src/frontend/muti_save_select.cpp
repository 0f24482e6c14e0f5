#include "frontend/muti_save_select.h"

#include "assets/sound/effects.h"
#include "core/game_state.h"
#include "engine/audio/audio.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "frontend/lobby_look.h"
#include "frontend/muti_create_room.h"
#include "frontend/muti_join_room.h"
#include "frontend/muti_mode_select.h"
#include "frontend/transition.h"
#include "net/session/objNetManager.h"

TILLWICK_KIND(uiMutiSaveSelect, {.parent = "uiSaveSelect"});
TILLWICK_KIND(objMutiSaveDataDelDialog, {.parent = "objSaveDataDelDialog"});

uiMutiSaveSelect* CreateMutiSaveSelect(bool fromJoinRoom, const std::string& code) {
  uiMutiSaveSelect* list = Create<uiMutiSaveSelect>(0, 0, LobbyFrontDepth()).Get();
  if (!list) return nullptr;
  list->fromJoinRoom = fromJoinRoom;
  list->joinRoomName = fromJoinRoom ? code : "";
  return list;
}

void uiMutiSaveSelect::OnMenuEvent() {
  if (eventCurrent == "onClose" && !kill) backToMutiCreateRoom = true;
  uiSaveSelect::OnMenuEvent();
}

void uiMutiSaveSelect::OnNodeClick() {
  if (kill || TransitionRunning()) return;
  const int slot = ClickedSlot();
  if (slot < 0) return;
  GameState& game = TheGame();
  if (eventNodeName == "new") {
    game.saveFile = slot;
    Close(false);
    if (fromJoinRoom) {
      // A fresh character: nothing is loaded from the slot, and the slot receives it when it saves.
      game.loadedGame = false;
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
      HostSlot(slot);
    }
  } else if (eventNodeName == "delete") {
    OpenDeleteDialog(slot);
  }
}

void uiMutiSaveSelect::HostSlot(int slot) {
  // The slot's own checks come first: a damaged save hosts nothing and the list stays.
  if (!StartSavedSlot(slot)) return;
  TheGame().loadedGame = true;
  TheGameEntry().doNotSave = false;
  beginMutiPlay(1);
  Close(false);
}

void uiMutiSaveSelect::OpenDeleteDialog(int slot) {
  saveToDelete = slot;
  Close(false);
  if (auto* dialog = Create<objMutiSaveDataDelDialog>(0, 0, depth).Get()) {
    dialog->saveToDelete = slot;
    dialog->fromJoinRoom = fromJoinRoom;
    dialog->joinRoomName = joinRoomName;
  }
}

void uiMutiSaveSelect::OnDestroy() {
  if (!backToMutiCreateRoom) return;
  if (fromJoinRoom) {
    Create<uiMutiJoinRoom>(0, 0, LobbyFrontDepth());
  } else {
    Create<uiMutiCreateRoom>(0, 0, LobbyFrontDepth());
  }
}

void objMutiSaveDataDelDialog::OnDestroy() {
  uiMutiSaveSelect* list = CreateMutiSaveSelect(fromJoinRoom, joinRoomName);
  if (list && okPressed) {
    list->saveToDelete = saveToDelete;
    list->saveDeleteDelayed = true;
  }
}
