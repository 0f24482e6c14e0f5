#include "world/hud.h"

#include <gtest/gtest.h>

#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "input/logical_input.h"
#include "inventory/inventory_fixture.h"
#include "inventory/stores/market_screen.h"
#include "inventory/stores/storage_screen.h"
#include "menus/objMobileGameOptionBtnContrl.h"
#include "ui/ui_input.h"

namespace {

// The toolbar stays on screen, centred on the bottom edge, in lines of seven, at both window shapes.
TEST(HudLayoutTest, ToolbarCellsStayOnScreenAndCentred) {
  struct Case {
    double width;
    double height;
    int entries;
    int columns;
    int rows;
  };
  for (const Case c : {Case{1280, 720, 1, 1, 1}, Case{1280, 720, 7, 7, 1}, Case{1280, 720, 8, 7, 2},
                       Case{1280, 720, 14, 7, 2}, Case{1600, 720, 5, 5, 1}, Case{1600, 720, 14, 7, 2}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " with " << c.entries);
    const HudLayout layout = LayoutHud(c.width, c.height, c.entries);
    ASSERT_EQ(static_cast<int>(layout.toolbarCells.size()), c.entries);
    EXPECT_EQ(layout.toolbarColumns, c.columns);
    const HudRect plate = layout.toolbarPlate;
    EXPECT_DOUBLE_EQ(plate.x2 - plate.x1, c.columns * kHudToolbarCell);
    EXPECT_DOUBLE_EQ(plate.y2 - plate.y1, c.rows * kHudToolbarCell);
    EXPECT_NEAR((plate.x1 + plate.x2) / 2, c.width / 2, 0.5);
    EXPECT_GT(plate.y1, 0);
    EXPECT_LT(plate.y2, c.height);
    for (const HudRect& cell : layout.toolbarCells) {
      EXPECT_GE(cell.x1, plate.x1);
      EXPECT_LE(cell.x2, plate.x2);
      EXPECT_GE(cell.y1, plate.y1);
      EXPECT_LE(cell.y2, plate.y2);
    }
    // Entry 7 opens the second line under entry 0.
    if (c.entries > 7) {
      EXPECT_DOUBLE_EQ(layout.toolbarCells[7].x1, layout.toolbarCells[0].x1);
      EXPECT_DOUBLE_EQ(layout.toolbarCells[7].y1, layout.toolbarCells[0].y1 + kHudToolbarCell);
    }
  }
}

TEST(HudLayoutTest, EmptyToolbarHasNoCells) {
  const HudLayout layout = LayoutHud(1280, 720, 0);
  EXPECT_TRUE(layout.toolbarCells.empty());
  EXPECT_EQ(layout.toolbarColumns, 0);
}

// The status panel keeps to the top left, clear of the toolbar and of the coins at the top right, and
// moves in by the safe inset.
TEST(HudLayoutTest, PanelAndCoinsDoNotMeetAtEitherWidth) {
  for (const double width : {1280.0, 1600.0}) {
    const HudLayout layout = LayoutHud(width, 720, 14);
    const double panelRight = layout.energy.x + kHudEnergyLength;
    EXPECT_GT(layout.portrait.x - layout.rimRadius, 0);
    EXPECT_GT(layout.portrait.y - layout.rimRadius, 0);
    EXPECT_GT(layout.health.y, 0);
    EXPECT_LT(panelRight, width / 2);
    EXPECT_LT(layout.coinsRight.x, width);
    EXPECT_GT(layout.coinsRight.x, width / 2);
    EXPECT_LT(layout.energy.y + kHudBarHeight, layout.toolbarPlate.y1);
  }
  const HudLayout inset = LayoutHud(1600, 720, 3, 40, 30);
  const HudLayout plain = LayoutHud(1600, 720, 3);
  EXPECT_DOUBLE_EQ(inset.portrait.x, plain.portrait.x + 40);
  EXPECT_DOUBLE_EQ(inset.health.x, plain.health.x + 40);
  EXPECT_DOUBLE_EQ(inset.coinsRight.x, plain.coinsRight.x - 30);
  EXPECT_DOUBLE_EQ(inset.toolbarPlate.x1, plain.toolbarPlate.x1);
}

// On iOS the plate stands clear of the bar that the system draws along the bottom edge.
TEST(HudLayoutTest, OnIosTheToolbarStandsHigher) {
  const GamePlatform before = GameInput().platform;
  const HudRect plain = LayoutHud(1280, 720, 9).toolbarPlate;
  GameInput().platform = GamePlatform::Ios;
  const HudRect ios = LayoutHud(1280, 720, 9).toolbarPlate;
  GameInput().platform = before;
  EXPECT_DOUBLE_EQ(plain.y2, 714);
  EXPECT_DOUBLE_EQ(ios.y2, 690);
  EXPECT_DOUBLE_EQ(ios.y2 - ios.y1, plain.y2 - plain.y1);
}

TEST(HudBarsTest, FillWidths) {
  EXPECT_NEAR(HealthFillWidth(0, 10), 2, 1e-3);
  EXPECT_NEAR(HealthFillWidth(10, 10), 182, 1e-9);
  EXPECT_NEAR(HealthFillWidth(5, 10), 92, 1e-3);
  // Overhealed or negative health stays within the bar.
  EXPECT_NEAR(HealthFillWidth(14, 10), 182, 1e-9);
  EXPECT_NEAR(HealthFillWidth(-3, 10), 2, 1e-9);
  EXPECT_DOUBLE_EQ(EnergyFillWidth(72, 72), kHudEnergyLength);
  EXPECT_DOUBLE_EQ(EnergyFillWidth(36, 72), kHudEnergyLength / 2);
  // No refill pending (-1) and an overfull refill.
  EXPECT_DOUBLE_EQ(EnergyFillWidth(-1, 72), 0);
  EXPECT_DOUBLE_EQ(EnergyFillWidth(100, 72), kHudEnergyLength);
  EXPECT_DOUBLE_EQ(EnergyFillWidth(10, 0), 0);
}

TEST(HudBarsTest, TheFoodPreviewRunsToWhereTheMealWouldFillTheBar) {
  struct Case {
    double energy, eat, max, food, width;
    const char* what;
  };
  const Case cases[] = {
      {20, 0, 72, 16, (36 - 3) / 72.0 * kHudEnergyLength, "from the current energy"},
      {20, 50, 72, 16, (66 - 3) / 72.0 * kHudEnergyLength, "from a pending refill"},
      {60, 0, 72, 40, (72 - 3) / 72.0 * kHudEnergyLength, "an overfilling meal stops at the maximum"},
      {0, 0, 72, 3, 0, "a target of 3 or less shows nothing"},
      {10, 0, 72, 0, 0, "a food without energy shows nothing"},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(FoodPreviewWidth(c.energy, c.eat, c.max, c.food), c.width, 1e-9) << c.what;
}

TEST(HudBarsTest, LevelNumberShrinksAtTwoDigits) {
  EXPECT_GT(LevelNumberScale(9), LevelNumberScale(10));
  EXPECT_DOUBLE_EQ(LevelNumberScale(10), LevelNumberScale(65));
}

TEST(HudToolbarTest, SelectedCellFallsBackToTheFirstEntry) {
  EXPECT_EQ(HudSelectedCell(3, 5), 3);
  EXPECT_EQ(HudSelectedCell(4, 5), 4);
  EXPECT_EQ(HudSelectedCell(5, 5), 0);
  EXPECT_EQ(HudSelectedCell(-1, 5), 0);
  EXPECT_EQ(HudSelectedCell(0, 0), -1);
}

class HudCountTest : public InventoryTest {};

// Materials show what is held, vaults included; a count run out shows red; worn gear shows none.
TEST_F(HudCountTest, CountsUnderToolbarEntries) {
  Fill({{ToId(Item::Stone), 12}, {ToId(Item::Bomb), 1}});
  AddVault({{ToId(Item::Stone), 1500}});
  const ToolbarCount stone = ToolbarCountFor(ToId(Item::Stone), false);
  EXPECT_EQ(stone.text, "x1512");
  EXPECT_FALSE(stone.empty);
  const ToolbarCount bottle = ToolbarCountFor(ToId(Item::Bottle), false);
  EXPECT_EQ(bottle.text, "x0");
  EXPECT_TRUE(bottle.empty);
  EXPECT_EQ(ToolbarCountFor(ToId(Item::BasicPickaxe), false).text, "");
  EXPECT_EQ(ToolbarCountFor(kNoItem, false).text, "");
}

// A bow shows the arrows left, red when there are none, and nothing once a quiver makes them endless.
TEST_F(HudCountTest, BowShowsItsArrows) {
  ItemRecord& bow = Define(Item::SlimeBow);
  bow.type = ItemType::Gear;
  bow.gearCategory = ToId(Gear::Bow);
  Define(Item::Arrow);
  EXPECT_EQ(ToolbarCountFor(ToId(Item::SlimeBow), false).text, "x0");
  EXPECT_TRUE(ToolbarCountFor(ToId(Item::SlimeBow), false).empty);
  Fill({{ToId(Item::Arrow), 40}});
  EXPECT_EQ(ToolbarCountFor(ToId(Item::SlimeBow), false).text, "x40");
  EXPECT_EQ(ToolbarCountFor(ToId(Item::SlimeBow), true).text, "");
}

// Beside a store's screen the preview shows the bag slot picked there, or the store slot's item; the
// vault's screen is read before the market's, and the gap between the two halves shows nothing.
TEST_F(HudCountTest, TheFoodPreviewReadsTheStoresScreens) {
  StartNullRenderer(1280, 720);
  Fill({{ToId(Item::Berry), 2}, {ToId(Item::Pizza), 1}});
  const int bag = held().inventorySize;
  const std::span<const InventorySlot> usable(held().inventory.data(), static_cast<std::size_t>(bag));
  EXPECT_EQ(FoodPreviewItem(usable), kNoItem) << "no screen is open";
  auto& market = Place<objMarketInventory>(0, 0);
  market.grid.slotSelected = 1;
  EXPECT_EQ(FoodPreviewItem(usable), ToId(Item::Pizza));
  market.grid.slotSelected = bag + 3;
  market.selectedItemForEnergyHoveringThing = ToId(Item::BottledMilk);
  EXPECT_EQ(FoodPreviewItem(usable), ToId(Item::BottledMilk));
  market.grid.slotSelected = bag;
  EXPECT_EQ(FoodPreviewItem(usable), kNoItem);
  auto& vault = Place<objStorageInventory>(0, 0);
  vault.grid.slotSelected = 0;
  EXPECT_EQ(FoodPreviewItem(usable), ToId(Item::Berry));
}

// A press on the portrait opens the attribute panel through the bar in its next step; not beside the
// portrait, not while a menu is open, and without a bar nothing happens.
TEST_F(HudCountTest, APressOnThePortraitOpensTheAttributes) {
  StartNullRenderer(1280, 720);
  SetGuiSize(1280, 720);
  const HudLayout layout = LayoutHud(1280, 720, 0);
  UiInput& input = TheUiInput();
  input.pointerPressed = true;
  input.pointer = layout.portrait + Vec2{layout.ringRadius - 2, 0};
  HudPortraitTap(layout);
  auto& bar = Place<objMobileGameOptionBtnContrl>(0, 0);
  bar.SetAlarm(0, -1);
  input.pointer = layout.portrait + Vec2{layout.ringRadius + 4, 0};
  HudPortraitTap(layout);
  EXPECT_EQ(bar.Alarm(0), -1) << "beside the portrait";
  input.pointer = layout.portrait + Vec2{layout.ringRadius - 2, 0};
  input.pointerPressed = false;
  HudPortraitTap(layout);
  EXPECT_EQ(bar.Alarm(0), -1) << "held, not pressed";
  input.pointerPressed = true;
  HudPortraitTap(layout);
  EXPECT_EQ(bar.Alarm(0), 1);
  bar.SetAlarm(0, -1);
  Place<objStorageInventory>(0, 0);
  HudPortraitTap(layout);
  EXPECT_EQ(bar.Alarm(0), -1) << "a menu is open";
  input = UiInput{};
}

}  // namespace
