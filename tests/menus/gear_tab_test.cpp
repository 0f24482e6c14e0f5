/*
 * Tests the gear tab and the character screen's gear panels, from the plain layout functions up to
 * a running menu. Layout cases call the grid and neighbour functions directly, while the fixture
 * cases fill a content registry, give the player a wallet and drive input through touch, pad or
 * mouse. Drawing a panel writes the selection and the use request through pointers in a context,
 * and the menu consumes such a request in its next step. The registry must therefore be published
 * before a menu or panel looks up an item.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content/content_registry.h"
#include "content/item.h"
#include "content/item_ids.h"
#include "content/item_table.h"
#include "core/localization.h"
#include "engine/base/format.h"
#include "inventory/toolbar.h"
#include "menu_fixture.h"
#include "menus/gear_panels.h"

namespace {

TEST(GearPanels, EveryCategoryHasOneCellAndTheStepsFollowThePanels) {
  std::set<Gear> seen;
  // Buttons 0 and 1 carry no gear category, so the count starts at 2. Buttons 2 to 42 give 41
  // distinct categories, which is why 43 is already out of range.
  for (int b = 2; b < kGearButtons; ++b) seen.insert(*GearOfButton(b));
  EXPECT_EQ(seen.size(), 41u);
  EXPECT_FALSE(GearOfButton(0) || GearOfButton(1) || GearOfButton(43));

  struct Case {
    int from;
    GearStep step;
    int to;
  };
  // Steps need not be reversible: Left from 0 reaches 42, yet Right from 42 goes to 17. The pair
  // 32 and 13 does lead both ways.
  const Case cases[] = {
      {0, GearStep::Left, 42},   {42, GearStep::Right, 17}, {1, GearStep::Down, 8},
      {12, GearStep::Right, 2},  {32, GearStep::Right, 13}, {13, GearStep::Left, 32},
      {27, GearStep::Right, 38}, {17, GearStep::Down, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GearNeighbour(c.from, c.step), c.to) << c.from;

  // Every cell of every panel stands once, and the grids walk column by column.
  std::set<int> buttons;
  for (int line = 0; line < 4; ++line) {
    for (const GearCell& cell : GearLineCells(line, 0, 0)) buttons.insert(cell.button);
  }
  EXPECT_EQ(buttons.size(), 41u);
  const std::vector<GearCell> seals = GearLineCells(3, 0, 0);
  ASSERT_EQ(seals.size(), 9u);
  EXPECT_EQ(seals[1].button, 22) << "SealTwo stands under SealOne";
  EXPECT_TRUE(GearLineCells(4, 0, 0).empty());
}

// Adds item and gear content to the menu fixture. The registry is a member of the fixture, so the
// global content pointer is valid only while the test object lives.
class GearTabTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    BuildItems(registry);
    BuildGearCategories(registry);
    SetGameContent(&registry);
    // The wallet is put on by hand, which makes it one of the three owned cells that the tests
    // below count on.
    player->gearCurrent[ToId(Gear::Wallet)] = ToId(Item::BasicWallet);
  }
  void TearDown() override {
    // The global pointer is cleared before the registry it refers to is destroyed along with the
    // fixture.
    SetGameContent(nullptr);
    MenuTest::TearDown();
  }
  ContentRegistry registry;
};

TEST_F(GearTabTest, ANewCharacterHoldsTierOneOfPickaxeBackpackAndWalletAndNothingElse) {
  GearButtons buttons;
  CaptureGearButtons(buttons, player);
  int owned = 0;
  for (int b = 2; b < kGearButtons; ++b) owned += buttons[b].item != kNoGear;
  EXPECT_EQ(owned, 3);
  EXPECT_EQ(GearTier(registry, ToId(Item::BasicPickaxe), Gear::Pickaxe), 1);
  EXPECT_EQ(GearTier(registry, ToId(Item::BasicBackpack), Gear::Backpack), 1);
  EXPECT_EQ(GearTier(registry, ToId(Item::BasicWallet), Gear::Wallet), 1);
  // An item asked about under a category it does not belong to has tier 0, so 0 means "not in this
  // category" and real tiers start at 1.
  EXPECT_EQ(GearTier(registry, ToId(Item::BasicWallet), Gear::Pickaxe), 0);
}

TEST_F(GearTabTest, InspectionTextsByButton) {
  player->wrath = 2;
  const std::string pickaxe = GearInspectText(registry, 2, ToId(Item::BasicPickaxe), player, true);
  const ItemRecord& record = *ItemGet(registry, ToId(Item::BasicPickaxe));
  EXPECT_NE(pickaxe.find(Format("{} {}", record.damage * 2, Localize("uiAttackDamage"))), std::string::npos)
      << pickaxe;
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // that the text begins with the item's name.
  EXPECT_EQ(pickaxe.rfind(record.name, 0), 0u);
  // An accessory has no attack line: its name, a blank line and its description.
  const ItemRecord& wallet = *ItemGet(registry, ToId(Item::BasicWallet));
  EXPECT_EQ(GearInspectText(registry, 14, ToId(Item::BasicWallet), player, true),
            wallet.name + "\n\n" + wallet.description);
}

TEST_F(GearTabTest, WithTouchTheFirstTapSelectsAndTheSecondInspectsThenCloses) {
  GameOptions().inputMethod = InputMethod::Touch;
  objPlayerMenu& menu = *Create<objPlayerMenu>(0, 0, 0);
  menu.SelectTab(objPlayerMenu::kGear, true);
  Step();
  int selected = 0;
  bool use = false;
  // The selection and the use request point at locals of this test, not at the menu's own fields.
  // What the draw calls write can be checked in isolation, and it has to be handed to the menu by
  // hand further down.
  GearPanelContext context{.buttons = &menu.gearButton,
                           .slotSelected = &selected,
                           .useInput = &use,
                           .player = player,
                           .registry = &registry,
                           .keyboardMouse = false};
  std::vector<GearLabel> labels;
  const Vec2 wallet = GearLineCells(1, 0, 0)[3].centre;
  ASSERT_EQ(GearLineCells(1, 0, 0)[3].button, 14);
  context.pointer = wallet;
  context.pressed = true;
  DrawGearLine(context, 1, 0, 0, labels);
  EXPECT_EQ(selected, 14);
  EXPECT_FALSE(use);
  // The context is unchanged, so the same press now hits a cell that is already selected. That
  // difference alone turns the tap into a use request.
  DrawGearLine(context, 1, 0, 0, labels);
  EXPECT_TRUE(use);

  // The menu takes the use in its next step and toggles the view.
  menu.slotSelected = 14;
  menu.useInput = true;
  Step();
  EXPECT_EQ(menu.gearInspect, ToId(Item::BasicWallet));
  menu.useInput = true;
  Step();
  EXPECT_EQ(menu.gearInspect, kNoGear);

  // A locked cell can be selected but its use does nothing.
  menu.slotSelected = 20;
  menu.useInput = true;
  Step();
  EXPECT_EQ(menu.gearInspect, kNoGear);
}

TEST_F(GearTabTest, AHeldPadDirectionStepsOnceEveryTenFramesAndNotWhileInspecting) {
  GameOptions().inputMethod = InputMethod::Gamepad1;
  Step({InputEvent::PadConnected(0, "pad")});
  objPlayerMenu& menu = *Create<objPlayerMenu>(0, 0, 0);
  menu.SelectTab(objPlayerMenu::kGear, true);
  Step();
  ASSERT_EQ(menu.slotSelected, 0);
  Step({InputEvent::PadButton(0, pad::kPadRight, true)});
  EXPECT_EQ(menu.slotSelected, 1);
  // The press itself moved the selection from 0 to 1. Nine more held frames change nothing, and
  // the tenth makes the next step, to 2.
  for (int i = 0; i < 9; ++i) Step();
  EXPECT_EQ(menu.slotSelected, 1);
  Step();
  EXPECT_EQ(menu.slotSelected, 2) << "Right from Feats reaches the pickaxe";
  Step({InputEvent::PadButton(0, pad::kPadRight, false)});

  // Interact on the pickaxe inspects it; the directions then do nothing.
  Step({InputEvent::PadButton(0, pad::kFace1, true)});
  Step({InputEvent::PadButton(0, pad::kFace1, false)});
  ASSERT_EQ(menu.gearInspect, ToId(Item::BasicPickaxe));
  Step({InputEvent::PadButton(0, pad::kPadRight, true)});
  // Twelve frames are longer than the ten-frame repeat, so both the first press and a repeat would
  // have shown up as a changed slot.
  for (int i = 0; i < 12; ++i) Step();
  EXPECT_EQ(menu.slotSelected, 2);
}

TEST_F(GearTabTest, OnARailVehicleAClickOnTheDisabledSkillsBoxDoesNothing) {
  GameOptions().inputMethod = InputMethod::KeyboardMouse;
  objPlayerMenu& menu = *Create<objPlayerMenu>(0, 0, 0);
  menu.SelectTab(objPlayerMenu::kGear, true);
  // The menu needs these frames to come to rest, because the box position below is computed from
  // the tab's current icon scale.
  for (int i = 0; i < 70; ++i) Step();
  // The Skills box at rest: left of the centre, 70 to 5 pixels above its bar.
  const double s = menu.tab[objPlayerMenu::kGear].iconScale / 2;
  // The bar's line is at 210 * s. Going 40 pixels up falls inside the box's range of 5 to 70
  // pixels above it.
  TheUiInput().pointer = {GuiWidth() / 2.0 - 100, 210 * s - 40};
  TheUiInput().pointerPressed = true;
  menu.OnGui();
  EXPECT_TRUE(menu.useInput);
  // The flag stays set until something clears it, so without this reset the second check would see
  // the first click's result.
  menu.useInput = false;

  // The test uses a land marker as the vehicle. Pointer and press keep their values from above, so
  // being on a vehicle is the one difference between the two OnGui calls.
  Ref<objPurchaseLand> cart = Create<objPurchaseLand>(0, 0, 0);
  player->onMinecart = Ref<Instance>(*cart);
  menu.OnGui();
  EXPECT_FALSE(menu.useInput);
}

}  // namespace

namespace {

// The character screen's panels: their grids, their right edges and the tap lock.
TEST(GearLineNew, PanelsKeepTheirGridsAndReturnTheirRightEdges) {
  struct Case {
    int line;
    std::size_t cells;
    int firstButton;
    double firstX;
    double right;
  };
  const Case cases[] = {
      {0, 11, 2, -180, 255}, {1, 6, 13, -60, 135}, {2, 9, 19, -180, 135}, {3, 15, 28, -218, 291}};
  for (const Case& c : cases) {
    const std::vector<GearCell> cells = GearLineNewCells(c.line, 0, 0, 120);
    ASSERT_EQ(cells.size(), c.cells) << c.line;
    EXPECT_EQ(cells[0].button, c.firstButton) << c.line;
    EXPECT_DOUBLE_EQ(cells[0].centre.x, c.firstX) << c.line;
    EXPECT_DOUBLE_EQ(cells[0].centre.y, 60) << c.line;
    EXPECT_DOUBLE_EQ(GearLineNewRight(c.line, 0, 120), c.right) << c.line;
  }
  // Tools run down their columns; the bottom of the fourth column stays empty.
  const std::vector<GearCell> tools = GearLineNewCells(0, 0, 0, 120);
  // The columns hold buttons 2 to 4, 5 to 7, 8 to 10 and then 11 and 12. Rows are 120 apart from a
  // first centre at 60, so button 12 in the second row is at 60 + 120 = 180.
  EXPECT_EQ(tools[1].button, 3);
  EXPECT_EQ(tools[3].button, 5);
  EXPECT_EQ(tools.back().button, 12);
  EXPECT_DOUBLE_EQ(tools.back().centre.y, 180);
  EXPECT_TRUE(GearLineNewCells(4, 0, 0, 120).empty());
  EXPECT_DOUBLE_EQ(GearLineNewRight(-1, 0, 120), 0);
}

TEST_F(GearTabTest, ACharacterScreenTapSelectsOnceAndLocksFurtherTaps) {
  int selected = -1;
  bool once = false;
  // A negative countdown means that no lock is running; an accepted tap sets it to 10.
  double touchCD = -1;
  GearLineNewContext context{.slotSelected = &selected,
                             .slotTouchOnce = &once,
                             .touchCD = &touchCD,
                             .player = player,
                             .registry = &registry};
  std::vector<GearLabel> labels;
  // The wallet, an owned cell, names itself at all times.
  const std::vector<GearCell> accessories = GearLineNewCells(1, 400, 100, 120);
  // Accessories are numbered across the rows but listed down the columns, so the second cell is
  // button 15 and not 14.
  ASSERT_EQ(accessories[1].button, 15);
  context.pointer = accessories[3].centre;
  context.pressed = true;
  // The right edge moves with the panel's x: 135 for a panel at 0, as in the table above, plus 400
  // gives 535.
  EXPECT_DOUBLE_EQ(DrawGearLineNew(context, 1, 400, 100, 120, labels), 535);
  EXPECT_EQ(selected, accessories[3].button);
  EXPECT_TRUE(once);
  EXPECT_DOUBLE_EQ(touchCD, 10);
  const std::string wallet = ItemGet(registry, ToId(Item::BasicWallet))->name;
  EXPECT_TRUE(std::ranges::any_of(labels, [&](const GearLabel& label) { return label.text == wallet; }));

  // While the lock runs, or while the panel slides, a tap on another cell does nothing.
  context.pointer = accessories[0].centre;
  // Clearing the tap flag leaves the countdown of 10 as the remaining lock. The next case does the
  // reverse, ending the countdown and letting the sliding panel refuse the tap.
  once = false;
  DrawGearLineNew(context, 1, 400, 100, 120, labels);
  EXPECT_EQ(selected, accessories[3].button);
  touchCD = -1;
  context.sliding = true;
  DrawGearLineNew(context, 1, 400, 100, 120, labels);
  EXPECT_FALSE(once);
  // A locked cell still takes the tap.
  context.sliding = false;
  DrawGearLineNew(context, 1, 400, 100, 120, labels);
  EXPECT_EQ(selected, accessories[0].button);
  EXPECT_TRUE(once);
  // Outside the panels, nothing is drawn and nothing taken.
  EXPECT_DOUBLE_EQ(DrawGearLineNew(context, 5, 400, 100, 120, labels), 0);
}

}  // namespace

// Not a tab of the menu, but the same player and items: a room's start builds the toolbar again even
// while it is locked.
TEST_F(GearTabTest, ARoomsStartBuildsThePlayersToolbarAgainWhileItIsLocked) {
  // This fixture does not set up the toolbar's flags itself, and without them the bomb would not
  // qualify for the toolbar.
  ToolbarInit();
  constexpr int kBomb = ToId(Item::Bomb);
  // The bombs are written straight into the slot, so no item-gain code runs and the room start is
  // what has to bring them onto the toolbar.
  player->items.inventory[0] = {kBomb, 2};
  player->items.toolbarLocked = true;
  player->OnRoomStart();
  EXPECT_NE(std::find(player->toolbar.begin(), player->toolbar.end(), kBomb), player->toolbar.end());
}
