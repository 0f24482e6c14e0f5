#include "world/hud.h"

#include <algorithm>
#include <cmath>

#include "assets/art/items.h"
#include "assets/art/ui.h"
#include "content/content_registry.h"
#include "content/gear.h"
#include "content/item.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/game_time.h"
#include "core/localization.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/text_outline.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "frontend/menu_state.h"
#include "input/logical_input.h"
#include "input/touch_routing.h"
#include "inventory/inventory.h"
#include "inventory/item_pop_up.h"
#include "inventory/stores/market_screen.h"
#include "inventory/stores/storage_screen.h"
#include "inventory/uiInventory.h"
#include "menus/info_panel.h"
#include "menus/objMobileGameOptionBtnContrl.h"
#include "menus/objPlayerMenu.h"
#include "net/session/objNetManager.h"
#include "net/session/shared_chest.h"
#include "net/transport/room_api.h"
#include "platform/display_area.h"
#include "player/buffs.h"
#include "player/cosmetic_look.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "ui/box_draw.h"
#include "ui/draw_state.h"
#include "ui/number_text.h"
#include "ui/ui_input.h"
#include "world/notices.h"
#include "world/world_control.h"

namespace {

// Half the portrait's face, its rim beyond that, and the portrait's scale.
constexpr double kFace = 24;
constexpr double kRim = kFace + 5;
constexpr double kPortraitScale = 1.4;

constexpr Color kAccentOrange = Color::Hex(0xFFC82E);
constexpr Color kRimGrey = Color::Hex(0xC0C0C0);
constexpr Color kFaceBack = Color::Hex(0x48457F);
constexpr Color kInk = Color::Hex(0x241C33);
constexpr Color kCountRed = Color::Hex(0xFF0000);

// The bar's back: an inked, rounded trough a little longer than its fill.
void DrawBarBack(double x, double y, double width) {
  SetColor(kInk);
  DrawRoundRectangle(x - 2, y - 2, x + width + 2, y + kHudBarHeight + 2, 6);
  SetColor(Color::Hex(0x4F2F34));
  DrawRectangle(x, y, x + width, y + kHudBarHeight);
}

void DrawNumber(double x, double y, const std::string& text, double scale) {
  SetFont(Fonts().font);
  DrawTextTransformed(x, y, text, scale, scale, 0);
}

}  // namespace

HudLayout LayoutHud(double guiWidth, double guiHeight, int toolbarEntries, double safeLeft,
                    double safeRight) {
  HudLayout layout;
  const double k = kPortraitScale;
  layout.anchor = {safeLeft + 10 + kRim, 10 + kRim};
  layout.portrait = layout.anchor + Vec2{0.4 * kRim, 0.4 * kRim};
  layout.rimRadius = k * (kRim + 3);
  layout.ringRadius = k * kRim;
  layout.innerRadius = k * (kFace - 2);
  layout.levelBadge = layout.anchor + Vec2{k * (kFace - 2) + 0.4 * kFace, k * (kFace - 2) + 0.4 * kFace};
  layout.health = {layout.anchor.x + kRim + 65, layout.anchor.y - kRim + 5};
  layout.energy = layout.health + Vec2{0, 32};
  layout.coinsRight = {guiWidth - 24 - safeRight, 28};

  const int n = std::max(toolbarEntries, 0);
  if (n == 0) return layout;
  const int line = std::min(n, kHudToolbarLine);
  const int rows = (n + line - 1) / line;
  layout.toolbarColumns = line;
  const double plateWidth = line * kHudToolbarCell;
  const double plateHeight = rows * kHudToolbarCell;
  // The plate stands 6 pixels off the bottom edge, centred; on iOS 30, clear of the bar that the
  // system draws along the bottom of the screen.
  const double bottom = guiHeight - (GameInput().platform == Platform::Ios ? 30 : 6);
  const double left = std::round(guiWidth / 2 - plateWidth / 2);
  layout.toolbarPlate = {left, bottom - plateHeight, left + plateWidth, bottom};
  for (int i = 0; i < n; ++i) {
    const double x = left + (i % line) * kHudToolbarCell;
    const int row = i / line;
    const double y = bottom - plateHeight + row * kHudToolbarCell;
    layout.toolbarCells.push_back({x, y, x + kHudToolbarCell, y + kHudToolbarCell});
  }
  return layout;
}

void FoldToolbar(HudLayout& layout, int toolSelected) {
  const int line = layout.toolbarColumns;
  if (line <= 0 || layout.toolbarCells.empty()) return;
  const int selectedLine = std::max(toolSelected, 0) / line;
  HudRect& plate = layout.toolbarPlate;
  plate.y1 = plate.y2 - kHudToolbarCell;
  for (std::size_t i = 0; i < layout.toolbarCells.size(); ++i) {
    HudRect& cell = layout.toolbarCells[i];
    cell.y1 = plate.y1;
    cell.y2 = plate.y2;
    if (static_cast<int>(i) / line != selectedLine) {
      const double cx = (cell.x1 + cell.x2) / 2, cy = (cell.y1 + cell.y2) / 2;
      cell = {cx, cy, cx, cy};
    }
  }
}

HudRect ToolbarFolderButton(const HudLayout& layout) {
  const HudRect& plate = layout.toolbarPlate;
  return {plate.x2 + 8, plate.y2 - 28, plate.x2 + 36, plate.y2};
}

HudToolbarState& TheHudToolbar() {
  static HudToolbarState state;
  return state;
}

namespace {

bool InsideRect(Vec2 p, const HudRect& r) { return p.x > r.x1 && p.x < r.x2 && p.y > r.y1 && p.y < r.y2; }

HudLayout ToolbarLayoutOf(const objPlayer& player) {
  HudLayout layout = LayoutHud(GuiWidth(), GuiHeight(), static_cast<int>(player.toolbar.size()),
                               SafeInsetLeftGui(), SafeInsetRightGui());
  if (TheHudToolbar().folded && player.toolbar.size() > kHudToolbarLine)
    FoldToolbar(layout, player.toolSelected);
  return layout;
}

}  // namespace

bool HudToolbarHidden() {
  const WorldControl* control = TheWorldControl();
  return (control && control->cutscene) || TheWorld().Any(KindOf<objItemGet>());
}

bool PointerOverHudToolbar() {
  const HudToolbarState& state = TheHudToolbar();
  return state.hasPlate && InsideRect(TheUiInput().pointer, state.plate);
}

bool HudToolbarStep(objPlayer& player) {
  HudToolbarState& state = TheHudToolbar();
  const HudLayout layout = ToolbarLayoutOf(player);
  state.hasPlate = !layout.toolbarCells.empty();
  state.plate = layout.toolbarPlate;
  const UiInput& input = TheUiInput();
  const HudRect folder = ToolbarFolderButton(layout);
  const bool hasFolder = player.toolbar.size() > kHudToolbarLine;
  state.hoverActive = PointerOverHudToolbar() || (hasFolder && InsideRect(input.pointer, folder));
  // A touch that starts on the toolbar does not reach the stick and buttons.
  if (state.hasPlate) {
    const HudRect& p = state.plate;
    Input_UpdateTouchMask(p.x1 - 2, p.y1 - 2, p.x2 - p.x1 + 4, p.y2 - p.y1 + 4);
  }
  // The skill and feat rooms show no toolbar, and a menu has the pointer to itself.
  const std::string_view room = CurrentRoomName();
  if (room == "rmSkillGrid" || room == "rmFeats") return false;
  // A cutscene or an item pop-up hides the toolbar; hidden, it takes no clicks.
  if (HudToolbarHidden()) return state.hoverActive;
  // Over the bag of the player menu the toolbar still takes its clicks.
  const objPlayerMenu* menu = ThePlayerMenu();
  const bool overBag = menu && !menu->kill && menu->tabSelected == objPlayerMenu::kItems;
  if (!input.pointerPressed || (IsMenuOpen() && !overBag)) return state.hoverActive;
  if (hasFolder && InsideRect(input.pointer, folder)) {
    state.folded = !state.folded;
    return true;
  }
  for (std::size_t i = 0; i < layout.toolbarCells.size(); ++i) {
    const HudRect& cell = layout.toolbarCells[i];
    if (cell.x2 - cell.x1 <= 0 || !InsideRect(input.pointer, cell)) continue;
    player.toolSelected = static_cast<int>(i);
    player.OnToolSwitch();
    return true;
  }
  return state.hoverActive;
}

double HealthFillWidth(double hp, double hpMax) {
  const double share = std::clamp((hp + 0.00001) / (hpMax + 0.00001), 0.0, 1.0);
  return kHudHealthLength * share + 2;
}

double EnergyFillWidth(double value, double energyMax) {
  if (energyMax <= 0) return 0;
  return kHudEnergyLength * std::clamp(value / energyMax, 0.0, 1.0);
}

double FoodPreviewWidth(double energy, double eat, double energyMax, double foodEnergy) {
  if (energyMax <= 0 || foodEnergy <= 0) return 0;
  const double target = std::min((eat > 0 ? eat : energy) + foodEnergy, energyMax);
  if (target <= 3) return 0;
  return (target - 3) / energyMax * kHudEnergyLength;
}

bool HudStatusPanelHidden() {
  static const char* const covering[] = {"objMobileCosmeticItemMenu", "objCustomEditControl",
                                         "objSkillGridWindowsControl", "objFeatsWindowsControl",
                                         "objPropertyMenuControl"};
  for (const char* name : covering) {
    if (const KindId kind = FindKind(name); kind && TheWorld().Any(kind)) return true;
  }
  // The player menu's own bag is a uiInventory too; the panel stays beside it to show what food brings.
  if (TheWorld().Any(KindOf<uiInventory>()) && !ThePlayerMenu()) return true;
  if (const objMobileGameOptionBtnContrl* bar = TheGameOptionBar(); bar && bar->bStartBuyLandMode)
    return true;
  if (const KindId socket = FindKind("objSocketMenu");
      socket && TheWorld().Any(socket) && CurrentRoomName() == "rmMuseum")
    return true;
  return false;
}

int FoodPreviewItem(std::span<const InventorySlot> bag) {
  const auto inBag = [&bag](int slot) {
    return slot >= 0 && slot < static_cast<int>(bag.size()) ? bag[static_cast<std::size_t>(slot)].item
                                                            : kNoItem;
  };
  if (const objPlayerMenu* menu = ThePlayerMenu();
      menu && !menu->kill && menu->tabSelected == objPlayerMenu::kItems)
    return inBag(menu->slotSelected);
  // The stores' screens number the bag's slots first, then one between, then the store's own.
  for (const KindId kind : {KindOf<objStorageInventory>(), KindOf<objSharedRepositoryInventory>(),
                            KindOf<objMarketInventory>()}) {
    const StorageScreen* screen = nullptr;
    TheWorld().ForEach(kind, [&screen](Instance& instance) {
      if (!screen) screen = dynamic_cast<const StorageScreen*>(&instance);
    });
    if (!screen) continue;
    const int slot = screen->grid.slotSelected;
    if (slot < static_cast<int>(bag.size())) return inBag(slot);
    return slot > static_cast<int>(bag.size()) ? screen->selectedItemForEnergyHoveringThing : kNoItem;
  }
  return kNoItem;
}

double LevelNumberScale(int level) { return level < 10 ? 0.6 : 0.45; }

int HudSelectedCell(int toolSelected, int entries) {
  if (entries <= 0) return -1;
  return toolSelected >= 0 && toolSelected < entries ? toolSelected : 0;
}

ToolbarCount ToolbarCountFor(int item, bool quiverWorn) {
  const ItemRecord* record = GameItem(item);
  if (!record) return {};
  int counted = item;
  if (record->type == ItemType::Gear) {
    if (record->gearCategory != ToId(Gear::Bow) || quiverWorn) return {};
    counted = ToId(Item::Arrow);
  }
  const int count = ItemCount(counted);
  return {"x" + NumDisplay(count), count == 0};
}

void DrawHudToolbar(const objPlayer& player, double toolbarAlpha) {
  // A dark plate, a cell per entry with the item and its count, the held cell framed.
  const HudLayout layout = ToolbarLayoutOf(player);
  DrawReset();
  if (toolbarAlpha > 0 && !layout.toolbarCells.empty()) {
    const HudRect plate = layout.toolbarPlate;
    SetColor(colors::kBlack);
    SetAlpha(0.5 * toolbarAlpha);
    DrawRoundRectangle(plate.x1 - 4, plate.y1 - 4, plate.x2 + 4, plate.y2 + 4, 8);
    SetAlpha(toolbarAlpha);
    const bool quiverWorn = player.WornGear(ToId(Gear::Quiver)) != kNoItem;
    const int selected = HudSelectedCell(player.toolSelected, static_cast<int>(player.toolbar.size()));
    for (std::size_t i = 0; i < layout.toolbarCells.size(); ++i) {
      const HudRect cell = layout.toolbarCells[i];
      // A folded line's cells have no size.
      if (cell.x2 - cell.x1 <= 0) continue;
      const bool held = static_cast<int>(i) == selected;
      DrawSpriteNineSlice(sprToolbarSlot, held ? 1 : 0, cell.x1 + 2, cell.y1 + 2, kHudToolbarCell - 4,
                          kHudToolbarCell - 4);
      const int item = player.toolbar[i];
      const Vec2 centre{(cell.x1 + cell.x2) / 2, (cell.y1 + cell.y2) / 2};
      if (const ItemRecord* record = GameItem(item)) {
        DrawSpriteExt(record->sprite, 0, centre.x, centre.y, 3, 3, 0, colors::kWhite, toolbarAlpha);
        // A bow carries an arrow on its picture, the ammunition its count stands for.
        if (record->gearCategory == ToId(Gear::Bow)) {
          DrawSpriteExt(sprItemArrow, 0, centre.x + 6, centre.y + 6, 2, 2, 0, colors::kWhite, toolbarAlpha);
        }
      }
      const ToolbarCount count = ToolbarCountFor(item, quiverWorn);
      if (count.text.empty()) continue;
      SetColor(count.empty ? kCountRed : colors::kWhite);
      SetHAlign(HAlign::Right);
      SetVAlign(VAlign::Bottom);
      DrawNumber(cell.x2 - 6, cell.y2 - 5, count.text, 0.45);
    }
    // The folder button: its arrow points the way the toolbar will go.
    if (player.toolbar.size() > kHudToolbarLine) {
      const HudRect folder = ToolbarFolderButton(layout);
      DrawSpriteNineSlice(sprButton, 0, folder.x1, folder.y1, folder.x2 - folder.x1, folder.y2 - folder.y1);
      SetColor(kInk);
      const double cx = (folder.x1 + folder.x2) / 2, cy = (folder.y1 + folder.y2) / 2 - 2;
      if (TheHudToolbar().folded) {
        DrawTriangle(cx - 6, cy + 3, cx + 6, cy + 3, cx, cy - 4, false);
      } else {
        DrawTriangle(cx - 6, cy - 3, cx + 6, cy - 3, cx, cy + 4, false);
      }
    }
  }
  DrawReset();
}

namespace {

void DrawPortrait(const objPlayer& player, const HudLayout& layout) {
  const Vec2 o = layout.portrait;
  SetColor(kRimGrey);
  DrawCircle(o.x, o.y, layout.rimRadius);
  SetColor(colors::kBlack);
  DrawCircle(o.x, o.y, kPortraitScale * (kRim + 2));
  SetColor(kAccentOrange);
  DrawSector(o.x, o.y, player.xp, player.xpCap, kAccentOrange, layout.ringRadius, 1);
  SetColor(colors::kBlack);
  DrawCircle(o.x, o.y, kPortraitScale * kFace);
  SetColor(kFaceBack);
  DrawCircle(o.x, o.y, layout.innerRadius);
  SetColor(colors::kWhite);
  if (player.Sprite()) {
    // The player as it looks now, with its hat and back; wings would reach past the disc.
    Figure figure{.body = player.Sprite(),
                  .frame = player.imageIndex,
                  .back = {player.sprBackIdle, player.sprBackWalk},
                  .x = o.x,
                  .y = o.y + 18,
                  .xscale = player.facing < 0 ? -3.0 : 3.0,
                  .yscale = 3.0};
    const bool fireHead = player.cosmetic[ToId(CosmeticType::Head)] == ToId(Cosmetic::FireHead);
    if (!fireHead) figure.hat = {player.sprHatIdle, player.sprHatWalk};
    DrawFigure(figure);
    // The burning head in place of a hat, its flames flickering at the world controller's pace.
    if (fireHead) {
      const WorldControl* control = TheWorldControl();
      DrawSpriteExt(sprFireHeadSample, control ? control->fireHeadAnim : 0, figure.x, figure.y, figure.xscale,
                    figure.yscale, 0, colors::kWhite, 1);
    }
  }

  // The level badge and its number.
  const Vec2 badge = layout.levelBadge;
  DrawSpriteExt(sprProfileLevel, 0, badge.x, badge.y, 2, 2, 0, colors::kWhite, 1);
  SetColor(kAccentOrange);
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  DrawNumber(badge.x + 16, badge.y + 14, std::to_string(player.level), LevelNumberScale(player.level));
}

}  // namespace

void DrawStatusPanel(const objPlayer& player, const HudLayout& layout);

void HudPortraitTap(const HudLayout& layout) {
  const UiInput& input = TheUiInput();
  if (!input.pointerPressed || IsMenuOpen()) return;
  objMobileGameOptionBtnContrl* bar = TheGameOptionBar();
  if (!bar) return;
  const Vec2 o = layout.portrait;
  if (std::hypot(input.pointer.x - o.x, input.pointer.y - o.y) > layout.ringRadius) return;
  bar->OpenAttributesSoon();
}

void DrawCoins(const objPlayer& player, const HudLayout& layout, const objMobileGameOptionBtnContrl* bar);

void DrawHud(const objPlayer& player, bool showToolbar, double toolbarAlpha) {
  const HudLayout layout = ToolbarLayoutOf(player);
  DrawReset();

  const objMobileGameOptionBtnContrl* bar = TheGameOptionBar();
  // The side panel shows under the portrait while nothing covers play; a screen over play hides it.
  InfoPanelHide();
  if (!HudStatusPanelHidden()) {
    DrawStatusPanel(player, layout);
    HudPortraitTap(layout);
    if (!IsMenuOpen() || InfoPanelTyping()) {
      const bool relayRoom = relay_is_in_room();
      InfoPanelShowAt(layout.anchor.y + 0.4 * kRim + kPortraitScale * (kRim + (relayRoom ? 20 : 10)));
    }
    // By touch the touch controls show it, beside their own buttons.
    if (GameOptions().inputMethod != InputMethod::Touch) DrawSharedChestButton();
  }
  DrawCoins(player, layout, bar);
  DrawSpeedRunClock();
  if (showToolbar) DrawHudToolbar(player, toolbarAlpha);
  DrawReset();
}

void DrawSpeedRunClock() {
  if (!IsSingleIsland() && !IsSpeedRun()) return;
  const std::string clock = SecondsToClock(TheGame().speedTime / 60);
  SetFont(GetMainFont());
  SetHAlign(HAlign::Right);
  SetVAlign(VAlign::Top);
  SetColor(colors::kWhite);
  SetAlpha(1);
  // Its foot stands just above the bottom edge.
  DrawTextTransformed(GuiWidth() - 48, GuiHeight() - TextHeight(clock) * 2 - 4, clock, 2, 2, 0);
  DrawReset();
}

namespace {

void DrawFoodPreview(const objPlayer& player, Vec2 e) {
  const int bagSize = std::clamp(player.inventorySize, 0, kInventorySlots);
  const ItemRecord* record = GameItem(FoodPreviewItem(
      std::span<const InventorySlot>(player.items.inventory.data(), static_cast<std::size_t>(bagSize))));
  if (!record) return;
  const double food = record->energy * (HasSkill(Skill::Gluttony) ? 1.2 : 1);
  const double width = FoodPreviewWidth(player.energy, player.eat, player.energyMax, food);
  if (width <= 0) return;
  // A slow pulse between 0.35 and 0.65, once a second.
  const double pulse = 0.5 + 0.15 * std::sin(static_cast<double>(Clock().Frames()) * 2 * kPi / 60);
  DrawSpriteStretched(sprProfileBarNew, 3, e.x, e.y, width, kHudBarHeight, colors::kWhite, pulse);
}

}  // namespace

void DrawStatusPanel(const objPlayer& player, const HudLayout& layout) {
  // The portrait: a grey rim, the experience band in orange, then the face with the player in it.
  DrawPortrait(player, layout);

  // Health: the fill over its trough, the heart, and the numbers at the right end.
  const Vec2 h = layout.health;
  DrawBarBack(h.x - 15, h.y, kHudHealthLength + 17);
  DrawSpriteStretched(sprProfileBarNew, 0, h.x, h.y, HealthFillWidth(player.hp, player.hpMax), kHudBarHeight);
  // The heart icon, popping when a heart is lost or won, over the flash of that heart's part of the bar.
  DrawHeartPops(h.x, h.y, kHudHealthLength, kHudBarHeight, player.hpMax, h.x - 12, h.y + 10);
  SetColor(colors::kWhite);
  DrawNumber(h.x + 150, h.y + 11,
             std::to_string(static_cast<int>(std::floor(player.hp))) + "/" +
                 std::to_string(static_cast<int>(std::floor(player.hpMax))),
             0.5);

  // Energy: the trail of a loss, the refill target, then the energy itself on top.
  const Vec2 e = layout.energy;
  DrawBarBack(e.x - 15, e.y, kHudEnergyLength + 15);
  // What the food picked in the bag would bring, under the fills.
  DrawFoodPreview(player, e);
  DrawSpriteStretched(sprProfileBarNew, 1, e.x, e.y, EnergyFillWidth(player.energyDmg, player.energyMax),
                      kHudBarHeight);
  DrawSpriteStretched(sprProfileBarNew, 2, e.x, e.y, EnergyFillWidth(player.eat, player.energyMax),
                      kHudBarHeight);
  DrawSpriteStretched(sprProfileBarNew, 3, e.x, e.y, EnergyFillWidth(player.energy, player.energyMax),
                      kHudBarHeight);
  DrawSpriteExt(sprProfileBarIcon, 1, e.x - 12, e.y + 10, 2, 2, 0, colors::kWhite, 1);
  DrawBuffRow(player, e.x + 16, e.y + 28);

  // The code of the relay room under the portrait and its level, which the partner types to join.
  const objNetManager* manager = NetManager();
  if (manager && manager->currentRoomServerId && relay_is_in_room()) {
    SetFont(GetMainFont());
    SetHAlign(HAlign::Left);
    SetVAlign(VAlign::Top);
    DrawTextOutline(layout.anchor.x - kRim + 2, layout.levelBadge.y + 22,
                    Localize("uiNetRoomCode") + manager->getCurrRoomID(), colors::kWhite, 1, 1, 1, 0);
    DrawReset();
  }
  DrawReset();
}

void DrawCoins(const objPlayer& player, const HudLayout& layout, const objMobileGameOptionBtnContrl* bar) {
  // Coins at the top right, the count ending at the safe edge; with the button bar they ride left of its
  // build button and go whenever its buttons do.
  Vec2 coinsAt = layout.coinsRight;
  bool showCoins = true;
  if (bar) {
    showCoins = isCanMobileGameOptionMenuDraw();
    coinsAt = {bar->coinNumPosX - 30, bar->coinNumPosY + 5 * TheGame().uiScale};
  }
  if (showCoins) {
    const std::string coins = NumDisplay(std::floor(player.coins));
    SetFont(Fonts().font);
    const double coinText = TextWidth(coins) * 0.6;
    SetColor(colors::kWhite);
    SetHAlign(HAlign::Right);
    DrawNumber(coinsAt.x, coinsAt.y, coins, 0.6);
    DrawSpriteExt(sprCoin, 0, coinsAt.x - coinText - 24, coinsAt.y, 2, 2, 0, colors::kWhite, 1);
  }
  DrawReset();
}
