/*
 * Runs a row of six buttons at the top right and the modes they start: building, the character
 * screen and buying land. A touch seen in one OnStep flags a button, and a later OnStep acts on
 * it, one press at a time, once the row has stopped sliding. The modes are looked after before the
 * test that hides the row, because that same test fails while they run. In buy-land mode the bar
 * is a land offer host: OnGui reads the confirm bar, OnGesture notes taps and drags, and
 * BuyLandStep turns them into a selection and a camera position.
 */
#include "menus/objMobileGameOptionBtnContrl.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets/art/items.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/input/gestures.h"
#include "engine/input/input.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "frontend/menu_state.h"
#include "input/logical_input.h"
#include "inventory/uiInventory.h"
#include "menus/info_panel.h"
#include "menus/settings/mobile_settings.h"
#include "platform/display_area.h"
#include "platform/result_screen.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "save/game_config.h"
#include "save/load/game_save.h"
#include "ui/box_draw.h"
#include "ui/draw_state.h"
#include "ui/number_text.h"
#include "ui/ui_manager.h"
#include "world/game_world.h"
#include "world/land_grid.h"
#include "world/land_purchase.h"
#include "world/objPurchaseLand.h"
#include "world/world_control.h"
#include "world/zone_travel.h"

// Being persistent, the bar outlives room changes, which is why OnStep has to remove it when a
// front-end room is reached.
TILLWICK_KIND(objMobileGameOptionBtnContrl, {.depth = -9999, .persistent = true});

namespace {

using Bar = objMobileGameOptionBtnContrl;

constexpr int kPropertyAlarm = 0;
// Drawing, PointerOverControls and OnGesture all use this size, so the area that keeps presses
// from the land matches the bar on screen.
constexpr double kConfirmBarWidth = 800;
constexpr double kConfirmBarHeight = 64;

// The list order of the records and what each one wears.
struct ButtonLook {
  int kind;
  SpriteId background;
  const char* label;
};
// The position in this list is the button's index everywhere: Layout pairs it with its resting
// place, and OnStep names indices in its press order. Reordering it means changing both.
const std::array<ButtonLook, 6>& Looks() {
  static const std::array<ButtonLook, 6> looks{{
      {Bar::kToggle, sprGameOptionBtnBgRed, nullptr},
      {Bar::kSettings, sprGameOptionBtnBgOrangeRight, "uiConfig"},
      {Bar::kAttributes, sprGameOptionBtnBgOrangeMiddle, "uiGameOptionBtnsAttr"},
      {Bar::kBuyLand, sprGameOptionBtnBgOrangeLeft, "uiGameOptionBtnBuyLand"},
      {Bar::kBag, sprGameOptionBtnBgYellow, "uiGameOptionBtnPackage"},
      {Bar::kBuild, sprGameOptionBtnBgYellow, "uiGameOptionBtnBuilding"},
  }};
  return looks;
}
const ButtonLook& LookOf(int kind) {
  for (const ButtonLook& look : Looks()) {
    if (look.kind == kind) return look;
  }
  // An unknown kind is drawn and measured as the toggle.
  return Looks()[0];
}

double Width(SpriteId sprite) { return GetSprite(sprite).width; }
double Height(SpriteId sprite) { return GetSprite(sprite).height; }
double NowMs() { return Clock().Milliseconds(); }
void PlayVaried(SoundId sound, double low = 0.9, double high = 1.1) {
  SoundPlay(sound, {.pitch = CosmeticRange(low, high)});
}
bool AnyOf(std::string_view kindName) {
  const KindId kind = FindKind(kindName);
  // A kind name that is not registered counts as absent, so naming a screen that does not exist
  // makes the test false.
  return kind && TheWorld().Any(kind);
}
bool InRoomNamed(std::string_view name) { return CurrentRoomName() == name; }

void StopLocalPlayer() {
  if (objPlayer* player = LocalPlayer()) {
    player->h = 0;
    player->v = 0;
  }
}

bool Inside(const Bar::Rect& box, Vec2 p) { return box.Contains(p); }

bool BuyLandMode() {
  const Bar* bar = TheGameOptionBar();
  return bar && bar->bStartBuyLandMode;
}

// Settings and attributes open only from plain play.
bool MenuButtonAllowed() {
  // Without a world control or a local player neither screen opens, and a cutscene or any open
  // menu holds them back too.
  const WorldControl* control = TheWorldControl();
  if (IsMenuOpen() || !control || control->cutscene || !LocalPlayer()) return false;
  return !AnyOf("objNewSeed") && !AnyOf("objNewLandTile") && !AnyOf("objSpiritOrbAllocation");
}

// Exists for its side effect: initialising it hands over the test before play starts. The test
// looks the bar up at each call, so it can be asked when there is no bar and answers false.
const bool kBuyLandTestRegistered = (SetBuyLandModeTest(&BuyLandMode), true);

}  // namespace

objMobileGameOptionBtnContrl* TheGameOptionBar() {
  Bar* found = nullptr;
  TheWorld().ForEach<Bar>([&](Bar& bar) {
    if (!found) found = &bar;
  });
  return found;
}

namespace {

// How far a cutscene's black bars have closed in, 0 to 1.
double CutsceneCover() {
  const WorldControl* world = TheWorldControl();
  // Without a world control the cover counts as 0, which leaves the row visible.
  return world ? std::clamp(world->cutsceneAlpha, 0.0, 1.0) : 0;
}

// Leaving a screen of the bar is, as closing the player menu, the moment for the player's first hint
// of where everything lives; the player says it only once.
void ArmFirstMenuHint() {
  if (objPlayer* player = LocalPlayer()) {
    player->SetAlarm(objPlayer::kFirstMenuHintAlarm, objPlayer::kFirstMenuHintFrames);
  }
}

}  // namespace

bool isCanMobileGameOptionMenuDraw() {
  // OnStep and OnGui both ask this function, so whatever is listed here hides the row and stops
  // its buttons together.
  if (AnyOf("objMobileSettingMenuContrl") || AnyOf("uiCrafting") || AnyOf("uiBuild")) return false;
  if (TheWorld().Any(KindOf<uiInventory>()) || AnyOf("objStorageInventory")) return false;
  if (BuyLandMode() || AnyOf("objPropertyMenuControl")) return false;
  if (InRoomNamed("rmSkillGrid") || InRoomNamed("rmFeats")) return false;
  if (AnyOf("objSocketMenu") || AnyOf("objMobileCosmeticItemMenu")) return false;
  if (InRoomNamed("rmLoading") || InRoomNamed("rmZOZavClientLoading") || AnyOf("objNewSeed")) return false;
  // A run's result screen covers the world; the bar would open the bag behind it.
  if (ResultScreenShown()) return false;
  // Over any other menu (the player menu above all) the bar would open a second bag or cursor.
  return !IsMenuOpen();
}

double GameOptionBarZoomFactor() {
  const Bar* bar = TheGameOptionBar();
  // Outside build and buy-land mode the answer is 1 whatever zoomFactor still holds, so a leftover
  // value cannot affect the view.
  return bar && bar->bBuildModeOrBuyLandMode ? bar->zoomFactor : 1;
}

std::optional<Vec2> GameOptionBarCameraPoint() {
  const Bar* bar = TheGameOptionBar();
  if (!bar || !bar->bStartBuyLandMode) return std::nullopt;
  return bar->CameraPoint();
}

void EnsureGameOptionBar() {
  // Can be called repeatedly: it does nothing while a bar exists, during a transition, or in any
  // other room.
  if (!InRoomNamed("rmGame") || TheGameOptionBar() || AnyOf("objTransition")) return;
  // Without bDraw the bar neither draws its row nor runs its buttons, so it is switched on as soon
  // as the bar is made.
  if (Bar* bar = Create<Bar>(0, 0, -9999).Get()) bar->bDraw = true;
}

void DestroyGameOptionBar() {
  if (Bar* bar = TheGameOptionBar()) DestroyInstance(*bar);
}

void objMobileGameOptionBtnContrl::OnCreate() {
  RegisterLandOfferHost(*this);
  selectLandX = drawLandSelectionX = kRoomSize / 2.0;
  selectLandY = drawLandSelectionY = kRoomSize / 2.0;
  // With the mouse the selection is a land's corner.
  if (PointerMode()) {
    // Both the selection and its drawn position move back by half a land, from the centre of the
    // room's middle land to that land's corner.
    selectLandX = drawLandSelectionX -= kLandSize / 2.0;
    selectLandY = drawLandSelectionY -= kLandSize / 2.0;
  }
  Layout();
}

void objMobileGameOptionBtnContrl::OnCleanUp() {
  // The registry keeps a plain pointer to this host, so the entry has to go before the object
  // does.
  UnregisterLandOfferHost(*this);
  // With the mode cut short, LeaveBuyLandMode does not run, so the markers are sent away here.
  if (bStartBuyLandMode) KillLandMarkers();
}

void objMobileGameOptionBtnContrl::Layout() {
  // A width of 1280 stands in until the GUI has a size, so the places are never computed from
  // zero.
  const double gw = GuiWidth() > 0 ? GuiWidth() : 1280;
  const double red = Width(sprGameOptionBtnBgRed) * 0.9;
  // The row stands clear of a notch at the right edge, as the HUD's other corners do.
  const double x0 = gw - red - 10 - SafeInsetRightGui();
  const double xs = x0 - red - 10;
  const double xa = xs - Width(sprGameOptionBtnBgOrangeRight) * 0.9;
  const double xb = xa - Width(sprGameOptionBtnBgOrangeMiddle) * 0.9;
  // Bag and build rest over the place of the three orange buttons. Opening the row slides these
  // two left and fades the orange ones in where they already stand.
  const double xg = x0 - red - 15;
  const double xu = xg - Width(sprGameOptionBtnBgYellow) * 0.9 - 10;
  // The slide is three middle orange widths at scale 0.9 plus 20: for a sprite 100 wide, 270 + 20
  // = 290.
  const double d = Width(sprGameOptionBtnBgOrangeMiddle) * 0.9 * 3 + 20;
  const std::array<double, 6> rest{x0, xs, xa, xb, xg, xu};
  for (int i = 0; i < 6; ++i) {
    Button& b = btnList[i];
    // Starts from a fresh button, so laying out the row again drops any slide or waiting press.
    b = Button{};
    b.barKind = Looks()[i].kind;
    b.barX = b.barRestX = rest[i];
    b.barSlide = d;
    b.barShiftedX = rest[i] - d;
    b.barFromX = b.barRestX;
    b.barToX = b.barShiftedX;
    b.barDeltaX = -d;
  }
  coinNumPosX = xu - Width(sprGameOptionBtnBgYellow) * 0.9 / 2 - 10;
  coinNumPosY = 40;
}

// Turns the slide round and flips barExpanded at its start, not its end. The button therefore
// counts as open or shut from the first frame, while barMoving keeps presses from acting until it
// arrives.
void objMobileGameOptionBtnContrl::setOpen(Button& b) {
  b.barMoving = true;
  b.barStartTime = NowMs();
  if (b.barExpanded) {
    b.barFromX = b.barShiftedX;
    b.barToX = b.barRestX;
  } else {
    b.barFromX = b.barRestX;
    b.barToX = b.barShiftedX;
  }
  b.barDeltaX = b.barToX - b.barFromX;
  b.barExpanded = !b.barExpanded;
}

void objMobileGameOptionBtnContrl::openUpdate(Button& b) {
  if (!b.barMoving) return;
  const double t = (NowMs() - b.barStartTime) / 1000;
  // The target is the default, so the last update lands exactly on it however late the frame
  // comes.
  double v = b.barToX;
  if (t < b.barDuration) {
    // Quadratic ease in and out over the duration.
    double u = t / (b.barDuration / 2);
    // For a slide of -290 from 1000, a quarter of the time gives 963.75, half gives 855 and three
    // quarters 746.25: slow at both ends and without a jump where the halves meet.
    if (u < 1) {
      v = b.barDeltaX / 2 * u * u + b.barFromX;
    } else {
      u -= 1;
      v = -b.barDeltaX / 2 * (u * (u - 2) - 1) + b.barFromX;
    }
  } else {
    b.barMoving = false;
  }
  switch (b.barKind) {
    case kBuild:
      b.barX = v;
      // The coin number follows the build button's left edge, keeping 10 pixels clear of it.
      coinNumPosX = v - Width(sprGameOptionBtnBgYellow) * 0.5 * b.barScale - 10;
      break;
    case kBag: b.barX = v; break;
    case kBuyLand:
    case kAttributes:
    // These three never move: barX stays at rest, and the distance that the slide has covered
    // becomes their opacity. With a slide of 290, being 145 along gives 0.5; sliding back fades
    // them out again.
    case kSettings: b.barAlpha = std::clamp(std::abs(v - b.barX) / b.barSlide, 0.0, 1.0); break;
    default: break;
  }
}

objMobileGameOptionBtnContrl::Rect objMobileGameOptionBtnContrl::ButtonBox(const Button& b) const {
  const bool orange = b.barKind == kBuyLand || b.barKind == kAttributes || b.barKind == kSettings;
  // A shut orange button gets a box whose bottom lies above its top, so that no point falls inside
  // it. Without this, the invisible button would take presses meant for the bag or build button
  // over it.
  if (orange && !b.barExpanded) return {b.barX, b.barY, b.barX, b.barY - 1};
  const SpriteId background = LookOf(b.barKind).background;
  const double halfW = Width(background) * b.barScale / 2;
  const double halfH = Height(background) * b.barScale / 2;
  return {b.barX - halfW, b.barY - halfH, b.barX + halfW, b.barY + halfH};
}

void objMobileGameOptionBtnContrl::checkTouch(Button& b) {
  const Input* devices = WorldDevices();
  if (!devices) return;
  // The first touch wins if both begin in the same step. Without a new touch the method returns
  // early and leaves a waiting press as it was.
  const bool first = devices->TouchPressed(0);
  if (!first && !devices->TouchPressed(1)) return;
  const Vec2 at = devices->TouchGui(first ? 0 : 1);
  // Assigned, not just set, so a new touch elsewhere also takes back a press that has not been
  // acted on.
  b.barPressed = Inside(ButtonBox(b), at);
}

void objMobileGameOptionBtnContrl::OnBeginStep() { selectPause = false; }

void objMobileGameOptionBtnContrl::OnStep() {
  // Play is over once the front end runs again; the next game makes a fresh bar.
  if (InRoomNamed("rmInputSelect") || InRoomNamed("rmMainMenu")) {
    DestroyInstance(*this);
    return;
  }
  // 1.
  bInDungeons = !InRoomNamed("rmGame") || IsVoidZone();
  // 2.
  if (!bDraw || InfoPanelTyping()) return;
  // 3.
  if (buyLandMode_BtnCheckCd > 0) --buyLandMode_BtnCheckCd;
  // Both counters fall once per step and stand still while the bar is not drawn or the info panel
  // is typing.
  if (moveInputCd > 0) --moveInputCd;
  // 4.
  if (bBuildModeOrBuyLandMode || bStartBuyLandMode || bStartPropertyMode) {
    bool endStep = false;
    // Must run before the test below, which fails in buy-land mode and while the build or
    // character screen is up; after it, those modes would never be updated or ended.
    ModeUpkeep(endStep);
    if (endStep) return;
  }
  // 5.
  if (!isCanMobileGameOptionMenuDraw()) return;
  // 6.
  for (Button& b : btnList) openUpdate(b);
  // A dialogue's black bars cover the row: hidden there, its buttons take no presses either. Nor do
  // they under a notice that holds the island (the account signed out, a partner's invitation).
  if (CutsceneCover() > 0 || WorldInputFacts().dialogShown) {
    // Presses are dropped, not kept, so none of them acts when the row comes back.
    for (Button& b : btnList) b.barPressed = false;
    return;
  }
  // 7. Nothing acts while the row slides.
  if (btnList[0].barMoving) return;
  // 8. One waiting press, in the order toggle, settings, build, bag, buy land, attributes.
  for (int index : {0, 1, 5, 4, 3, 2}) {
    Button& b = btnList[index];
    if (!b.barPressed) continue;
    // Cleared before acting, so the press counts once. Any other waiting button keeps its press
    // for a later step.
    b.barPressed = false;
    PressButton(b);
    return;
  }
  // 9.
  for (Button& b : btnList) checkTouch(b);
}

// Looks after one mode per step: an existing build menu comes first, then the character screen,
// then buying land. `endStep` is set when the rest of the step has to be skipped as well.
void objMobileGameOptionBtnContrl::ModeUpkeep(bool& endStep) {
  const KindId build = FindKind("uiBuild");
  uiManager* buildMenu = nullptr;
  if (build) {
    TheWorld().ForEach(build, [&](Instance& instance) {
      if (!buildMenu) buildMenu = dynamic_cast<uiManager*>(&instance);
    });
  }
  if (buildMenu) {
    // The view is closer while a building is being placed than while the menu is being browsed.
    zoomFactor = AnyOf("objNewBuilding") ? 1.4 : 1.2;
    // The closing menu still exists for a while; clearing the mode flag makes the saving and the
    // hint happen once, not on each step of the closing.
    if (buildMenu->kill && bBuildModeOrBuyLandMode) {
      zoomFactor = 1;
      bBuildModeOrBuyLandMode = false;
      SaveGame();
      SaveGameConfig();
      ArmFirstMenuHint();
    }
    return;
  }
  if (bStartPropertyMode) {
    const KindId screen = FindKind("objPropertyMenuControl");
    Instance* found = nullptr;
    if (screen) {
      TheWorld().ForEach(screen, [&](Instance& instance) {
        if (!found) found = &instance;
      });
    }
    if (!found) {
      bStartPropertyMode = false;
    } else if (const FieldSlot transition = FindField(*found, "bTransition");
               transition && transition.GetBool().value_or(false)) {
      bStartPropertyMode = false;
      // The screen is still there but on its way out, so the row must not take a press in this
      // same step.
      endStep = true;
    }
    return;
  }
  if (bStartBuyLandMode) {
    // Reached only when no build menu exists and the character screen is not being watched, since
    // both of those return earlier.
    BuyLandStep();
  } else if (bBuildModeOrBuyLandMode) {
    // The build menu went without starting to close (a room change): the view comes back all the same.
    zoomFactor = 1;
    bBuildModeOrBuyLandMode = false;
  }
}

void objMobileGameOptionBtnContrl::PressButton(Button& b) {
  switch (b.barKind) {
    case kToggle:
      // All six turn together, including the toggle, which stays in place, so their open or shut
      // state never differs.
      for (Button& each : btnList) setOpen(each);
      PlayVaried(sndUiScroll);
      break;
    case kSettings:
      if (!MenuButtonAllowed()) break;
      StopLocalPlayer();
      OpenMobileSettings(*this, true);
      PlayVaried(sndMenuOpen);
      InfoPanelClose();
      break;
    case kBuild: {
      // In a dungeon the greyed button answers with a sound alone; buy land does the same.
      if (bInDungeons) {
        PlayVaried(sndUiSelect);
        break;
      }
      const KindId build = FindKind("uiBuild");
      // Stops a second build menu from being opened over the first.
      if (!build || TheWorld().Any(build)) break;
      const double worldDepth = TheWorldControl() ? TheWorldControl()->depth : 0;
      TheWorld().Create(build, 0, 0, worldDepth - 1);
      PlayVaried(sndMenuOpen);
      StopLocalPlayer();
      // From the next step ModeUpkeep watches the menu through this flag and restores the view
      // when it closes.
      bBuildModeOrBuyLandMode = true;
      zoomFactor = 1.2;
      break;
    }
    case kBag:
      // Needs no mode flag: an existing inventory already hides the row, which returns by itself
      // once it is gone.
      if (TheWorld().Any(KindOf<uiInventory>())) break;
      Create<uiInventory>(0, 0, depth - 1);
      PlayVaried(sndMenuOpen);
      StopLocalPlayer();
      InfoPanelClose();
      break;
    case kBuyLand:
      if (bInDungeons) {
        PlayVaried(sndUiSelect);
        break;
      }
      if (CanBuyIslands(IsSingleIsland(), TheGameWorld().terrain.mainZone, CurrentZoneIsSingleArea()))
        EnterBuyLandMode();
      break;
    case kAttributes:
      if (MenuButtonAllowed()) OpenAttributesSoon();
      break;
    default: break;
  }
}

void objMobileGameOptionBtnContrl::OpenAttributesSoon() { SetAlarm(kPropertyAlarm, 1); }

void objMobileGameOptionBtnContrl::OnAlarm(int index) {
  if (index != kPropertyAlarm) return;
  // The character screen comes with its own screens; until its kind is there nothing opens.
  const KindId screen = FindKind("objPropertyMenuControl");
  if (!screen) return;
  StopLocalPlayer();
  const double worldDepth = TheWorldControl() ? TheWorldControl()->depth : 0;
  TheWorld().Create(screen, 0, 0, worldDepth - 50);
  PlayVaried(sndMenuOpen);
  // Set after the screen is created, because ModeUpkeep ends this mode as soon as it finds no such
  // screen.
  bStartPropertyMode = true;
}

void objMobileGameOptionBtnContrl::EnterBuyLandMode() {
  PlayVaried(sndMenuOpen);
  bStartBuyLandMode = true;
  bBuildModeOrBuyLandMode = true;
  // Confirm and cancel are cleared so that a press left from an earlier visit cannot buy a land or
  // close the view at once.
  barConfirm = false;
  buyLandMode_Btn_Cancel = false;
  // The tap that pressed the button is no choice of land.
  tapped = false;
  StopLocalPlayer();
  // The mouse's view starts over the player.
  if (const objPlayer* player = LocalPlayer()) {
    cameraDragX = player->x;
    cameraDragY = player->y;
  }
  pointerLeanX = pointerLeanY = 0;
  // The selection is a land's corner with the mouse and its centre otherwise: after a change of input
  // method since the bar was made or last used, it names the same land the new way.
  const bool corner = PointerMode();
  // Both conversions keep the same land and leave a value already in the right form unchanged, so
  // this can run on every entry.
  selectLandX = corner ? LandCornerUnder(selectLandX) : LandCentreUnder(selectLandX);
  selectLandY = corner ? LandCornerUnder(selectLandY) : LandCentreUnder(selectLandY);
  // Comes after the mode flags, since the offer first asks the host whether its view is open. It
  // is not forced, so markers still fading from the last visit do not stop a new set.
  RunLandOffer(*this);
}

// Moves the selection to a corner with the mouse or a centre otherwise, and attaches the marker
// standing there. A land without a marker can be selected too, but then there is nothing to buy.
void objMobileGameOptionBtnContrl::SelectLandAt(double x, double y, bool pause) {
  const Ref<objPurchaseLand> before = selectedLand;
  selectLandX = x;
  selectLandY = y;
  objPurchaseLand* marker =
      PointerMode() ? LandMarkerAt(x + kLandSize / 2.0, y + kLandSize / 2.0) : LandMarkerAt(x, y);
  selectedLand = marker ? Ref<objPurchaseLand>(*marker) : Ref<objPurchaseLand>();
  // With the mouse this runs on each step the pointer is off the bar; without the comparison the
  // marker's animation and sound would restart every time.
  if (!marker || marker == before.Get()) return;
  marker->anim = 0;
  PlayVaried(sndDialogue, 0.85, 1.15);
  // Keeps the press that moved the selection from also confirming the purchase.
  if (pause) selectPause = true;
}

void objMobileGameOptionBtnContrl::BuyLandStep() {
  // 1 and 2.
  zoomFactor = 1.5;
  if (buyLandMode_Btn_Cancel) KillLandMarkers();
  // 3.
  cursorAnim = 1.05 + 0.05 * std::sin(NowMs() / 1000 * 2 * kPi);
  // Only the drawn box glides towards the land; markers are looked up at the selection itself,
  // which has already arrived.
  drawLandSelectionX = Approach(drawLandSelectionX, selectLandX, 32);
  drawLandSelectionY = Approach(drawLandSelectionY, selectLandY, 32);
  // 4. The selection.
  if (PointerMode()) {
    // The camera cannot chase the land under the pointer (that land moves with the view, so the view
    // would run off): the direction keys pan it and the pointer leans it up to a third of the view.
    Vec2 drag{cameraDragX, cameraDragY};
    const Vec2 lean = PanAndLeanWithKeysAndPointer(drag);
    cameraDragX = drag.x;
    cameraDragY = drag.y;
    pointerLeanX = lean.x;
    pointerLeanY = lean.y;
    // The land under the pointer, unless the pointer is on the confirm bar.
    if (!PointerOverControls()) {
      const Vec2 p = PointerInRoom();
      SelectLandAt(LandCornerUnder(p.x), LandCornerUnder(p.y), true);
    }
  } else {
    // While a confirm waits to be taken by a marker, the tap stays noted but unused, so the
    // purchase cannot slip to another land.
    if (!barConfirm && tapped) {
      tapped = false;
      SelectLandAt(LandCentreUnder(tapX), LandCentreUnder(tapY), true);
    }
    if (moveInputCd <= 0) {
      const double width = TheWorld().RoomWidth();
      const double height = TheWorld().RoomHeight();
      double x = selectLandX, y = selectLandY;
      bool stepped = true;
      // One direction counts per move, with right before left, up and down, so the cursor never
      // goes diagonally.
      if (InputCheckDown(LogicalInput::Right)) {
        // The move is made only if the new centre is still inside the room; otherwise the cursor
        // stays where it is.
        if (x + kLandSize < width) x += kLandSize;
      } else if (InputCheckDown(LogicalInput::Left)) {
        if (x - kLandSize > 0) x -= kLandSize;
      } else if (InputCheckDown(LogicalInput::Up)) {
        if (y - kLandSize > 0) y -= kLandSize;
      } else if (InputCheckDown(LogicalInput::Down)) {
        if (y + kLandSize < height) y += kLandSize;
      } else {
        stepped = false;
      }
      if (stepped) {
        // A held key moves one land every ten steps.
        moveInputCd = 10;
        selectLandX = x;
        selectLandY = y;
        // At the edge the marker under the unchanged cursor pops again.
        if (objPurchaseLand* marker = LandMarkerAt(x, y)) {
          marker->anim = 0;
          PlayVaried(sndDialogue, 0.85, 1.15);
        }
      }
    }
    // Looked up again on each step, so a marker that is fading or gone drops out of the selection,
    // and a newly placed one under the cursor joins it.
    objPurchaseLand* marker = LandMarkerAt(selectLandX, selectLandY);
    selectedLand = marker ? Ref<objPurchaseLand>(*marker) : Ref<objPurchaseLand>();
  }
  // 5. Back.
  if (buyLandMode_Btn_Cancel) LeaveBuyLandMode();
}

// Puts back everything the mode changed except the selected position, so the next visit starts on
// the same land. Saving comes last, after the markers have been sent away.
void objMobileGameOptionBtnContrl::LeaveBuyLandMode() {
  buyLandMode_Btn_Cancel = false;
  barConfirm = false;
  zoomFactor = 1;
  bBuildModeOrBuyLandMode = false;
  bStartBuyLandMode = false;
  selectedLand = {};
  KillLandMarkers();
  PlayVaried(sndMenuClose);
  SaveGame();
  SaveGameConfig();
  ArmFirstMenuHint();
}

Vec2 objMobileGameOptionBtnContrl::CameraPoint() const {
  if (TouchMode()) {
    // With touch the view follows whichever came last: a drag keeps it where the finger left it,
    // and a tap returns it to the selected land.
    return isLastInputDrag ? Vec2{cameraDragX, cameraDragY} : Vec2{selectLandX, selectLandY};
  }
  if (PointerMode()) return {cameraDragX + pointerLeanX, cameraDragY + pointerLeanY};
  // With neither touch nor mouse, the view is centred on the selected land.
  return {selectLandX, selectLandY};
}

// Confirm reaches from the middle of the screen to 180 right of it, and Back from 190 to 370. The
// labels in DrawConfirmBar stand at the centres, 90 and 280, and must move with these boxes.
objMobileGameOptionBtnContrl::Rect objMobileGameOptionBtnContrl::ConfirmButtonBox() const {
  const double half = GuiWidth() / 2.0;
  return {half, 0, half + 180, kConfirmBarHeight};
}

objMobileGameOptionBtnContrl::Rect objMobileGameOptionBtnContrl::BackButtonBox() const {
  const double half = GuiWidth() / 2.0;
  return {half + 190, 0, half + 370, kConfirmBarHeight};
}

bool objMobileGameOptionBtnContrl::PointerOverControls() const {
  if (!bStartBuyLandMode) return false;
  const Input* devices = WorldDevices();
  if (!devices) return false;
  // The whole confirm bar: a press on it never reaches the land beneath.
  const double half = GuiWidth() / 2.0;
  const Rect bar{half - kConfirmBarWidth / 2, 0, half + kConfirmBarWidth / 2, kConfirmBarHeight};
  // The first touch is tested even when it is not down, so a hovering mouse counts; the second
  // counts only while it is down.
  return Inside(bar, devices->TouchGui(0)) || (devices->TouchDown(1) && Inside(bar, devices->TouchGui(1)));
}

// Called from OnGui, it just records the press: a cancel is carried out by BuyLandStep, and a
// confirm waits for a marker. Nothing is read while a common dialog is open.
void objMobileGameOptionBtnContrl::ConfirmBarPress() {
  const Input* devices = WorldDevices();
  if (!devices || AnyOf("objCommonDialog")) return;
  // Escape, or B on a pad, is the back button: a pad has no other way out of the mode.
  if (InputCheckPressed(LogicalInput::Menu) && !buyLandMode_Btn_Cancel) {
    buyLandMode_Btn_Cancel = true;
    PlayVaried(sndDialogue, 0.85, 1.15);
    // For these ten steps OnGesture ignores taps, so the press that worked the bar is not taken
    // for a choice of land as well.
    buyLandMode_BtnCheckCd = 10;
    return;
  }
  if (!devices->TouchPressed(0)) return;
  const Vec2 at = devices->TouchGui(0);
  if (Inside(ConfirmButtonBox(), at)) {
    barConfirm = true;
  } else if (Inside(BackButtonBox(), at)) {
    buyLandMode_Btn_Cancel = true;
  } else {
    return;
  }
  PlayVaried(sndDialogue, 0.85, 1.15);
  buyLandMode_BtnCheckCd = 10;
}

void objMobileGameOptionBtnContrl::OnGesture(const Gesture& gesture) {
  if (!TouchMode()) return;
  if (gesture.type == GestureType::Tap) {
    // Only taps are filtered here. Drags go through regardless, so a finger lifted during a dialog
    // still ends its drag.
    if (AnyOf("objCommonDialog") || buyLandMode_BtnCheckCd > 0) return;
    // A tap on the confirm bar is the bar's, never a land's.
    const double half = GuiWidth() / 2.0;
    const Rect bar{half - kConfirmBarWidth / 2, 0, half + kConfirmBarWidth / 2, kConfirmBarHeight};
    if (bStartBuyLandMode && Inside(bar, gesture.position)) return;
  }
  // The braces bind references to this bar's own members in the order of the struct's fields;
  // changing that order would mix up values of the same type.
  FollowLandGesture(gesture, bStartBuyLandMode,
                    {tapped, tapX, tapY, isLastInputDrag, dragIndex, cameraDragX, cameraDragY});
}

void objMobileGameOptionBtnContrl::OnDraw() {
  // The last argument tells the cursor that the selection is a corner with the mouse, so it adds
  // half a land to centre the box.
  if (bStartBuyLandMode) DrawLandCursor(drawLandSelectionX, drawLandSelectionY, cursorAnim, PointerMode());
}

void objMobileGameOptionBtnContrl::draw(const Button& b) const {
  const ButtonLook& look = LookOf(b.barKind);
  // The alignment found here is put back at the end; colour and opacity are simply reset to white
  // and 1.
  const HAlign oldH = GetHAlign();
  const VAlign oldV = GetVAlign();
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Bottom);
  struct IconLook {
    int frame;
    double factor;
    bool greys;
    bool fades;
  };
  IconLook icon{};
  switch (b.barKind) {
    case kBuild: icon = {2, 1.5, true, false}; break;
    case kBag: icon = {1, 1.5, false, false}; break;
    case kBuyLand: icon = {3, 1.5, true, true}; break;
    case kAttributes: icon = {7, 1.2, false, true}; break;
    case kSettings: icon = {8, 1.275, false, true}; break;
    default: icon = {b.barExpanded ? 6 : 5, 1.2, false, false}; break;
  }
  const Color tint = icon.greys && bInDungeons ? Color{128, 128, 128} : colors::kWhite;
  // Two fades multiply: the orange buttons' own while the row slides, and the cutscene's for the
  // whole row. OnGui must set coverFade before calling this.
  const double alpha = (icon.fades ? b.barAlpha : 1) * coverFade;
  const double s = b.barScale;
  DrawSpriteExt(look.background, 0, b.barX, b.barY, s, s, 0, tint, alpha);
  DrawSpriteExt(sprMenuTabIcons, icon.frame, b.barX, b.barY, s * icon.factor, s * icon.factor, 0, tint,
                alpha);
  const double halfHeight = Height(look.background) * s / 2;
  SetFont(GetMainFont());
  // Stays 0 for the toggle, which has no label.
  double labelWidth = 0;
  if (look.label) {
    const std::string text = Localize(look.label);
    labelWidth = TextWidth(text) * s;
    DrawTextOutlineColorAlpha(b.barX, b.barY + halfHeight + 10, text, s, s, colors::kBlack, colors::kWhite,
                              alpha);
  }
  // Skill points to spend: a mark on the attributes button, and on the shut toggle.
  if (GetPlayerSkillPoints() > 0 && InRoomNamed("rmGame")) {
    const Color mark{23, 255, 236};
    const double y = b.barY + halfHeight + 2;
    if (b.barKind == kAttributes) {
      DrawTextOutline(b.barX + labelWidth / 2 + 4, y, "!", mark, alpha, 2 * s, 2 * s, -10);
    } else if (b.barKind == kToggle && !b.barExpanded) {
      DrawTextOutline(b.barX + Width(look.background) * s / 2 - 15, y, "!", mark, 1, 2 * s, 2 * s, -10);
    }
  }
  SetHAlign(oldH);
  SetVAlign(oldV);
  SetColor(colors::kWhite);
  SetAlpha(1);
}

void objMobileGameOptionBtnContrl::DrawConfirmBar() const {
  const double gw = GuiWidth();
  // The interface scale affects only the coin and its number; the bar and its buttons keep fixed
  // sizes, as their touch boxes do.
  const double u = TheGame().uiScale;
  const double left = gw / 2 - kConfirmBarWidth / 2;
  DrawSpriteNineSlice(sprCommonDialogBG, 0, left, 0, kConfirmBarWidth, kConfirmBarHeight);
  const double coinX = left + 100;
  const double coinY = kConfirmBarHeight / 2;
  DrawSpriteExt(sprCoin, 0, coinX, coinY, 1.5 * u, 1.5 * u, 0, colors::kWhite, 1);
  const objPlayer* player = LocalPlayer();
  SetFont(GetMainFont());
  SetHAlign(HAlign::Left);
  SetVAlign(VAlign::Middle);
  SetColor(colors::kWhite);
  const double iconHalf = Width(sprCoin) * 1.5 * u / 2;
  // Fractions of a coin are cut off, and 0 is shown while there is no player.
  DrawTextTransformed(coinX + iconHalf + 12, coinY, NumDisplay(std::floor(player ? player->coins : 0)),
                      0.85 * u, 0.85 * u, 0);
  const Rect ok = ConfirmButtonBox();
  const Rect back = BackButtonBox();
  // The button is drawn from 8 to 56, while its touch box covers the bar's full height of 64, so a
  // press just above or below it still counts.
  DrawSpriteNineSlice(sprCommonDialogBtn, 2, ok.left, 32 - 24, 180, 48);
  DrawSpriteNineSlice(sprCommonDialogBtn, 1, back.left, 32 - 24, 180, 48);
  SetHAlign(HAlign::Center);
  DrawTextOutlineColor(gw / 2 + 90, 32, Localize("uiBuyLandConfirm"), 1, 1, colors::kBlack, colors::kWhite);
  DrawTextOutlineColor(gw / 2 + 280, 32, Localize("uiBack"), 1, 1, colors::kBlack, colors::kWhite);
  DrawReset();
}

void objMobileGameOptionBtnContrl::OnGui() {
  if (!bDraw) return;
  if (bStartBuyLandMode) {
    // Must come before the test below, which fails throughout buy-land mode; the confirm bar shows
    // exactly when the row does not.
    ConfirmBarPress();
    DrawConfirmBar();
  }
  if (!isCanMobileGameOptionMenuDraw()) return;
  // The row fades as a dialogue's black bars close in over the top of the screen.
  coverFade = 1 - CutsceneCover();
  // Once the cutscene's bars have closed completely, nothing of the row would be visible, so it is
  // not drawn.
  if (coverFade <= 0) return;
  for (const Button& b : btnList) draw(b);
  DrawReset();
}
