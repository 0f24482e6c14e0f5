/*
 * Checks how items enter and leave the bag, the vaults and a chest, how they are counted and
 * sorted, and what a few predicates answer. A test sets up state through the fixture, makes a call
 * such as GainItem or RemoveItem, then reads back the slots, the ground, the reward queue or the
 * event list. Slots compare as whole values, so an item id left behind in an emptied slot fails a
 * test as surely as a wrong count.
 */
#include "inventory/inventory.h"

#include <gtest/gtest.h>

#include "inventory/gain_item.h"
#include "inventory/inventory_fixture.h"
#include "net/session/roles.h"

namespace {

constexpr int kStone = ToId(Item::Stone);
constexpr int kWood = ToId(Item::Wood);
constexpr int kCoal = ToId(Item::Coal);

// The empty slot comes first on purpose. Stone has to pass over slot 0 to reach its own stack (3 +
// 2 = 5), and wood then takes slot 0 with 4 and tops it up to 5.
TEST_F(InventoryTest, GainingTopsUpTheSlotOfTheIdBeforeTakingAnEmptyOne) {
  Fill({{}, {kStone, 3}});
  GainItem(kStone, 2);
  GainItem(kWood, 4);
  GainItem(kWood);
  EXPECT_EQ(Grid()[0], (InventorySlot{kWood, 5}));
  EXPECT_EQ(Grid()[1], (InventorySlot{kStone, 5}));
  EXPECT_EQ(Grid()[2], InventorySlot{});
  EXPECT_EQ(events.front(), "OnItemGet 1");
}

TEST_F(InventoryTest, AFullBagTakesHeldIdsAndDropsNewOnesAtThePlayersFeet) {
  // Gives every usable slot its own id, 200 in slot 0 up to 215 in slot 15, so no slot is empty
  // and a new id has nowhere to go.
  for (int i = 0; i < kInventoryStartSize; ++i) held().inventory[i] = {200 + i, 1};
  held().inventory[kInventoryStartSize] = {kStone, 1};  // behind the usable slots: never read
  struct Case {
    int item;
    bool fits;
  };
  // 200 and 215 are the first and last usable slots. Stone lies one past the end, so a search that
  // ran over the whole array would wrongly say it fits.
  for (const Case& c : {Case{200, true}, Case{215, true}, Case{kStone, false}, Case{kWood, false}}) {
    EXPECT_EQ(HasEmptySlot(c.item), c.fits) << c.item;
  }
  GainItem(203, 4);
  EXPECT_EQ(Grid()[3].count, 5);

  // In a two-player game the overflow is no kill of the player's, yet it must still fall.
  SetNetRole(NetRole::Client);
  SetOwnRelayId(7);
  GainItem(kCoal, 3);
  GainItem(kWood, 9);
  EXPECT_EQ(ItemCount(kCoal), 0);
  // Overflow falls in two ways: three coal land as three stacks of one, nine wood as a single
  // stack of nine. The wood is therefore the fourth resource in the world, index 3 below.
  EXPECT_EQ(Ground(Item::Coal), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(Ground(Item::Wood), (std::vector<int>{9}));
  EXPECT_EQ(events.back(), "OnItemDrop " + std::to_string(world().Nth(KindOf<parResource>(), 3)->Id()));
}

TEST_F(InventoryTest, CoinsGearAndDroidsNeverTakeASlot) {
  // Coins gained are multiplied by this, so 5 become 10.
  held().coinGain = 2;
  GainItem(ToId(Item::Coin), 5);
  EXPECT_EQ(held().coins, 10);
  GainItem(ToId(Item::BasicPickaxe), 2);
  const RewardRecord pickaxe{RewardKind::ItemPopUp, ToId(Item::BasicPickaxe)};
  EXPECT_EQ(RewardQueue(), (std::vector<RewardRecord>{pickaxe, pickaxe})) << "each of a stack is shown";
  GainItem(ToId(Item::Heart));
  EXPECT_EQ(RewardQueue().size(), 3u);

  std::vector<int> spawned;
  // The spawner captures a local vector by reference, so it has to be cleared again before the
  // test ends.
  SetDroidSpawner([&](int skin) { spawned.push_back(skin); });
  AssignedDroids() = 2;
  GainItem(ToId(Item::Droid), 3);
  SetDroidSpawner({});
  EXPECT_EQ(spawned, FollowingDroids());
  ASSERT_EQ(spawned.size(), 3u);
  EXPECT_TRUE(spawned[0] != spawned[1] && spawned[1] != spawned[2] && spawned[0] != spawned[2]);
  // The count adds the two assigned droids to the three that now follow the player.
  EXPECT_EQ(ItemCount(ToId(Item::Droid)), 5);
  for (const InventorySlot& slot : Grid()) EXPECT_EQ(slot, InventorySlot{});
}

TEST_F(InventoryTest, AStoreFillsTheSlotKeptForTheItemThenAnEmptySlotItsLockAllows) {
  // A vault slot is item, count and lock. Stone passes the free slot 1 for the slot locked to it;
  // coal may not enter slot 0, which is kept for wood, and so gets slot 1.
  tstVault& vault = AddVault({{kNoItem, 0, kWood}, {}, {kNoItem, 0, kStone}}, 3);
  GainItem(kStone, 4, vault);
  GainItem(kCoal, 2, vault);
  EXPECT_EQ(vault.slot[2], (StorageSlot{kStone, 4, kStone}));
  EXPECT_EQ(vault.slot[1], (StorageSlot{kCoal, 2, kNoItem}));
  // Full now for anything but wood, stone and coal.
  EXPECT_FALSE(HasEmptySlot(ToId(Item::Bottle), vault));
  EXPECT_TRUE(HasEmptySlot(kWood, vault));
  GainItem(ToId(Item::Bottle), 1, vault);
  EXPECT_EQ(vault.slot[0], (StorageSlot{kNoItem, 0, kWood}));

  // The shared chest is no vault: its locks do not keep other items out of empty slots.
  tstChest& chest = Place<tstChest>(0, 0);
  chest.maxSlots = 1;
  chest.slot[0].lock = kWood;
  GainItem(kStone, 1, chest);
  EXPECT_EQ(chest.slot[0].item, kStone);
}

TEST_F(InventoryTest, CountingAndTakingReachTheVaults) {
  Fill({{kStone, 10}});
  ToolbarWhitelist() = {kStone};
  ToolbarRefresh();
  ASSERT_EQ(held().toolbar, (std::vector<int>{kStone}));
  tstVault& locked = AddVault({{kStone, 7, kStone}});
  AddVault({{kWood, 1}, {kStone, 7}});
  // 10 in the bag and 7 in each of two vaults make 24; passing false leaves the vaults out.
  EXPECT_EQ(ItemCount(kStone), 24);
  EXPECT_EQ(ItemCount(kStone, false), 10);

  // The bag pays first: its 10 go, and the other 5 come from the first vault, 7 - 5 = 2.
  RemoveItem(kStone, 15);
  EXPECT_EQ(Grid()[0], InventorySlot{});
  EXPECT_TRUE(held().toolbar.empty()) << "stone left the toolbar with its slot";
  EXPECT_EQ(locked.slot[0], (StorageSlot{kStone, 2, kStone}));
  // Nine stones are left, 2 and 7. Asking for more than that empties both vaults and stops at
  // zero.
  RemoveItem(kStone, 100);
  EXPECT_EQ(locked.slot[0], (StorageSlot{kNoItem, 0, kStone})) << "an emptied vault slot keeps its lock";
  EXPECT_EQ(ItemCount(kStone), 0);

  held().coins = 20;
  RemoveItem(ToId(Item::Coin), 50);
  // Coins, unlike stacks, go below zero: 20 - 50 = -30.
  EXPECT_EQ(held().coins, -30);
  // Taking a negative count gives nothing, and gaining one takes nothing.
  Fill({{kWood, 3}});
  RemoveItem(kWood, -5);
  RemoveItem(ToId(Item::Coin), -5);
  GainItem(kWood, -2);
  GainItem(kStone, 0);
  EXPECT_EQ(Grid()[0], (InventorySlot{kWood, 3}));
  EXPECT_EQ(Grid()[1], InventorySlot{});
  EXPECT_EQ(held().coins, -30);
  Players().clear();
  EXPECT_EQ(ItemCount(kWood), 0) << "no player holds nothing";
}

TEST_F(InventoryTest, SortingPutsTheHighestIdFirstAndEmptySlotsLast) {
  // The ids decide the order, not the counts: id 3 has the largest stack and still comes last of
  // the three.
  Fill({{12, 1}, {}, {205, 2}, {3, 3}});
  InventorySort();
  EXPECT_EQ(Grid()[0], (InventorySlot{205, 2}));
  EXPECT_EQ(Grid()[1], (InventorySlot{12, 1}));
  EXPECT_EQ(Grid()[2], (InventorySlot{3, 3}));
  EXPECT_EQ(Grid()[3], InventorySlot{});
}

TEST_F(InventoryTest, FoodCanBeEatenOnlyWhenItRestoresSomething) {
  struct Case {
    const char* what;
    Item item;
    double hp;
    double energy;
    double eat;
    bool eatable;
  };
  // The columns after the item are hp, energy and eat. An eat of -1 means no meal is pending;
  // otherwise it is the energy the meal will end at, which is why 50 energy with 100 pending
  // counts as rested. Stone passes because the check turns away food that would be wasted, not
  // things that are no food.
  const Case cases[] = {
      {"energy food, tired", Item::Berry, 10, 50, -1, true},
      {"energy food, rested", Item::Berry, 10, 100, -1, false},
      {"energy food, meal pending to the top", Item::Berry, 10, 50, 100, false},
      {"both, hurt but rested", Item::Pizza, 9, 100, -1, true},
      {"both, well and rested", Item::Pizza, 10, 100, -1, false},
      {"restores nothing", Item::Stone, 10, 100, 100, true},
  };
  for (const Case& c : cases) {
    player->hp = c.hp;
    held().energy = c.energy;
    held().eat = c.eat;
    EXPECT_EQ(ItemCanBeConsumed(ToId(c.item)), c.eatable) << c.what;
  }
}

TEST_F(InventoryTest, ItemPredicatesAndDyes) {
  EXPECT_TRUE(ItemIsPlaceable(ToId(Item::StoneFloor)));
  EXPECT_FALSE(ItemIsPlaceable(ToId(Item::SeedBeet)));
  EXPECT_TRUE(IsSeed(ToId(Item::SeedBeet)));
  EXPECT_FALSE(IsSeed(999));
  EXPECT_EQ(GetDyeColour(ToId(Item::GreenDye)), (Color{87, 151, 115}));
  EXPECT_EQ(GetDyeColour(ToId(Item::BlackDye)), (Color{67, 65, 82}));
  EXPECT_EQ(GetDyeColour(ToId(Item::DyeRemover)), colors::kWhite);
  EXPECT_EQ(GetDyeColour(kStone), colors::kWhite);
}

TEST_F(InventoryTest, NewOnlyToastsListAnItemOnlyWhenNoneWasHeld) {
  GameOptions().toastNotifications = ToastMode::NewOnly;
  // The wood in the vault counts as held, so gaining wood is not news. The second stone is not
  // listed again either, because the first is in the bag by then.
  AddVault({{kWood, 1}});
  GainItem(kStone);
  GainItem(kStone);
  GainItem(kWood);
  EXPECT_EQ(NewItems(), (std::vector<int>{kStone}));
}

}  // namespace
