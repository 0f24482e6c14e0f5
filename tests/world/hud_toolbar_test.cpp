/*
 * Tests the toolbar at two levels: the layout arithmetic alone, then whole steps of the game in
 * which the mouse is moved and pressed over it. The stepped tests compute a cell's rectangle with
 * LayoutHud, aim at its middle, and read the outcome from the player's toolSelected and from
 * TheHudToolbar. That toolbar state is shared and outlives a test, so it is reset both before and
 * after use.
 */
#include <gtest/gtest.h>

#include "inventory/item_pop_up.h"
#include "menus/menu_fixture.h"
#include "world/hud.h"
#include "world/world_control.h"

namespace {

TEST(HudToolbarFold, AFoldedToolbarShowsOnlyTheHeldLineOnOneRow) {
  HudLayout layout = LayoutHud(1280, 720, 14);
  const HudRect open = layout.toolbarPlate;
  // A line holds seven entries. Entry 9 of 14 stands in the second line, indexes 7 to 13, so cells
  // 0 to 6 are left without width.
  FoldToolbar(layout, 9);
  EXPECT_DOUBLE_EQ(layout.toolbarPlate.y2 - layout.toolbarPlate.y1, kHudToolbarCell);
  EXPECT_DOUBLE_EQ(layout.toolbarPlate.y2, open.y2) << "it keeps its foot";
  for (int i = 0; i < 14; ++i) {
    const HudRect& cell = layout.toolbarCells[i];
    EXPECT_EQ(cell.x2 - cell.x1 > 0, i >= 7) << i;
    if (i >= 7) {
      EXPECT_DOUBLE_EQ(cell.y1, layout.toolbarPlate.y1) << i;
    }
  }
}

TEST_F(MenuTest, AClickOnAToolbarEntryHoldsItAndTheFolderFolds) {
  player->toolbar = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  player->toolSelected = 0;
  TheHudToolbar() = {};
  HudLayout layout = LayoutHud(GuiWidth(), GuiHeight(), 9);
  const HudRect cell = layout.toolbarCells[8];
  // The move gets a step of its own, so the hover is already known when the press arrives.
  Step({InputEvent::MouseMove((cell.x1 + cell.x2) / 2, (cell.y1 + cell.y2) / 2)});
  EXPECT_TRUE(TheHudToolbar().hoverActive);
  Step({InputEvent::MouseButton(mouse::kLeft, true)});
  Step({InputEvent::MouseButton(mouse::kLeft, false)});
  EXPECT_EQ(player->toolSelected, 8);

  const HudRect folder = ToolbarFolderButton(layout);
  Step({InputEvent::MouseMove((folder.x1 + folder.x2) / 2, (folder.y1 + folder.y2) / 2)});
  Step({InputEvent::MouseButton(mouse::kLeft, true)});
  Step({InputEvent::MouseButton(mouse::kLeft, false)});
  EXPECT_TRUE(TheHudToolbar().folded);
  EXPECT_DOUBLE_EQ(TheHudToolbar().plate.y2 - TheHudToolbar().plate.y1, kHudToolbarCell);
  TheHudToolbar() = {};
}

// While an item pop-up holds the screen the toolbar is hidden and takes no clicks, but its box still
// keeps the player from swinging.
TEST_F(MenuTest, AToolbarHiddenByAnItemPopUpTakesNoClicks) {
  player->toolbar = {0, 1, 2};
  player->toolSelected = 0;
  TheHudToolbar() = {};
  const HudRect cell = LayoutHud(GuiWidth(), GuiHeight(), 3).toolbarCells[2];
  const auto clickEntry = [&] {
    Step({InputEvent::MouseMove((cell.x1 + cell.x2) / 2, (cell.y1 + cell.y2) / 2)});
    Step({InputEvent::MouseButton(mouse::kLeft, true)});
    Step({InputEvent::MouseButton(mouse::kLeft, false)});
  };
  const Ref<objItemGet> shown = Create<objItemGet>(0, 0);
  clickEntry();
  EXPECT_EQ(player->toolSelected, 0);
  // Hover is still reported although the click selected nothing, so hovering and taking clicks
  // must stay separate conditions.
  EXPECT_TRUE(TheHudToolbar().hoverActive);
  if (objItemGet* popUp = shown.Get()) DestroyInstance(*popUp, false);
  // The cutscene flag is cleared by hand as well, so that nothing but the pop-up's absence decides
  // the second click.
  if (WorldControl* control = TheWorldControl()) control->cutscene = false;
  clickEntry();
  EXPECT_EQ(player->toolSelected, 2) << "it takes clicks again once the pop-up is gone";
  TheHudToolbar() = {};
}

}  // namespace
