/*
 * Works the inventory menu with simulated pointer frames or manager events, then checks the bag,
 * the toolbar, the vaults and the menu's own state. Open creates the menu and runs it for a while
 * with the pointer outside the GUI, so that its nodes have their places before a test aims at
 * them. Click spreads hover, press and release over separate frames. Tests run idle frames between
 * steps to let the menu settle, and the pad tests fire the menu's events directly instead of
 * pointing.
 */
#include <gtest/gtest.h>

#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "inventory/inventory.h"
#include "inventory/uiInventory.h"
#include "inventory_fixture.h"
#include "menus/objPlayerMenu.h"
#include "player/skills.h"
#include "ui/ui_input.h"

namespace {

// The inventory menu over the test player's bag, on a 1280 x 720 GUI that draws nothing. Frames take the
// pointer's place and button.
class InventoryMenuTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    StartNullRenderer(1280, 720);
    SetGuiSize(1280, 720);
    TheUiInput() = {};
    SkillsNewGame();
    Define(Item::Berry).type = ItemType::Consumable;
    ItemEdit(content, ToId(Item::Berry))->energy = 5;
    ItemEdit(content, ToId(Item::Ruby))->value = 50;
    // The base SetUp assigned scripts before the berry became a consumable, so they are assigned
    // once more.
    AssignUseScripts(content);
  }
  void TearDown() override {
    // The pointer state and the skills are global, so they are reset here as well as in SetUp and
    // do not reach the next test.
    TheUiInput() = {};
    SkillsNewGame();
    InventoryTest::TearDown();
  }
  uiInventory& Open() {
    uiInventory& menu = *Create<uiInventory>(0, 0, -1);
    Pointer(-50, -50, false, 15);
    return menu;
  }
  // Runs `frames` frames with the pointer at (x, y); a press starts in the first of them.
  void Pointer(double x, double y, bool held, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      UiInput input;
      input.pointer = {x, y};
      input.pointerHeld = held;
      // Press and release are changes against the frame before, and wasHeld_ carries that over
      // from one call to the next. Holding for 30 frames gives one press in the first of them; the
      // next call without the button gives one release.
      input.pointerPressed = held && !wasHeld_;
      input.pointerReleased = !held && wasHeld_;
      wasHeld_ = held;
      TheUiInput() = input;
      world().RunFrame();
    }
  }
  // The pointer comes over the control first, as a mouse does.
  void Click(Vec2 at) {
    Pointer(at.x, at.y, false);
    Pointer(at.x, at.y, true);
    Pointer(at.x, at.y, false, 2);
  }
  // Slots run eight to a row. Slot 9 is column 1 of row 1, so its centre lies one and a half cells
  // right of the grid's corner and as far down. The horizontal scale serves both axes, as cells
  // are taken to be square.
  Vec2 CellCentre(const uiInventory& menu, int slot) const {
    const uiNode& grid = *menu.itemGrid;
    const double size = grid.itemSlotSize * grid.trueXscale;
    return {grid.trueX + (slot % 8 + 0.5) * size, grid.trueY + (slot / 8 + 0.5) * size};
  }
  static Vec2 Centre(const uiNode* node) {
    return {node->trueX + node->trueWidth / 2, node->trueY + node->trueHeight / 2};
  }

 private:
  bool wasHeld_ = false;
};

TEST_F(InventoryMenuTest, TheGridShowsTheBagAndOpensTheChosenItem) {
  // The empty second slot keeps its place in the grid, which puts the berries in column 2 and not
  // in column 1.
  Fill({{ToId(Item::Stone), 4}, {}, {ToId(Item::Berry), 3}});
  player->inventorySize = 20;
  uiInventory& menu = Open();
  EXPECT_EQ(menu.itemGrid->gridHeight, 3) << "20 slots need three rows of eight";
  EXPECT_GT(menu.canvas->trueAlpha, 0.5);
  EXPECT_EQ(menu.itemGrid->Slot(2, 0).item, Item::Berry);
  EXPECT_EQ(menu.itemGrid->Slot(2, 0).count, 3);

  Click(CellCentre(menu, 2));
  Pointer(-50, -50, false, 15);
  EXPECT_EQ(menu.state, "itemMenuOpen");
  EXPECT_EQ(menu.itemSelected, ToId(Item::Berry));
  EXPECT_TRUE(menu.ItemMenuVisible());
  EXPECT_TRUE(menu.itemUseButton->interactable) << "a berry can be eaten";
  EXPECT_FALSE(menu.itemVaultButton->interactable) << "no vault and no skill";
}

// On a pad the panel's focus lands on a button that reacts: Use only when it is enabled, else Sell.
TEST_F(InventoryMenuTest, OnAPadThePanelFocusesUseOnlyWhenItIsEnabled) {
  // The options are global; the copy is put back at the end so that the pad does not stay the
  // input method.
  const Options saved = GameOptions();
  GameOptions().inputMethod = InputMethod::Gamepad1;
  Fill({{ToId(Item::Berry), 3}, {ToId(Item::Bottle), 2}, {ToId(Item::Stone), 4}});
  uiInventory& menu = Open();
  struct Case {
    int slot;
    const uiNode* focus;
  };
  const Case cases[] = {
      {0, menu.itemUseButton},   // a berry is eaten
      {1, menu.itemSellButton},  // a bottle goes on the toolbar but has no use
      {2, menu.itemSellButton},
  };
  for (const Case& c : cases) {
    // Closing the panel and running two frames makes the focus come from a new opening and not
    // linger from the case before.
    UIFireManagerEvent(&menu, "itemMenuClose");
    Pointer(-50, -50, false, 2);
    // The chosen cell has to be set before the event, because opening the panel reads it to find
    // the item.
    menu.itemGrid->slotSelected = {c.slot, 0};
    UIFireManagerEvent(&menu, "itemMenuOpen");
    EXPECT_EQ(menu.selectedNode, c.focus) << c.slot;
    EXPECT_TRUE(menu.selectedNode && menu.selectedNode->interactable) << c.slot;
  }
  GameOptions() = saved;
}

// On a pad, closing the panel leaves the focus on the chosen slot, also once its stack is gone: neither
// the first slot nor a neighbour's panel takes it.
TEST_F(InventoryMenuTest, OnAPadTheFocusStaysOnTheSlotWhoseStackWasEmptied) {
  const Options saved = GameOptions();
  GameOptions().inputMethod = InputMethod::Gamepad1;
  const InventorySlot stone{ToId(Item::Stone), 4};
  for (const bool sell : {true, false}) {
    SCOPED_TRACE(sell ? "sold" : "backed out");
    // The menu of the round before is destroyed first, so that it cannot react to the same input
    // as the new one.
    world().ForEach<uiInventory>([](uiInventory& old) { DestroyInstance(old); });
    // Slot 0 and both neighbours of the rubies hold stones, so a focus that jumps has somewhere
    // wrong to land.
    Fill({stone, stone, {ToId(Item::Ruby), 3}, stone});
    uiInventory& menu = Open();
    menu.itemGrid->slotHovered = menu.itemGrid->slotSelected = {2, 0};
    UIFireManagerEvent(&menu, "itemMenuOpen");
    ASSERT_EQ(menu.itemSelected, ToId(Item::Ruby));
    if (sell) {
      UIFireManagerEvent(&menu, "onClick", menu.itemSellButton);
    } else {
      UIFireManagerEvent(&menu, "itemMenuClose");
    }
    Pointer(-50, -50, false, 2);
    EXPECT_EQ(menu.state, "itemMenuClose");
    EXPECT_EQ(menu.itemGrid->slotHovered, (UiCell{2, 0}));
    EXPECT_EQ(ItemCount(ToId(Item::Ruby), false), sell ? 0 : 3);
  }
  GameOptions() = saved;
}

TEST_F(InventoryMenuTest, EatingFromTheBagTakesOneBerry) {
  Fill({{ToId(Item::Berry), 3}});
  player->energy = 50;
  uiInventory& menu = Open();
  Click(CellCentre(menu, 0));
  Pointer(-50, -50, false, 15);
  Click(Centre(menu.itemUseButton));
  EXPECT_EQ(ItemCount(ToId(Item::Berry)), 2);
  // The gain may be in energy or still waiting in eat, so the two are added. Without a meal they
  // would give 50 - 1 = 49.
  EXPECT_GT(player->energy + player->eat, 50);
}

TEST_F(InventoryMenuTest, SellingOrDiscardingTakesTheWholeBagStackOnly) {
  for (const bool capitalism : {false, true}) {
    SCOPED_TRACE(capitalism ? "sell" : "discard");
    world().ForEach<uiInventory>([](uiInventory& old) { DestroyInstance(old); });
    // The same button serves both rounds: it discards while the skill is merely available and
    // sells for coins once it is learned.
    Skills().unlocked[static_cast<int>(Skill::Capitalism)] =
        capitalism ? SkillState::Learned : SkillState::Available;
    Fill({{ToId(Item::Ruby), 3}});
    // The vault is added in the first round and stays in the world for the second. Both rounds
    // therefore count 2 rubies with vaults included, and the round without the skill has to come
    // first.
    if (!capitalism) AddVault({{ToId(Item::Ruby), 2}});
    uiInventory& menu = Open();
    Click(CellCentre(menu, 0));
    Pointer(-50, -50, false, 15);
    Click(Centre(menu.itemSellButton));
    EXPECT_EQ(ItemCount(ToId(Item::Ruby), false), 0);
    EXPECT_EQ(ItemCount(ToId(Item::Ruby)), 2) << "the vault keeps its rubies";
    EXPECT_EQ(menu.state, "itemMenuClose") << "nothing left to show";
    EXPECT_EQ(Ground(Item::Coin).empty(), !capitalism) << "only a sale pays";
  }
}

TEST_F(InventoryMenuTest, DraggingASlotSwapsOrMovesTheStack) {
  Fill({{ToId(Item::Stone), 4}, {ToId(Item::Wood), 2}});
  uiInventory& menu = Open();
  const Vec2 from = CellCentre(menu, 0);
  // Resting on the slot for 30 frames turns the press into a drag. The button stays down on the
  // way to the target cell, and letting go there drops the stack.
  Pointer(from.x, from.y, true, 30);
  const Vec2 onto = CellCentre(menu, 1);
  Pointer(onto.x, onto.y, true, 2);
  Pointer(onto.x, onto.y, false, 2);
  EXPECT_EQ(Grid()[0], (InventorySlot{ToId(Item::Wood), 2}));
  EXPECT_EQ(Grid()[1], (InventorySlot{ToId(Item::Stone), 4}));

  Pointer(-50, -50, false, 15);
  const Vec2 second = CellCentre(menu, 1);
  // Slot 9 is empty, so this drag moves the stack where the one before swapped two.
  const Vec2 empty2 = CellCentre(menu, 9);
  Pointer(second.x, second.y, true, 30);
  Pointer(empty2.x, empty2.y, true, 2);
  Pointer(empty2.x, empty2.y, false, 2);
  EXPECT_EQ(Grid()[1], InventorySlot{});
  EXPECT_EQ(Grid()[9], (InventorySlot{ToId(Item::Stone), 4}));
}

TEST_F(InventoryMenuTest, APressOutsideClosesTheMenuButNotOneOnSort) {
  Fill({{ToId(Item::Wood), 2}, {ToId(Item::Stone), 4}});
  uiInventory& menu = Open();
  Click(CellCentre(menu, 0));
  Pointer(-50, -50, false, 15);
  Click(Centre(menu.sortButton));
  Pointer(-50, -50, false, 15);
  EXPECT_FALSE(menu.kill) << "the press on Sort lay outside the grid and the panel";
  EXPECT_EQ(Grid()[0].item, ToId(Item::Stone)) << "sorted, highest id first";

  // The menu may be destroyed by the time the frames have run, and the plain reference would then
  // dangle. The Ref can be tested first.
  const Ref<uiInventory> open(menu);
  Click({20, 20});
  Pointer(-50, -50, false, 12);
  EXPECT_TRUE(!open || open->kill);
}

TEST_F(InventoryMenuTest, TakingTheHeldItemOffTheToolbarHoldsTheOneBefore) {
  Fill({{ToId(Item::Bomb), 1}, {ToId(Item::Bottle), 1}});
  // The refresh builds the toolbar from this list, bomb at 0 and bottle at 1, so selecting index 1
  // means holding the bottle.
  ToolbarWhitelist() = {ToId(Item::Bomb), ToId(Item::Bottle)};
  ToolbarRefresh();
  ASSERT_EQ(player->toolbar.size(), 2u);
  player->toolSelected = 1;
  uiInventory& menu = Open();
  Click(CellCentre(menu, 1));
  Pointer(-50, -50, false, 15);
  ASSERT_EQ(menu.itemSelected, ToId(Item::Bottle));
  Click(Centre(menu.itemToolbarButton));
  EXPECT_FALSE(ToolbarItemIsFlagged(ToId(Item::Bottle)));
  EXPECT_EQ(player->toolbar, std::vector<int>{ToId(Item::Bomb)});
  // Index 1 would lie past the end of a toolbar with one item left, so the selection steps back to
  // the bomb.
  EXPECT_EQ(player->toolSelected, 0);
  EXPECT_GE(player->toolSwitches, 1);
}

TEST_F(InventoryMenuTest, SendToVaultPrefersALockThenTheSameItemThenAnEmptySlot) {
  Skills().unlocked[static_cast<int>(Skill::Management)] = SkillState::Learned;
  // The first vault holds stone and has an empty slot too, yet the stones must go to the second,
  // whose one slot is empty but locked to stone.
  tstVault& first = AddVault({{ToId(Item::Stone), 1}, {}}, 2);
  tstVault& second = AddVault({{kNoItem, 0, ToId(Item::Stone)}}, 1);
  Fill({{ToId(Item::Stone), 5}});
  uiInventory& menu = Open();
  // Outside the island room no vault button works; the test room stands in for the island.
  menu.itemVaultButton->interactable = true;
  Click(CellCentre(menu, 0));
  Pointer(-50, -50, false, 15);
  // The flag is set again because the frames that opened the panel can switch the button off
  // outside the island room.
  menu.itemVaultButton->interactable = true;
  Click(Centre(menu.itemVaultButton));
  EXPECT_EQ(second.slot[0], (StorageSlot{ToId(Item::Stone), 5, ToId(Item::Stone)}));
  EXPECT_EQ(first.slot[0].count, 1);
  EXPECT_EQ(ItemCount(ToId(Item::Stone), false), 0);
}

}  // namespace

namespace {

TEST_F(InventoryMenuTest, OnTouchInsideThePlayerMenuThePanelShowsTheFirstItemAtOnce) {
  GameOptions().inputMethod = InputMethod::Touch;
  Fill({{}, {}, {ToId(Item::Wood), 2}, {ToId(Item::Stone), 1}});
  // The player menu brings its own inventory menu, so the test looks for it in the world instead
  // of calling Open. Slots 0 and 1 are empty, which makes the wood in slot 2 the first item to
  // show.
  Create<objPlayerMenu>(0, 0, 0);
  Pointer(-50, -50, false, 5);
  uiInventory* menu = nullptr;
  world().ForEach<uiInventory>([&](uiInventory& found) { menu = &found; });
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->state, "itemMenuOpen");
  EXPECT_EQ(menu->itemSelected, ToId(Item::Wood));
}

}  // namespace

namespace {

TEST_F(InventoryMenuTest, APotionOrAFairyUsedFromTheBagLeavesOneBottle) {
  for (const Item item : {Item::Thunderbolt, Item::BottledFairy}) {
    SCOPED_TRACE(ToId(item));
    world().ForEach<uiInventory>([](uiInventory& old) { DestroyInstance(old); });
    // The table gives these two no consumable type, so it is set here, and the scripts are
    // assigned again to take it into account.
    ItemEdit(content, ToId(item))->type = ItemType::Consumable;
    AssignUseScripts(content);
    // Health and energy start low enough for the fairy's full effect: 5 + 3 = 8 of 10 health and
    // 10 + 90 = 100 of 100 energy.
    player->hp = 5;
    player->energy = 10;
    Fill({{ToId(item), 1}, {}});
    // The first round leaves a bottle behind. Removing it makes the count of 1 at the end come
    // from this round's use alone.
    RemoveItem(ToId(Item::Bottle), ItemCount(ToId(Item::Bottle)));
    uiInventory& menu = Open();
    Click(CellCentre(menu, 0));
    Pointer(-50, -50, false, 15);
    Click(Centre(menu.itemUseButton));
    EXPECT_EQ(ItemCount(ToId(item)), 0);
    EXPECT_EQ(ItemCount(ToId(Item::Bottle)), 1);
  }
}

}  // namespace
