/*
 * Runs the entry of a room code as two states, told apart by bInput. A click on the box leads to
 * StartEntry, which raises the box, hides the other controls and asks for the keyboard; Enter,
 * Escape or the keyboard's disappearance leads through OnMenuEvent to EndEntry, which undoes all
 * that. OnBeginStep takes in the keyboard's reports before OnStep acts on them. The join button
 * hands the finished code to the save list.
 */
#include "frontend/muti_join_room.h"

#include "assets/art/ui.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "engine/graphics/draw.h"
#include "engine/input/input.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/world.h"
#include "frontend/lobby_look.h"
#include "frontend/main_menu.h"
#include "frontend/muti_save_select.h"
#include "input/virtual_keyboard.h"
#include "ui/ui_input.h"
#include "world/world_control.h"

TILLWICK_KIND(uiMutiJoinRoom, {.parent = "uiManager"});

namespace {

// Offsets from the centre of the canvas: the box rests at (-80, 10) and stands at (0, -196) during
// entry.
constexpr double kBoxHome = 10;
constexpr double kBoxLeft = -80;
constexpr double kBoxRaised = -196;
constexpr double kEaseFrames = 20;

}  // namespace

void uiMutiJoinRoom::OnCreate() {
  uiManager::OnCreate();
  destroyBehavior = UiDestroyBehavior::FadeAndShrink;
  bDrawBG = true;
  bInput = bCheckKeyboradhide = false;
  // Kept for later comparison: a box whose text equals the prompt counts as having no code.
  prompt_ = Localize("uiMutiJRTextboxDefaultString");

  title_ = LobbyCanvasAndTitle(*this, canvas_, 0, Localize("uiMutiJoinRoomTitle"));
  const UiPlace centre{.parent = canvas_, .horzJustify = UiJustify::Center, .vertJustify = UiJustify::Center};
  UiPlace place = centre;
  place.name = "textBoxTitle";
  // The box is 500 wide, so this is 12 right of its left edge: -80 - 250 + 12 = -318.
  place.horzOffset = kBoxLeft - 250 + 12;
  place.vertOffset = kBoxHome - 75;
  place.xscale = place.yscale = 3;
  boxTitle_ = UIAddSpriteNode(*this, place, sprMainMenuCreateRoomDot, 0, false);
  UIAddTextNode(*this,
                {.parent = boxTitle_,
                 .name = "textBoxTitleText",
                 .vertJustify = UiJustify::Center,
                 .horzOffset = 36,
                 .vertOffset = 0,
                 .xscale = 1.5,
                 .yscale = 1.5},
                Localize("uiMutiJRInputRoomID"), 600, 24);
  place = centre;
  place.name = "textbox";
  place.horzOffset = kBoxLeft;
  place.vertOffset = kBoxHome;
  textbox_ = UIAddTextboxNode(*this, place, 500, 80, prompt_, 1.5, 1.5, 0);
  textbox_->interactable = true;
  textbox_->textScaleX = textbox_->textScaleY = 1.2;
  UIAddTextNode(*this,
                {.parent = canvas_,
                 .name = "joinRoomComment",
                 .horzJustify = UiJustify::Center,
                 .vertJustify = UiJustify::Center,
                 .horzOffset = kBoxLeft,
                 .vertOffset = kBoxHome + 80,
                 .xscale = 1.5,
                 .yscale = 1.5},
                Localize("uiMutiJRComment"), 520, 24);
  // Sits 110 beyond the box's right edge, at -80 + 250 + 110 = 280.
  copy_ = UIAddSpriteNode(*this,
                          {.parent = canvas_,
                           .name = "copyBtn",
                           .horzJustify = UiJustify::Center,
                           .vertJustify = UiJustify::Center,
                           .horzOffset = kBoxLeft + 250 + 110,
                           .vertOffset = kBoxHome,
                           .xscale = 3,
                           .yscale = 3},
                          sprMainMenuCopyBtn, 0, true);
  UIAddTextNode(*this,
                {.parent = copy_,
                 .name = "copyBtnLabel",
                 .horzJustify = UiJustify::Center,
                 .vertJustify = UiJustify::Center,
                 .horzOffset = 14,
                 .vertOffset = -2,
                 .xscale = 1.8,
                 .yscale = 1.8},
                Localize("uiMutiJRPasteRoomID"), 400, 24);
  back_ = LobbyButton(*this, canvas_, "backBtn", sprMainMenuBack2, -150, -40, Localize("uiCustomEidtBtnBack"),
                      1.8);
  join_ = LobbyButton(*this, canvas_, "joinRoomBtn", sprMainMenuJoinRoom2, 150, -40,
                      Localize("uiMutiJoinRoom"), 1.8);
  for (uiNode* node : {textbox_, title_, boxTitle_}) {
    node->startHorzOffset = node->horzOffset;
    node->startVertOffset = node->vertOffset;
  }
  UINodePresetZoomIn(*canvas_);
}

const std::string& uiMutiJoinRoom::Code() const { return textbox_->str; }

// True while the box, the title or the box's heading still eases. StartEntry and EndEntry both
// refuse then, so neither begins from a half-finished move.
bool uiMutiJoinRoom::Animating() const {
  return UINodeEaseIsActive(*textbox_) || UINodeEaseIsActive(*title_) || UINodeEaseIsActive(*boxTitle_);
}

void uiMutiJoinRoom::OnBeginStep() {
  // The platform's reports of its keyboard; this screen is the one that asks for it.
  if (Input* devices = WorldDevices()) {
    for (const SystemMessage& message : devices->TakeSystemMessages()) vk_update_status(message);
  }
  uiManager::OnBeginStep();
}

void uiMutiJoinRoom::OnStep() {
  // Typing reaches the box only while the code is being entered; a stray key does not write over
  // the prompt.
  if (!bInput) {
    UiInput& input = TheUiInput();
    input.typed.clear();
    input.backspacePressed = false;
  }
  uiManager::OnStep();
  // The steps before may have destroyed the screen, so its existence is asked again before its
  // members are used.
  if (!Exists()) return;
  LobbyDesktopClick(*this);
  if (!Exists() || kill) return;
  // A press while the keyboard shows only clears the keyboard's status here. The entry ends on a
  // later step, when bCheckKeyboradhide is still set and the keyboard no longer counts as showing.
  if (VirtualKeyboardOn() && TheUiInput().pointerPressed) {
    vk_clear_status();
    return;
  }
  if (!bInput) return;
  // The keyboard must have been seen once before its absence means anything. Without this flag,
  // the steps between asking for the keyboard and its appearance would end the entry at once;
  // where no keyboard ever shows, Enter or Escape ends it.
  if (VirtualKeyboardOn()) bCheckKeyboradhide = true;
  if (bCheckKeyboradhide && !VirtualKeyboardOn()) UIFireManagerEvent(this, "pressEnter", textbox_);
}

void uiMutiJoinRoom::OnGui() {
  if (bDrawBG) DrawLobbyBackdrop(false);
  uiManager::OnGui();
}

// Fading alone would leave unseen buttons that still take clicks, so interactable changes too. The
// title and the box's heading stay without interaction even when shown.
void uiMutiJoinRoom::ShowControls(bool shown) {
  for (uiNode* node : {title_, boxTitle_, copy_, back_, join_}) {
    UINodeEaseSet(*node, Ease::Linear, UiVar::Alpha, node->alpha, shown ? 1 : 0, 1);
    node->interactable = shown && (node == copy_ || node == back_ || node == join_);
  }
}

void uiMutiJoinRoom::StartEntry() {
  if (Animating()) return;
  UINodeEaseSet(*textbox_, Ease::CubicInOut, UiVar::HorzOffset, textbox_->horzOffset, 0, kEaseFrames);
  UINodeEaseSet(*textbox_, Ease::CubicInOut, UiVar::VertOffset, textbox_->vertOffset, kBoxRaised,
                kEaseFrames);
  UINodeEaseSet(*textbox_, Ease::Linear, UiVar::Xscale, textbox_->xscale, 1.5, 1);
  UINodeEaseSet(*textbox_, Ease::Linear, UiVar::Yscale, textbox_->yscale, 1.5, 1);
  // Only the prompt is cleared; a code entered earlier stays in the box for editing.
  if (textbox_->str == prompt_) textbox_->str.clear();
  ShowControls(false);
  if (Input* devices = WorldDevices()) devices->ShowVirtualKeyboard();
  // From here on OnStep no longer throws away typed characters.
  bInput = true;
}

void uiMutiJoinRoom::EndEntry(bool restorePrompt) {
  // Not while the box still moves; the step sends its Enter again until it stands.
  if (Animating()) return;
  UINodeEaseSet(*textbox_, Ease::CubicInOut, UiVar::HorzOffset, textbox_->horzOffset, kBoxLeft, kEaseFrames);
  UINodeEaseSet(*textbox_, Ease::CubicInOut, UiVar::VertOffset, textbox_->vertOffset, kBoxHome, kEaseFrames);
  UINodeEaseSet(*textbox_, Ease::Linear, UiVar::Xscale, textbox_->xscale, 1, 1);
  UINodeEaseSet(*textbox_, Ease::Linear, UiVar::Yscale, textbox_->yscale, 1, 1);
  ShowControls(true);
  if (Input* devices = WorldDevices()) devices->HideVirtualKeyboard();
  // OnStep tests for a press under a showing keyboard without asking bInput, so a status left on
  // would still catch presses after the entry.
  vk_clear_status();
  // Enter brings the prompt back into an empty box; Escape leaves it empty, which the join button
  // refuses just as it does the prompt.
  if (restorePrompt && textbox_->str.empty()) textbox_->str = prompt_;
  // Both are cleared together: a bCheckKeyboradhide left set would end the next entry before its
  // keyboard appears.
  bInput = bCheckKeyboradhide = false;
}

// Enter arrives here from OnStep as well, when the keyboard has gone. Outside an entry both events
// are ignored.
void uiMutiJoinRoom::OnMenuEvent() {
  if (kill) return;
  if (eventCurrent == "pressEnter") {
    if (bInput) EndEntry(true);
  } else if (eventCurrent == "pressEscape") {
    if (bInput) EndEntry(false);
  }
}

void uiMutiJoinRoom::OnNodeClick() {
  if (kill) return;
  if (eventNodeName == "textbox") {
    if (!bInput) StartEntry();
  } else if (eventNodeName == "joinRoomBtn") {
    if (textbox_->str.empty() || textbox_->str == prompt_) return;
    // Copied out before the destroy event, because the text belongs to a node under the canvas
    // being destroyed.
    const std::string code = textbox_->str;
    UIFireManagerEvent(this, "destroy", canvas_);
    CreateMutiSaveSelect(true, code);
  } else if (eventNodeName == "backBtn") {
    UIFireManagerEvent(this, "destroy", canvas_);
    ChangeToCreateOrJoinRoom(false);
  } else if (eventNodeName == "copyBtn") {
    // The code a host sent by message is usually on the clipboard: its digits go into the box.
    const Input* devices = WorldDevices();
    if (!devices || !devices->HasClipboardText()) return;
    // Takes the digits in order and stops at 36: "Room 12-34" gives "1234". Text without a digit
    // leaves the box as it was.
    std::string digits;
    for (const char c : devices->ClipboardText())
      if (c >= '0' && c <= '9' && digits.size() < 36) digits += c;
    if (!digits.empty()) textbox_->str = digits;
  }
}
