#include "menus/objPlayerMenu.h"

#include <algorithm>
#include <cmath>

#include "assets/art/items.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/text_outline.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/config_menu.h"
#include "frontend/game_mode.h"
#include "frontend/menu_state.h"
#include "input/glyphs.h"
#include "input/input_update.h"
#include "input/logical_input.h"
#include "inventory/uiInventory.h"
#include "platform/result_screen.h"
#include "platform/switch_services.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "save/game_config.h"
#include "save/load/game_save.h"
#include "ui/box_draw.h"
#include "ui/draw_state.h"
#include "ui/screen_buttons.h"
#include "ui/ui_input.h"
#include "world/game_world.h"
#include "world/land_purchase.h"
#include "world/objPurchaseLand.h"
#include "world/world_control.h"
#include "world/zone_travel.h"

TILLWICK_KIND(objPlayerMenu, {.parent = "parMenu"});

namespace {

constexpr int kTransitionAlarm = 1;
constexpr double kBarHeight = 72;
constexpr double kIconPitch = 92;
// The tab icons are the menus' own 24-pixel icons (`sprMenuTabIcons`, frame = tab), as on the phone bar.
constexpr double kIconScale = 2;

const std::array<const char*, objPlayerMenu::kTabs> kTabLabels{"uiGear", "uiItems", "uiBuild", "uiBuyLand",
                                                               "uiConfig"};

double UiScale() { return TheGame().uiScale; }
double Seconds() { return Clock().Milliseconds() / 1000; }
void PlayVaried(SoundId sound, double low = 0.9, double high = 1.1) {
  SoundPlay(sound, {.pitch = CosmeticRange(low, high)});
}

bool AnyOf(std::string_view kindName) {
  const KindId kind = FindKind(kindName);
  return kind && TheWorld().Any(kind);
}

// The placement ghost of the build menu; while it stands, the tabs stay as they are.
bool PlacementGhost() { return AnyOf("objNewBuilding"); }

// Sends "destroy" to every node menu of a kind that is not closing already.
void CloseNodeMenus(KindId kind) {
  if (!kind) return;
  std::vector<Ref<uiManager>> menus;
  TheWorld().ForEach(kind, [&](Instance& instance) {
    if (auto* menu = dynamic_cast<uiManager*>(&instance); menu && !menu->kill) menus.emplace_back(*menu);
  });
  for (const Ref<uiManager>& menu : menus) {
    if (uiManager* live = menu.Get()) {
      uiNode* first = live->nodes.empty() ? nullptr : live->nodes.front();
      if (auto* inventory = dynamic_cast<uiInventory*>(live)) first = inventory->canvas;
      UIFireManagerEvent(live, "destroy", first);
    }
  }
}

double Toward(double value, double target, double step) { return Approach(value, target, step); }

// A rumble started under one tab does not run on into the next, nor past the menu.
void StopRumble() {
  if (Input* devices = WorldDevices()) Vibrate(*devices, 0, 0);
}

}  // namespace

objPlayerMenu* ThePlayerMenu() {
  objPlayerMenu* found = nullptr;
  TheWorld().ForEach<objPlayerMenu>([&](objPlayerMenu& menu) {
    if (!found) found = &menu;
  });
  return found;
}

void objPlayerMenu::OnCreate() {
  parMenu::OnCreate();
  RegisterLandOfferHost(*this);
  for (int i = 0; i < kTabs; ++i) tab[i].label = Localize(kTabLabels[i]);
  // The gear buttons show what the player held when the menu opened.
  CaptureGearButtons(gearButton, LocalPlayer());
  // The start-of-game hint that tells how to open this menu has done its work.
  if (WorldControl* control = TheWorldControl(); control && control->Alarm(1) > 0) control->SetAlarm(1, 0);
  selectLandX = drawLandSelectionX = kRoomSize / 2.0;
  selectLandY = drawLandSelectionY = kRoomSize / 2.0;
  if (PointerMode()) {
    selectLandX -= kLandSize / 2.0;
    selectLandY -= kLandSize / 2.0;
  }
  const Vec2 close = CloseButtonPosition();
  exitButton = CreateExitButton(*this, close.x, close.y);
  // The mouse's view starts over the player.
  cameraDragX = x;
  cameraDragY = y;
}

void objPlayerMenu::OnCleanUp() {
  UnregisterLandOfferHost(*this);
  // Markers belong to an open view; none outlives the menu.
  KillLandMarkers();
}

void objPlayerMenu::OnDestroy() {
  if (WorldControl* control = TheWorldControl()) control->OnUserEvent(0);
  // A moment after the first close the player says where everything lives.
  if (objPlayer* player = LocalPlayer()) {
    player->SetAlarm(objPlayer::kFirstMenuHintAlarm, objPlayer::kFirstMenuHintFrames);
  }
  // No save from a spot that forbids it.
  if (CurrentRoomName() == "rmGame" && !AnyOf("objDontSaveHere")) SaveGame();
  SaveGameConfig();
  StopRumble();
}

objPlayerMenu::Layout objPlayerMenu::CurrentLayout() const {
  // Dungeons and the void have nothing to build on and no land to buy.
  if (CurrentRoomName() != "rmGame" || IsVoidZone()) return Layout::Three;
  const bool mainZone = TheGameWorld().terrain.mainZone;
  return CanBuyIslands(IsSingleIsland(), mainZone, CurrentZoneIsSingleArea()) ? Layout::Five : Layout::Four;
}

std::vector<int> objPlayerMenu::OfferedTabs() const {
  switch (CurrentLayout()) {
    case Layout::Five: return {kGear, kItems, kBuild, kBuyLand, kConfig};
    case Layout::Four: return {kGear, kItems, kBuild, kConfig};
    case Layout::Three: return {kGear, kItems, kConfig};
  }
  return {};
}

Vec2 objPlayerMenu::TabIconPosition(int index) const {
  const std::vector<int> tabs = OfferedTabs();
  const auto at = std::ranges::find(tabs, index);
  const double k = at == tabs.end() ? 0 : static_cast<double>(at - tabs.begin());
  const double centre = GuiWidth() / 2.0;
  const double y = opacity * 30 * UiScale() - buildModeBlackBarOffset / 3;
  return {centre + (k - (static_cast<double>(tabs.size()) - 1) / 2) * kIconPitch, y};
}

Vec2 objPlayerMenu::CloseButtonPosition() const {
  // Right of the bar beyond the shoulder hint, clear of the status panel on the left.
  const double half = OfferedTabs().size() * kIconPitch / 2 + 12;
  return {GuiWidth() / 2.0 + half + 90, 30 * UiScale()};
}

bool objPlayerMenu::PointerOverControls() const {
  const Vec2 p = TheUiInput().pointer;
  const double half = OfferedTabs().size() * kIconPitch / 2 + 12;
  const Vec2 bar = TabIconPosition(OfferedTabs().front());
  if (p.y <= bar.y + kBarHeight / 2 + 24 && std::abs(p.x - GuiWidth() / 2.0) <= half) return true;
  const objExitButton* exit = exitButton.Get();
  return exit && exit->TapAreaContains(p.x, p.y);
}

bool objPlayerMenu::OfferViewOpen() const { return !kill && tabSelected == kBuyLand; }

std::optional<Vec2> objPlayerMenu::CameraPoint() const {
  if (tabSelected != kBuyLand || kill) return std::nullopt;
  if (TouchMode() && isLastInputDrag) return Vec2{cameraDragX, cameraDragY};
  // With the mouse the view is panned by the direction keys and leans toward the pointer; following
  // the land under the pointer would carry the view off, since the pointer's land moves with the view.
  if (PointerMode()) return Vec2{cameraDragX + pointerLeanX, cameraDragY + pointerLeanY};
  return Vec2{selectLandX, selectLandY};
}

void objPlayerMenu::SelectTab(int next, bool byShoulder) {
  if (next == tabSelected) return;
  StopRumble();
  tabSelected = next;
  tab[next].pop = 0;
  tab[next].flash = 5;
  if (CurrentLayout() != Layout::Three) {
    if (next == kBuyLand) {
      RunLandOffer(*this);
    } else {
      KillLandMarkers();
      selectedLand = {};
    }
  }
  if (next == kGear || (byShoulder && next == kItems)) slotSelected = 0;
  PlayVaried(sndUiSelect);
}

void objPlayerMenu::OnBeginStep() { selectPause = false; }

void objPlayerMenu::OnEndStep() { useInput = false; }

void objPlayerMenu::OnAlarm(int index) {
  if (index == kTransitionAlarm) kill = true;
}

void objPlayerMenu::HostMenus() {
  const KindId inventory = KindOf<uiInventory>();
  // A menu on its way out takes its hosted screens along, whoever closed it: a bag left behind would
  // have no menu for Escape to close.
  if (kill) {
    CloseNodeMenus(inventory);
    if (const KindId build = FindKind("uiBuild")) CloseNodeMenus(build);
    return;
  }
  if (tabSelected == kItems) {
    if (!TheWorld().Any(inventory)) Create<uiInventory>(0, 0, depth - 1);
  } else {
    CloseNodeMenus(inventory);
  }
  // The build menu comes with the crafting screens; without it the Build tab shows the island only.
  if (const KindId build = FindKind("uiBuild")) {
    if (tabSelected == kBuild) {
      if (!TheWorld().Any(build)) TheWorld().Create(build, 0, 0, depth - 1);
    } else {
      CloseNodeMenus(build);
    }
  }
}

void objPlayerMenu::OnStep() {
  // 1. Depth against the world controller and the hosted inventory.
  const double worldDepth = TheWorldControl() ? TheWorldControl()->depth : 0;
  if (tabSelected == kBuild) {
    depth = worldDepth - 1;
  } else if (tabSelected == kItems) {
    // In front of the bag, so that the tab bar stays clear of the bag's dimmed backdrop.
    TheWorld().ForEach<uiInventory>([&](uiInventory& inventory) { depth = inventory.depth - 1; });
  } else {
    depth = worldDepth + 1;
  }

  // 2. The hosted menus.
  HostMenus();

  // 3. Fade and zoom.
  if (kill) {
    zoomFactor = 1;
    opacity = std::max(opacity - 0.1, 0.0);
    darkenScreen = std::max(darkenScreen - 0.1, 0.0);
    if (opacity <= 0) {
      DestroyInstance(*this);
      return;
    }
  } else {
    opacity = std::min(opacity + 0.1, 1.0);
    if (tabSelected == kBuild || tabSelected == kBuyLand) {
      darkenScreen = std::max(darkenScreen - 0.035, 0.0);
      zoomFactor = tabSelected == kBuyLand ? 1.5 : (PlacementGhost() ? 1.4 : 1.2);
    } else {
      darkenScreen = Toward(darkenScreen, opacity / 1.5, 0.05);
      zoomFactor = 1;
    }
  }

  // 4. Tab animation.
  const double u = UiScale();
  for (int i = 0; i < kTabs; ++i) {
    TabLook& look = tab[i];
    look.pop = std::min(look.pop + 1, 100.0);
    look.iconScale = ElasticEaseOutShortcut(u / 1.5, u, std::min(look.pop, 60.0), 60);
    if (i == tabSelected) {
      look.labelAlpha = std::min(look.labelAlpha + 0.1, 1.0);
    } else if (!PointerMode()) {
      look.labelAlpha = std::max(look.labelAlpha - 0.1, 0.0);
    }
  }

  // 5. The bar's pop-in, the hints and the attention marker.
  const double now = Seconds();
  arrowAnim = Wave(0, 4 * u, 1, 0, now);
  anim = std::min(anim + 1, 100.0);
  scale = ElasticEaseOutShortcut(u / 2, u, std::min(anim, 45.0), 45);
  attentionAnim = Wave(0, 1, 1, 0, now);
  attentionColor = MergeColor(Color{0, 255, 255}, Color{255, 255, 0}, attentionAnim);
  attentionAngle = Wave(-10, 10, 1, 0, now);

  // 6. Tab-specific animation.
  if (tabSelected == kBuild) {
    buildModeBlackBarOffset = Toward(buildModeBlackBarOffset, PlacementGhost() ? 200 : 0, 25);
  }
  if (tabSelected == kBuyLand) {
    cursorAnim = Wave(1, 1.1, 1, 0, now);
    drawLandSelectionX = Toward(drawLandSelectionX, selectLandX, 32);
    drawLandSelectionY = Toward(drawLandSelectionY, selectLandY, 32);
  }

  GearAnimationStep();

  // 7.
  if (moveInputCd > 0) moveInputCd -= 1;

  // 8. A screen transition takes the input, and the menu goes soon after.
  if (AnyOf("objTransition")) {
    if (Alarm(kTransitionAlarm) <= 0) SetAlarm(kTransitionAlarm, 30);
    return;
  }

  // 9. The shoulder inputs step through the offered tabs, wrapping round.
  if (!kill && !PlacementGhost()) {
    for (const auto& [input, by] : {std::pair{LogicalInput::LB, -1}, std::pair{LogicalInput::RB, 1}}) {
      if (!InputCheckPressed(input)) continue;
      const std::vector<int> tabs = OfferedTabs();
      auto at = std::ranges::find(tabs, tabSelected);
      const int index = at == tabs.end() ? 0 : static_cast<int>(at - tabs.begin());
      const int count = static_cast<int>(tabs.size());
      SelectTab(tabs[((index + by) % count + count) % count], true);
    }
  }

  // 10. The Gear tab's buttons.
  if (tabSelected == kGear && !kill) GearTabStep();

  // 11 and 12.
  if (tabSelected == kBuyLand && !kill) BuyLandStep();
  if (tabSelected == kConfig) ConfigStep();
}

void objPlayerMenu::MoveLandCursor(double x, double y, bool pause) {
  selectLandX = x;
  selectLandY = y;
  objPurchaseLand* marker =
      PointerMode() ? LandMarkerAt(x + kLandSize / 2.0, y + kLandSize / 2.0) : LandMarkerAt(x, y);
  if (marker == selectedLand.Get()) return;
  selectedLand = marker ? Ref<objPurchaseLand>(*marker) : Ref<objPurchaseLand>();
  if (!marker) return;
  marker->anim = 0;
  PlayVaried(sndDialogue, 0.85, 1.15);
  if (pause) selectPause = true;
}

void objPlayerMenu::BuyLandStep() {
  const objExitButton* exit = exitButton.Get();
  if (InputCheckPressed(LogicalInput::Menu) || (exit && (exit->kill || exit->pressed))) KillLandMarkers();
  if (PointerMode()) {
    // The direction keys pan the view over the island; the pointer leans it up to a third of the view.
    Vec2 drag{cameraDragX, cameraDragY};
    const Vec2 lean = PanAndLeanWithKeysAndPointer(drag);
    cameraDragX = drag.x;
    cameraDragY = drag.y;
    pointerLeanX = lean.x;
    pointerLeanY = lean.y;
    // The land under the pointer, kept inside the grid. A selection that changes under a click does not
    // take that click as a confirm, and the pointer over the menu's own controls selects nothing.
    if (PointerOverControls()) return;
    const Vec2 p = PointerInRoom();
    MoveLandCursor(LandCornerUnder(p.x), LandCornerUnder(p.y), true);
    return;
  }
  // The handheld console's touch screen: a press picks the land under it, and only a press on the land
  // already chosen confirms it.
  if (IsSwitchHandheldMode() && TheUiInput().pointerPressed && !PointerOverControls()) {
    const Vec2 p = PointerInRoom();
    MoveLandCursor(LandCentreUnder(p.x), LandCentreUnder(p.y), true);
  }
  if (tapped) {
    tapped = false;
    MoveLandCursor(LandCentreUnder(tapX), LandCentreUnder(tapY), true);
  }
  const double width = TheWorld().RoomWidth();
  const double height = TheWorld().RoomHeight();
  if (moveInputCd <= 0) {
    double x = selectLandX, y = selectLandY;
    bool moved = true;
    if (InputCheckDown(LogicalInput::Right) && x + kLandSize < width) {
      x += kLandSize;
    } else if (InputCheckDown(LogicalInput::Left) && x - kLandSize > 0) {
      x -= kLandSize;
    } else if (InputCheckDown(LogicalInput::Up) && y - kLandSize > 0) {
      y -= kLandSize;
    } else if (InputCheckDown(LogicalInput::Down) && y + kLandSize < height) {
      y += kLandSize;
    } else {
      moved = false;
    }
    if (moved) {
      moveInputCd = 10;
      MoveLandCursor(x, y, false);
    }
  }
  objPurchaseLand* marker = LandMarkerAt(selectLandX, selectLandY);
  selectedLand = marker ? Ref<objPurchaseLand>(*marker) : Ref<objPurchaseLand>();
}

void objPlayerMenu::ConfigStep() {
  Options& options = GameOptions();
  options.musicVolume = std::clamp(options.musicVolume, 0.0, 1.0);
  options.soundVolume = std::clamp(options.soundVolume, 0.0, 1.0);
}

void objPlayerMenu::OnGesture(const Gesture& gesture) {
  if (!TouchMode()) return;
  FollowLandGesture(gesture, tabSelected == kBuyLand,
                    {tapped, tapX, tapY, isLastInputDrag, dragIndex, cameraDragX, cameraDragY});
}

void objPlayerMenu::OnDraw() {
  if (tabSelected != kBuyLand || kill) return;
  // The cursor box round the chosen land.
  DrawLandCursor(drawLandSelectionX, drawLandSelectionY, cursorAnim, PointerMode());
}

bool objPlayerMenu::Attention(int index) const {
  // Skill points to spend, no furnace or forge yet, or a first land to buy.
  if (CurrentLayout() == Layout::Three) return false;
  const int owned = TheGameWorld().terrain.lands.GetLandsOwned();
  switch (index) {
    case kGear: return GetPlayerSkillPoints() > 0;
    case kBuild: return (!AnyOf("objFurnace") || !AnyOf("objForge")) && owned <= 2;
    case kBuyLand: {
      const objPlayer* player = LocalPlayer();
      return player && player->coins >= 30 && owned == 1;
    }
    default: return false;
  }
}

void objPlayerMenu::TabBarPointer() {
  const UiInput& input = TheUiInput();
  if (!PointerMode() && !input.pointerPressed) return;
  // The phone settings screen stands over the bar and takes the pointer itself.
  if (CurrentLayout() != Layout::Three && AnyOf("objMobileSettingMenuContrl")) return;
  const double u = UiScale();
  for (int index : OfferedTabs()) {
    TabLook& look = tab[index];
    const Vec2 at = TabIconPosition(index);
    const bool over =
        std::abs(input.pointer.x - at.x) <= 16 * u && std::abs(input.pointer.y - at.y) <= 16 * u;
    if (!over) {
      look.hover = Toward(look.hover, 0, 0.1);
      if (index != tabSelected) look.labelAlpha = Toward(look.labelAlpha, 0, 0.1);
      continue;
    }
    look.hover = Toward(look.hover, 0.4, 0.1);
    look.labelAlpha = Toward(look.labelAlpha, 0.75, 0.1);
    if (look.hover <= 0.1) PlayVaried(sndUiScroll);
    if (input.pointerPressed && !PlacementGhost() && !kill) SelectTab(index, false);
  }
}

void objPlayerMenu::DrawTabBar() {
  const double u = UiScale();
  const std::vector<int> tabs = OfferedTabs();
  const Vec2 first = TabIconPosition(tabs.front());
  const double centre = GuiWidth() / 2.0;
  const double half = tabs.size() * kIconPitch / 2 + 12;
  const double grow = scale / u;
  // The wooden bar behind the icons.
  SetAlpha(opacity);
  DrawSpriteNineSlice(sprPanel, 0, centre - half * grow, first.y - kBarHeight / 2 * grow, 2 * half * grow,
                      kBarHeight * grow);
  SetAlpha(1);

  // The shoulder hints, which touch players do not need on the full bar.
  const bool hints = !(CurrentLayout() == Layout::Five && TouchMode());
  if (hints) {
    const SpriteId sheet = Glyph();
    const int lb = GlyphFind(LogicalInput::LB);
    const int rb = GlyphFind(LogicalInput::RB);
    const double out = half + 28 + arrowAnim;
    const double scale = GlyphScaleFor(u);
    if (lb >= 0) DrawSpriteExt(sheet, lb, centre - out, first.y, scale, scale, 0, colors::kWhite, opacity);
    if (rb >= 0) DrawSpriteExt(sheet, rb, centre + out, first.y, scale, scale, 0, colors::kWhite, opacity);
    // An arrow beyond each glyph points the way it turns the tabs.
    const double arrow = out + 10 * u;
    DrawSpriteExt(sprArrow, 0, centre - arrow, first.y, -1, 1, 0, colors::kWhite, opacity);
    DrawSpriteExt(sprArrow, 0, centre + arrow, first.y, 1, 1, 0, colors::kWhite, opacity);
  }

  for (int index : tabs) {
    const TabLook& look = tab[index];
    const Vec2 at = TabIconPosition(index);
    const bool chosen = index == tabSelected;
    double iconScale = (look.iconScale + look.hover) * kIconScale / u;
    if (!chosen) iconScale -= u / 4;
    const double iconAlpha = chosen ? opacity : std::max(opacity - 0.5, 0.0);
    const Color tint = chosen ? colors::kWhite : Color{128, 128, 128};
    if (tab[index].flash > 0) {
      tab[index].flash -= 1;
      SetFlatColor(colors::kWhite);
    }
    DrawSpriteExt(sprMenuTabIcons, index, at.x, at.y, iconScale, iconScale, 0, tint, iconAlpha);
    SetFlatColor(std::nullopt);

    const bool attention = Attention(index);
    if (attention) {
      SetFlatColor(attentionColor);
      DrawSpriteExt(sprMenuTabIcons, index, at.x, at.y, iconScale, iconScale, 0, colors::kWhite,
                    opacity * attentionAnim / 2);
      SetFlatColor(std::nullopt);
      SetFont(Fonts().font);
      SetHAlign(HAlign::Center);
      SetVAlign(VAlign::Middle);
      DrawTextOutline(at.x + 22, at.y - 18, "!", attentionColor, opacity, (2 + 2 * attentionAnim) / 3,
                      (2 + 2 * attentionAnim) / 3, attentionAngle);
    }

    // The label under the icon.
    const double labelScale = look.iconScale * 0.65 / u * 1.5 + look.hover / 2;
    const double labelAlpha = opacity * look.labelAlpha;
    if (labelAlpha > 0) {
      SetHAlign(HAlign::Center);
      SetVAlign(VAlign::Top);
      SetFont(GetMainFont());
      DrawTextOutline(at.x, at.y + kBarHeight / 2 + 4, look.label, colors::kWhite, labelAlpha, labelScale,
                      labelScale, 0);
    }
  }

  DrawReset();
}

void objPlayerMenu::OnGui() {
  if (tabSelected != kItems && darkenScreen > 0) {
    SetColor(colors::kBlack);
    SetAlpha(darkenScreen);
    DrawRectangle(0, 0, GuiWidth(), GuiHeight());
    DrawReset();
  }
  // The pointer is read before the bar is drawn, so that a press changes this frame's picture.
  if (!AnyOf("objTransition")) TabBarPointer();
  if (!Exists()) return;
  DrawTabBar();
  if (tabSelected == kGear) DrawGearTab();

  // The settings page is hosted while its tab is shown.
  if (tabSelected == kConfig && !kill && !AnyOf("objGameOver")) {
    OpenConfigMenu(*this);
  } else {
    TheWorld().ForEach<objConfigMenu>([](objConfigMenu& page) { page.kill = true; });
  }
}

void ClosePlayerMenu() {
  if (objPlayerMenu* menu = ThePlayerMenu()) menu->kill = true;
  if (const KindId settings = FindKind("objMobileSettingMenuContrl")) {
    std::vector<Instance*> screens;
    TheWorld().ForEach(settings, [&](Instance& screen) { screens.push_back(&screen); });
    for (Instance* screen : screens) DestroyInstance(*screen);
  }
  CloseNodeMenus(KindOf<uiInventory>());
  CloseNodeMenus(FindKind("uiBuild"));
  PlayVaried(sndMenuClose);
  TheWorld().ForEach<objExitButton>([](objExitButton& exit) { exit.kill = true; });
}

bool PlayerMenuKey(objPlayer& player) {
  // The on-screen exit button counts as the Menu input; its press is used up when it acts.
  const bool exitPressed = ExitButtonPressed();
  const auto takeExitPress = [] {
    TheWorld().ForEach<objExitButton>([](objExitButton& exit) { exit.pressed = false; });
  };
  if (!InputCheckPressed(LogicalInput::Menu) && !exitPressed) return false;
  // A run's result screen stands over everything and its exit button is its own.
  if (ResultScreenShown()) return false;
  if (objPlayerMenu* menu = ThePlayerMenu()) {
    if (menu->kill) return false;
    // An open inspection closes before the menu does.
    if (menu->gearInspect != kNoGear) {
      takeExitPress();
      menu->gearInspect = kNoGear;
      return true;
    }
    // A hosted menu that shows more than its list takes the key itself.
    bool hostedTakes = false;
    TheWorld().ForEach<uiInventory>([&](uiInventory& inventory) {
      if (inventory.ItemMenuVisible()) hostedTakes = true;
    });
    if (const KindId build = FindKind("uiBuild")) {
      TheWorld().ForEach(build, [&](Instance& instance) {
        const FieldSlot state = FindField(instance, "state");
        if (state && state.GetText() && *state.GetText() != "listClosed") hostedTakes = true;
      });
    }
    if (hostedTakes) return false;
    takeExitPress();
    ClosePlayerMenu();
    return true;
  }
  if (IsMenuOpen()) return false;
  if (const WorldControl* control = TheWorldControl(); control && control->cutscene) return false;
  if (AnyOf("objNewSeed") || AnyOf("objNewLandTile") || AnyOf("objSpiritOrbAllocation")) return false;
  takeExitPress();
  player.h = 0;
  player.v = 0;
  const double worldDepth = TheWorldControl() ? TheWorldControl()->depth : 0;
  Create<objPlayerMenu>(player.x, player.y, worldDepth - 50);
  PlayVaried(sndMenuOpen);
  return true;
}

double PlayerMenuZoomFactor() {
  const objPlayerMenu* menu = ThePlayerMenu();
  return menu ? menu->zoomFactor : 1;
}

std::optional<Vec2> PlayerMenuCameraPoint() {
  const objPlayerMenu* menu = ThePlayerMenu();
  return menu ? menu->CameraPoint() : std::nullopt;
}
