/*
 * Drives the vault, market and trader screens without a player at the controls, either by calling
 * their moves or by running one step with a direction held. A move carries items between the bag
 * and the slots of the store that the screen's owner names; at the market and the trader the same
 * move buys or sells. Results are read from both sides, bag and store, and from the toolbar, the
 * coins and the coins on the ground. The last tests check prices, stocks and the list of items on
 * offer.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../inventory_fixture.h"
#include "content/item_table.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "input/logical_input.h"
#include "inventory/inventory.h"
#include "inventory/stores/market_screen.h"
#include "inventory/stores/objMarket.h"
#include "inventory/stores/objTrader.h"
#include "inventory/stores/objVault.h"
#include "inventory/stores/storage_screen.h"
#include "inventory/toolbar.h"

namespace {

// The screens with their moves in reach of a test: the step calls the same ones for each request.
class tstVaultScreen : public objStorageInventory {
 public:
  using objStorageInventory::MoveAll;
  using objStorageInventory::MoveOne;
};
TILLWICK_KIND(tstVaultScreen, {.parent = "objStorageInventory"});
class tstMarketScreen : public objMarketInventory {
 public:
  using objMarketInventory::MoveAll;
  using objMarketInventory::MoveOne;
};
class tstTraderScreen : public objTraderInventory {
 public:
  using objTraderInventory::MoveAll;
  using objTraderInventory::MoveOne;
};

class StoresTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    StartNullRenderer(1280, 720);
    SetGuiSize(1280, 720);
  }
  template <class Screen>
  Screen& Open(Instance& store) {
    Screen& screen = Place<Screen>(0, 0);
    // Moves and steps find their store through the owner, so it has to be set before either is
    // called.
    screen.owner = Ref<Instance>(store);
    return screen;
  }
  // Here the third field of a slot is the price of the offer, where a vault keeps its lock. The
  // stall has exactly as many slots as offers are given.
  tstChest& Stall(std::vector<StorageSlot> offers) {
    tstChest& stall = Place<tstChest>(200, 200);
    stall.maxSlots = static_cast<int>(offers.size());
    for (std::size_t i = 0; i < offers.size(); ++i) stall.slot[i] = offers[i];
    return stall;
  }
  // Counts the bag without the vaults, so that a move between the two shows up.
  int Bag(Item item) { return ItemCount(ToId(item), false); }
};

TEST_F(StoresTest, MovesGoOneOrAllWaysAndAnEmptiedBagSlotLeavesTheToolbar) {
  Fill({{ToId(Item::Bomb), 2}, {ToId(Item::Stone), 5}});
  ToolbarItemFlag(ToId(Item::Bomb));
  ToolbarRefresh();
  held().toolSelected = 0;
  ASSERT_EQ(ToolSelected(), ToId(Item::Bomb));
  tstVault& vault = AddVault({});
  auto& screen = Open<tstVaultScreen>(vault);

  // The slot that receives items springs again, on the side where they land.
  for (SlotLook& look : screen.storageSlot) look.pop = 50;
  for (SlotLook& look : screen.grid.itemSlot) look.pop = 50;
  // The flag is the direction: false goes from the bag to the store, true from the store to the
  // bag. The index counts within the pane that the items leave.
  EXPECT_TRUE(screen.MoveOne(false, 1));
  EXPECT_EQ(vault.slot[0], (StorageSlot{ToId(Item::Stone), 1, kNoItem}));
  EXPECT_EQ(Bag(Item::Stone), 4);
  EXPECT_EQ(screen.storageSlot[0].pop, 0);
  EXPECT_EQ(screen.storageSlot[1].pop, 50);
  EXPECT_TRUE(screen.MoveAll(false, 0));
  // Slot 0 already holds the stone moved before, so the bombs take the next empty slot.
  EXPECT_EQ(vault.slot[1], (StorageSlot{ToId(Item::Bomb), 2, kNoItem}));
  EXPECT_EQ(held().inventory[0].item, kNoItem);
  // The held bombs went whole into the vault: the toolbar forgets them at once, leaving no "x0".
  EXPECT_TRUE(std::ranges::find(held().toolbar, ToId(Item::Bomb)) == held().toolbar.end());
  EXPECT_EQ(held().toolSelected, 0);

  EXPECT_TRUE(screen.MoveAll(true, 1));
  EXPECT_EQ(Bag(Item::Bomb), 2);
  EXPECT_EQ(screen.grid.itemSlot[0].pop, 0) << "the bombs came back into the first slot";
  EXPECT_EQ(vault.slot[1].item, kNoItem);
  EXPECT_FALSE(screen.MoveAll(true, 1)) << "nothing is left to move";
}

TEST_F(StoresTest, LockedSlotsTakeOnlyTheirItemAndAFullBagTakesOnlyWhatItHolds) {
  Fill({{ToId(Item::Wood), 3}});
  tstVault& vault = AddVault({{kNoItem, 0, ToId(Item::Stone)}}, 1);
  auto& screen = Open<tstVaultScreen>(vault);
  EXPECT_FALSE(screen.MoveOne(false, 0)) << "the one slot is kept for stone";
  EXPECT_EQ(Bag(Item::Wood), 3);

  // Leaves no empty slot in the bag; from here on an item gets in by joining a stack of its own
  // id.
  for (int i = 0; i < held().inventorySize; ++i) held().inventory[i] = {ToId(Item::Coal) + 0, 1};
  held().inventory[3] = {ToId(Item::Stone), 1};
  vault.slot[0] = {ToId(Item::Wood), 4, kNoItem};
  EXPECT_FALSE(screen.MoveOne(true, 0)) << "a full bag without wood takes none";
  vault.slot[0] = {ToId(Item::Stone), 4, ToId(Item::Stone)};
  EXPECT_TRUE(screen.MoveAll(true, 0));
  // The one stone held takes in the vault's four, 1 + 4 = 5.
  EXPECT_EQ(Bag(Item::Stone), 5);
  EXPECT_EQ(vault.slot[0], (StorageSlot{kNoItem, 0, ToId(Item::Stone)})) << "the lock stays";
}

TEST_F(StoresTest, TheSharedChestScrollNeitherGoesIntoAVaultNorSells) {
  Define(kSharedRepositoryItem);
  Fill({{ToId(kSharedRepositoryItem), 1}});
  tstVault& vault = AddVault({});
  EXPECT_FALSE(Open<tstVaultScreen>(vault).MoveAll(false, 0));
  tstChest& stall = Stall({{ToId(Item::Wood), 5, 4}});
  EXPECT_FALSE(Open<tstMarketScreen>(stall).MoveOne(false, 0));
  EXPECT_EQ(Bag(kSharedRepositoryItem), 1);
  // No coins on the ground means that the refused sale paid nothing either.
  EXPECT_TRUE(Ground(Item::Coin).empty());
}

TEST_F(StoresTest, BuyingAllBuysWhatTheCoinsPayForAndTellsMods) {
  held().coins = 25;
  tstChest& stall = Stall({{ToId(Item::Wood), 5, 10}});
  auto& screen = Open<tstMarketScreen>(stall);
  events.clear();
  // 25 coins at 10 apiece buy two of the five on offer: 20 are paid, 5 are left and 3 stay in the
  // stall.
  EXPECT_TRUE(screen.MoveAll(true, 0));
  EXPECT_EQ(Bag(Item::Wood), 2);
  EXPECT_EQ(stall.slot[0].count, 3);
  EXPECT_DOUBLE_EQ(held().coins, 5);
  // Mods hear of the purchase once, not once for each of the two pieces.
  EXPECT_EQ(std::ranges::count(events, "OnItemBuy " + std::to_string(ToId(Item::Wood))), 1);
  EXPECT_FALSE(screen.MoveOne(true, 0)) << "5 coins buy nothing at 10";
}

TEST_F(StoresTest, TheMarketSellsADroidToAFullBagAndTheTraderDoesNot) {
  for (int i = 0; i < held().inventorySize; ++i) held().inventory[i] = {ToId(Item::Stone), 1};
  held().inventory[1] = {ToId(Item::Wood), 1};
  held().coins = 100;
  tstChest& stall = Stall({{ToId(Item::Droid), 2, 10}});
  // Tried first on the same stall. The single droid missing below is therefore the market's sale,
  // and the trader took neither stock nor coins.
  EXPECT_FALSE(Open<tstTraderScreen>(stall).MoveOne(true, 0));
  EXPECT_TRUE(Open<tstMarketScreen>(stall).MoveOne(true, 0));
  EXPECT_EQ(stall.slot[0].count, 1);
  EXPECT_DOUBLE_EQ(held().coins, 90);
}

TEST_F(StoresTest, SellingDropsTheWorthAndEmptiesTheSlot) {
  Define(Item::Wood).value = 3;
  Fill({{ToId(Item::Wood), 4}});
  tstChest& stall = Stall({{kNoItem, 0, 0}});
  auto& screen = Open<tstTraderScreen>(stall);
  EXPECT_TRUE(screen.MoveOne(false, 0));
  EXPECT_EQ(Bag(Item::Wood), 3);
  EXPECT_TRUE(screen.MoveAll(false, 0));
  EXPECT_EQ(held().inventory[0].item, kNoItem);
  int coins = 0;
  // Summed over all stacks, because the two sales drop their coins separately: 1 x 3 and 3 x 3
  // make 12.
  for (int stack : Ground(Item::Coin)) coins += stack;
  EXPECT_EQ(coins, 12);
}

TEST_F(StoresTest, MarketPricesAndStocks) {
  struct Case {
    double value, factor;
    bool bargain;
    int price, stock;
  };
  // Prices are rounded: 1 x 1.8 gives 2, and 1 x 2.99 gives 3. The bargain takes off 15 percent,
  // so 200 becomes 170. The stocks fit 300 divided by the price and rounded: 150 at 2, 100 at 3, 2
  // at 170 and 1 at 360. A price of 0 also gets a stock of one.
  for (const Case& c : {Case{1, 1.8, false, 2, 150}, Case{1, 2.99, false, 3, 100}, Case{100, 2, true, 170, 2},
                        Case{200, 1.8, false, 360, 1}, Case{0, 2, false, 0, 1}}) {
    const int price = MarketPrice(c.value, c.factor, c.bargain);
    EXPECT_EQ(price, c.price) << c.value << " x " << c.factor;
    EXPECT_EQ(MarketStock(price), c.stock) << "at " << price;
  }
  // 100 x 2.2 is 220, less 15 percent is 187.
  EXPECT_EQ(MarketPrice(100, 2.2, true), 187) << "the trader's dearest factor with the bargain";
}

// Directions step the selection round both panes, from the edge of one to the near edge of the other,
// and wrap within each; a held direction repeats every 10 frames.
TEST_F(StoresTest, APadStepsRoundBothPanes) {
  GameOptions().inputMethod = InputMethod::Gamepad1;
  tstVault& vault = AddVault({});
  tstChest& trader = Stall({{kNoItem, 0, 0}, {kNoItem, 0, 0}, {kNoItem, 0, 0}});
  // The bag shows rows of eight and the store rows of three, 17 to 19 and 20 to 22; index 16
  // belongs to neither pane. Crossing over lands in the first row whatever row it starts from:
  // left from 8 goes to 19, and right from 22 to 0. Up and down wrap within a pane, so 3 and 11
  // lead to each other, while the trader's single row stays where it is.
  struct Case {
    LogicalInput direction;
    int from, to;
    bool oneRow = false;
  };
  // A bag of 16 is indexes 0 to 15; the store's slot i is 17 + i.
  for (const Case& c :
       {Case{LogicalInput::Left, 0, 19}, Case{LogicalInput::Left, 8, 19}, Case{LogicalInput::Left, 17, 7},
        Case{LogicalInput::Left, 20, 7}, Case{LogicalInput::Right, 19, 0}, Case{LogicalInput::Right, 22, 0},
        Case{LogicalInput::Right, 7, 17}, Case{LogicalInput::Right, 15, 17}, Case{LogicalInput::Up, 3, 11},
        Case{LogicalInput::Down, 11, 3}, Case{LogicalInput::Up, 18, 21}, Case{LogicalInput::Down, 21, 18},
        Case{LogicalInput::Up, 18, 18, true}, Case{LogicalInput::Down, 19, 19, true},
        Case{LogicalInput::Right, 19, 0, true}, Case{LogicalInput::Left, 0, 19, true}}) {
    StorageScreen& screen = c.oneRow ? static_cast<StorageScreen&>(Open<tstTraderScreen>(trader))
                                     : static_cast<StorageScreen&>(Open<tstVaultScreen>(vault));
    screen.grid.slotSelected = c.from;
    // A wait left running would swallow the direction, so it is cleared before the step.
    screen.moveInputCd = 0;
    GameInput().inputStatus[static_cast<std::size_t>(c.direction)][0] = InputState::Held;
    screen.OnStep();
    // Input state is global; without this the next case would have two directions held at once.
    GameInput().inputStatus[static_cast<std::size_t>(c.direction)][0] = InputState::Idle;
    EXPECT_EQ(screen.grid.slotSelected, c.to) << "from " << c.from << (c.oneRow ? " among three offers" : "");
    // The wait starts again even when the selection had nowhere to go, as in the trader's single
    // row.
    EXPECT_EQ(screen.moveInputCd, 10);
    DestroyInstance(screen);
  }
}

bool Has(const std::vector<int>& ids, int id) { return std::ranges::find(ids, id) != ids.end(); }

TEST(MarketOffers, TheStandardTableOffers173ItemsAnd183OnASingleIsland) {
  ContentRegistry registry;
  BuildItems(registry);
  // MarketCandidates reads the global content, which now points at a local registry. It is reset
  // once both lists are made, so that no pointer to the registry outlives this test.
  SetGameContent(&registry);
  const std::vector<int> islands = MarketCandidates(false);
  const std::vector<int> single = MarketCandidates(true);
  SetGameContent(nullptr);
  EXPECT_EQ(islands.size(), 173u);
  EXPECT_EQ(single.size(), 183u);
  EXPECT_TRUE(Has(islands, ToId(Item::Droid)));
  EXPECT_FALSE(Has(islands, ToId(Item::Coin)));
  EXPECT_FALSE(Has(islands, ToId(Item::Fossil)));
  // Fossil is offered on a single island alone, so the flag changes which items are listed and not
  // just how many.
  EXPECT_TRUE(Has(single, ToId(Item::Fossil)));
  EXPECT_FALSE(Has(single, ToId(Item::Landfill)));
}

}  // namespace
