/*
 * Builds the choice between the classic and the hard mode and runs it as a chain of named events:
 * a click on an icon starts it, and an ease can name the event that OnMenuEvent handles next. The
 * state tells two views apart, selectMode with both icons and modeDetail with the chosen one, its
 * description and the play button. selectedModeNode holds the chosen icon from the click until the
 * way back is finished. Play writes the choice into the game state and starts the transition.
 */
#include "frontend/mode_select.h"

#include "assets/art/ui.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "frontend/lobby_look.h"
#include "frontend/save_select.h"
#include "frontend/transition.h"
#include "input/logical_input.h"
#include "save/game_config.h"
#include "save/save_files.h"
#include "ui/ui_input.h"

TILLWICK_KIND(uiModeSelect, {.parent = "uiManager"});

namespace {

// The length of one ease. From a click on an icon to a live play button there are three in a row,
// fade out, slide and fade in, so about 60 frames.
constexpr double kEaseFrames = 20;
constexpr double kIconScale = 5;
// The play button at this size stands clear of the description on every window.
constexpr double kPlayScale = 3;
// The zone text that makes the transition start the main island.
constexpr std::string_view kMainZoneText = "main";

}  // namespace

void uiModeSelect::OnCreate() {
  uiManager::OnCreate();
  destroyBehavior = UiDestroyBehavior::FadeAndShrink;
  // The correction is 1 at 16:9 or wider and grows on a narrower window: 1024 by 768 gives r =
  // 0.75 and a correction of 1.25, so the description's offset of 330 becomes 412.5. The cast
  // keeps the division from dropping the fraction.
  const double r = GuiHeight() > 0 ? (static_cast<double>(GuiWidth()) / GuiHeight()) * 9.0 / 16.0 : 1;
  yRatioCorrection = r < 1 ? 2 - r : 1;

  const SpriteInfo& icon = GetSprite(sprGameModeIcons);
  const double w = icon.width * kIconScale;
  const double h = icon.height * kIconScale;
  canvas_ = UIAddRectNode(*this, {.name = "uiModeSelectCanvas", .alpha = 0.8}, GuiWidth(), GuiHeight(),
                          colors::kBlack);
  const UiPlace centre{.parent = canvas_, .horzJustify = UiJustify::Center, .vertJustify = UiJustify::Center};
  UiPlace place = centre;
  place.name = "classicButton";
  // A whole scaled icon width to either side: art 20 pixels wide would give offsets of -100 and
  // 100.
  place.horzOffset = -w;
  place.xscale = place.yscale = kIconScale;
  classic_ = UIAddSpriteNode(*this, place, sprGameModeIcons, 0, true);
  place.name = "hardModeButton";
  place.horzOffset = w;
  hard_ = UIAddSpriteNode(*this, place, sprGameModeIcons, 3, true);
  // The names stand just under the icons, whose art fills the whole frame.
  const double titleDown = h + 8;
  classicTitle_ = UIAddTextNode(*this,
                                {.parent = classic_,
                                 .name = "title",
                                 .horzJustify = UiJustify::Center,
                                 .vertOffset = titleDown,
                                 .xscale = 2,
                                 .yscale = 2},
                                Localize("uiClassicName"), 400, 24);
  hardTitle_ = UIAddTextNode(*this,
                             {.parent = hard_,
                              .name = "title",
                              .horzJustify = UiJustify::Center,
                              .vertOffset = titleDown,
                              .alpha = 0,
                              .xscale = 2,
                              .yscale = 2},
                             Localize("uiHardModeName"), 400, 24);
  description_ = UIAddTextNode(*this,
                               {.parent = canvas_,
                                .name = "description",
                                .horzJustify = UiJustify::Center,
                                .vertOffset = 330 * yRatioCorrection,
                                .alpha = 0,
                                .xscale = 1.25,
                                .yscale = 1.25},
                               "", 350, 30);
  // Starts afresh from centre, since place still carries the hard icon's sideways offset and
  // scale.
  place = centre;
  place.name = "playButton";
  place.vertOffset = 270;
  place.alpha = 0;
  place.xscale = place.yscale = kPlayScale;
  play_ = UIAddSpriteNode(*this, place, sprMainMenuPlay, 0, false);
  playText_ = UIAddTextNode(*this,
                            {.parent = play_,
                             .name = "playButtonText",
                             .horzJustify = UiJustify::Center,
                             .vertJustify = UiJustify::Center,
                             .horzOffset = 15,
                             .xscale = 2,
                             .yscale = 2},
                            Localize("uiPlayStart"), 400, 24);
  back_ = TitleBackButton(*this, canvas_, true);

  // The places of rest, which the chain needs to bring the chosen icon home. They must be noted
  // after the offsets are set and before anything slides.
  for (uiNode* node : {classic_, hard_, classicTitle_, hardTitle_, description_, play_}) {
    node->startHorzOffset = node->horzOffset;
    node->startVertOffset = node->vertOffset;
  }
  UIButtonListCreate(*this, 0, {play_});
  UIButtonListCreate(*this, 1, {classic_, hard_});
  Ease(*classicTitle_, UiVar::Alpha, 1);
  Ease(*hardTitle_, UiVar::Alpha, 1);
  UINodePresetZoomIn(*canvas_);
}

int uiModeSelect::ModeOf(const uiNode* icon) const { return icon == hard_ ? kModeHard : kModeClassic; }

uiNode* uiModeSelect::ModeIcon(int mode) const { return mode == kModeHard ? hard_ : classic_; }

uiNode* uiModeSelect::ModeTitle(int mode) const { return mode == kModeHard ? hardTitle_ : classicTitle_; }

bool uiModeSelect::OnBack(Vec2 p) const {
  if (!back_ || back_->destroyed) return false;
  const UiRect& box = back_->bbox;
  return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
}

uiNode* uiModeSelect::Other(const uiNode* icon) const { return icon == classic_ ? hard_ : classic_; }

// Starts from the value the node has now, so a fade turned round halfway does not jump. The
// completion names the event that carries the chain on; without one the ease simply ends.
void uiModeSelect::Ease(uiNode& node, UiVar var, double target, std::optional<std::string> completion) {
  if (!GameOptions().bouncyAnimations) {
    // Without the animations every step arrives at once, its follow-up included.
    UiVarSet(node, var, target);
    if (completion) UIFireManagerEvent(this, *completion, &node);
    return;
  }
  UINodeEaseSet(node, Ease::QuadInOut, var, UiVarGet(node, var), target, kEaseFrames, std::move(completion));
}

void uiModeSelect::OnStep() {
  // The screen opens out from its middle, so an icon can slide under a pointer that rests where the
  // save list's New game button was. That is no pointing at it: its hover would hide the other mode's
  // name until the pointer came over that icon. The pointer takes the icons once they stand.
  const bool opening = UINodeEaseIsActive(*canvas_);
  classic_->pointerShaded = hard_->pointerShaded = opening;
  uiManager::OnStep();
  if (!Exists() || kill) return;
  if (InputCheckPressed(LogicalInput::Menu) && isCanClose) Request();
}

void uiModeSelect::OnAlarm(int index) {
  if (index == 0 && isCanClose) Request();
  if (index == 1) isCanClose = true;
}

void uiModeSelect::OnDestroy() { Create<uiSaveSelect>(0, 0, depth); }

void uiModeSelect::OnNodeHover() {
  if (eventNodeID != classic_ && eventNodeID != hard_) return;
  Ease(eventNodeID == classic_ ? *classicTitle_ : *hardTitle_, UiVar::Alpha, 1);
  Ease(eventNodeID == classic_ ? *hardTitle_ : *classicTitle_, UiVar::Alpha, 0);
}

void uiModeSelect::OnNodeClick() {
  if (kill) return;
  // A press on the Back button reaches the canvas too, and is taken there.
  if (eventNodeID == back_) return;
  if (eventNodeID == play_) {
    Play();
    return;
  }
  if (state != "selectMode" || (eventNodeID != classic_ && eventNodeID != hard_)) return;
  isCanClose = false;
  selectedModeNode = eventNodeID;
  UINodeTextSetString(*description_,
                      Localize(eventNodeID == classic_ ? "uiClassicDescription" : "uiHardModeDescription"));
  UIFireManagerEvent(this, "buttonFadeOut");
}

void uiModeSelect::OnMenuEvent() {
  const std::string& event = eventCurrent;
  if (event == "onClose") {
    if (OnBack(TheUiInput().pointer)) {
      // As the Menu input, at once: back from the description, or out to the save list.
      if (isCanClose) Request();
    } else {
      // Away from the Back button the close waits 15 frames, and alarm 0 drops it if isCanClose
      // has been cleared by then.
      SetAlarm(0, 15);
    }
  } else if (event == "onDardModeButtonTouch") {
    isCanClose = false;
    // These 20 frames outlast the 15 of alarm 0, so a close asked for at the same moment finds
    // isCanClose false and comes to nothing.
    SetAlarm(1, 20);
  } else if (event == "buttonFadeOut" && selectedModeNode) {
    state = "modeDetail";
    classic_->interactable = hard_->interactable = false;
    Ease(*Other(selectedModeNode), UiVar::Alpha, 0, "modeSelect");
  } else if (event == "modeSelect" && selectedModeNode) {
    if (UINodeEaseIsActive(*selectedModeNode)) return;
    TheGameEntry().cheatsEnabled = false;
    description_->vertOffset = description_->startVertOffset;
    play_->vertOffset = play_->startVertOffset;
    // Both moves name the same follow-up, and detailFadeIn turns back while the icon still eases,
    // so with animations on it waits for the whole slide. The icon goes to the middle, offset 0,
    // and up by 250, or by 312.5 with a correction of 1.25.
    Ease(*selectedModeNode, UiVar::HorzOffset, 0, "detailFadeIn");
    Ease(*selectedModeNode, UiVar::VertOffset, -250 * yRatioCorrection, "detailFadeIn");
  } else if (event == "detailFadeIn") {
    // The event comes once for each of the icon's two moves, so a fade already under way must not
    // be started again. The state is checked because Request may have turned back in the meantime.
    if (state != "modeDetail" || UINodeEaseIsActive(*description_) || UINodeEaseIsActive(*play_)) return;
    if (selectedModeNode && UINodeEaseIsActive(*selectedModeNode)) return;
    Ease(*description_, UiVar::Alpha, 1);
    // Only the play button's fade carries the follow-up; the description's takes the same 20
    // frames, so one event serves both.
    Ease(*play_, UiVar::Alpha, 1, "playButtonActive");
  } else if (event == "playButtonActive") {
    if (state != "modeDetail") return;
    play_->interactable = true;
    if (GameOptions().IsGamepad()) selectedNode = play_;
    isCanClose = true;
  } else if (event == "detailFadeOut") {
    play_->interactable = false;
    Ease(*description_, UiVar::Alpha, 0);
    Ease(*play_, UiVar::Alpha, 0, "modeReturn");
  } else if (event == "modeReturn") {
    if (!selectedModeNode || UINodeEaseIsActive(*selectedModeNode)) return;
    // The slide home, paired like the way out: the classic icon goes from 0 back to -w, and
    // buttonFadeIn waits until the icon rests.
    Ease(*selectedModeNode, UiVar::HorzOffset, selectedModeNode->startHorzOffset, "buttonFadeIn");
    Ease(*selectedModeNode, UiVar::VertOffset, selectedModeNode->startVertOffset, "buttonFadeIn");
  } else if (event == "buttonFadeIn") {
    if (!selectedModeNode || UINodeEaseIsActive(*selectedModeNode)) return;
    uiNode* other = Other(selectedModeNode);
    if (UINodeEaseIsActive(*other)) return;
    Ease(*other, UiVar::Alpha, 1, "buttonEnable");
  } else if (event == "buttonEnable") {
    // Must precede the clearing of selectedModeNode: the pad's selection lands on the icon it came
    // from.
    if (GameOptions().IsGamepad() && selectedModeNode) selectedNode = selectedModeNode;
    selectedModeNode = nullptr;
    classic_->interactable = hard_->interactable = true;
    isCanClose = true;
  }
}

// One step back from wherever the screen is: in selectMode it closes the screen, and OnDestroy
// then opens the save list; in modeDetail it returns to the two icons.
void uiModeSelect::Request() {
  if (kill) return;
  if (state == "selectMode") {
    UIFireManagerEvent(this, "destroy", canvas_);
    return;
  }
  // Set before the event, so that a late detailFadeIn or playButtonActive finds the state changed
  // and stops.
  state = "selectMode";
  TheGameEntry().cheatsEnabled = false;
  UIFireManagerEvent(this, "detailFadeOut");
}

void uiModeSelect::Play() {
  // A second press must not start another transition. The state check refuses a press once the way
  // back has begun, when selectedModeNode is still set.
  if (TransitionRunning() || !selectedModeNode || state != "modeDetail") return;
  GameState& game = TheGame();
  game.gameMode = ModeOf(selectedModeNode);
  game.loadedGame = false;
  GameEntry& entry = TheGameEntry();
  entry.zoneLoadTarget = std::string(kMainZoneSaveId);
  entry.doNotSave = false;
  entry.cheatsEnabled = false;
  // A new game, too, hears the settings files as they stand now.
  LoadGameConfig();
  TransitionToZone(kMainZoneText);
  // Keeps the Menu input from stepping back while the transition runs.
  isCanClose = false;
}
