/*
 * Follows ground items from the drop through merging and pick-up to fading away. Most tests place
 * items with Landed, which skips the flight, and then call Merge or PickUp directly or run frames
 * so that the world does it. The room decides where an item goes: outside rmGame the bag comes
 * first, inside it a vault that keeps the item does. Tests that enter rmGame therefore put a new
 * carrier in the player list and look at that carrier's bag.
 */
#include <gtest/gtest.h>

#include "engine/runtime/queries.h"
#include "engine/runtime/room.h"
#include "inventory/drop_item.h"
#include "inventory/gain_item.h"
#include "inventory/inventory.h"
#include "inventory/inventory_fixture.h"
#include "player/objPlayer.h"
#include "world/terrain.h"

namespace {

constexpr int kStone = ToId(Item::Stone);
constexpr int kWood = ToId(Item::Wood);

class GroundItemTest : public InventoryTest {
 protected:
  // A ground item that has landed at (x, y) with no merge pending.
  parResource& Landed(Item item, double x, double y, int stack = 1) {
    parResource& ground = Place<parResource>(x, y, 8);
    ground.item = item;
    ground.stack = stack;
    ground.timer = ground.length;
    return ground;
  }
  void FillBag() {
    // The slots get different ids from 200 up, one item in each, so none is empty and none can
    // stack the items that the tests pick up.
    for (int i = 0; i < kInventoryStartSize; ++i) held().inventory[i] = {200 + i, 1};
  }
};

TEST_F(GroundItemTest, SmallDropsComeOutSingleLargeOrCrowdedOnesAsOneStack) {
  tstVault& source = Place<tstVault>(600, 600);
  const auto five = DropItem(source, Item::Wood, 5);
  ASSERT_EQ(five.size(), 5u);
  // Without a landing point the items aim at most 16 to either side of the source and 0 to 16
  // further along y.
  for (const Ref<parResource>& ground : five) {
    EXPECT_EQ(ground->stack, 1);
    EXPECT_LE(std::abs(ground->targetX - 600), 16);
    EXPECT_GE(ground->targetY, 600);
    EXPECT_LE(ground->targetY, 616);
  }
  EXPECT_EQ(DropItem(source, Item::Wood, 8, {.landing = Vec2{610, 612}}).size(), 1u);
  EXPECT_EQ(Ground(Item::Wood), (std::vector<int>{1, 1, 1, 1, 1, 8}));
  world().ForEach<parResource>([](parResource& ground) {
    if (ground.stack == 8) {
      EXPECT_EQ(ground.targetX, 610);
    }
  });

  // Five single woods and the stack of eight are 6 items, and 44 coals bring the ground to 50.
  // Three stones would otherwise come out singly, as the five woods did.
  for (int i = 0; i < 44; ++i) Landed(Item::Coal, 10, 10);
  EXPECT_EQ(DropItem(source, Item::Stone, 3).size(), 1u) << "50 ground items make the ground crowded";
  EXPECT_EQ(Ground(Item::Stone), (std::vector<int>{3}));
}

TEST_F(GroundItemTest, OffScreenDropsJoinAPileOrGoStraightIntoTheBag) {
  // The camera covers 0 to 1000 on both axes, so the source at 1520 is off screen. The pile lies
  // 20 away on each axis and takes the four coals: 2 + 4 = 6.
  parResource& pile = Landed(Item::Coal, 1500, 1500, 2);
  tstVault& source = Place<tstVault>(1520, 1520);
  events.clear();
  EXPECT_TRUE(DropItem(source, Item::Coal, 4).empty());
  EXPECT_EQ(pile.stack, 6);
  EXPECT_TRUE(events.empty()) << "joining a pile is no new drop";

  // No stone lies out there to join, so collectAtOnce decides where these three go.
  EXPECT_TRUE(DropItem(source, Item::Stone, 3, {.collectAtOnce = true}).empty());
  EXPECT_EQ(ItemCount(kStone), 3);
  EXPECT_EQ(Ground(Item::Stone), std::vector<int>{});
}

TEST_F(GroundItemTest, LandedItemsWithinReachFlyIntoTheBag) {
  // The landing point is 4 from the player on both axes, well within reach, so distance is not
  // what keeps the count at 0 after the arc.
  const auto dropped = DropItem(*player, Item::Stone, 2, {.at = Vec2{404, 404}});
  RunFrames(parResource::kArcFrames);
  EXPECT_EQ(ItemCount(kStone), 0) << "nothing is picked up while the merge timer runs";
  RunFrames(parResource::kMergeFrames);
  EXPECT_EQ(ItemCount(kStone), 2);
  RunFrames(13);
  EXPECT_EQ(world().Count(KindOf<parResource>()), 0) << "picked-up items fade out and go";
}

// A reward on screen or a room change holds every pick-up back; the next touch after it takes the item.
TEST_F(GroundItemTest, PickUpsWaitWhileARewardShowsOrTheRoomChanges) {
  for (const char* busy : {"objItemGet", "objTransition"}) {
    const KindId kind = FindKind(busy);
    ASSERT_TRUE(kind) << busy;
    Instance& up = *world().Create(kind, 0, 0);
    parResource& stone = Landed(Item::Stone, 0, 0);
    EXPECT_FALSE(stone.PickUp()) << busy;
    EXPECT_FALSE(stone.kill) << busy;
    world().Destroy(up);
    // The same stone is taken once the blocker is gone, so a refusal must leave it fit for another
    // try. One stone from each of the two rounds makes the final 2.
    EXPECT_TRUE(stone.PickUp()) << busy;
  }
  EXPECT_EQ(ItemCount(kStone), 2);
}

TEST_F(GroundItemTest, OnTheIslandAnItemOverTheWaterIsReachedFromFurtherAway) {
  TheRooms().Add({.name = "rmGame", .width = 1344, .height = 1344});
  ASSERT_TRUE(EnterRoom("rmGame"));
  tstCarrier& islander = Place<tstCarrier>(400, 400);
  // The list is replaced and not extended, so the fixture's player cannot take the items in the
  // islander's place.
  Players() = {Ref<parEntity>(&islander)};
  Terrain terrain;  // all water
  ThePlayerWorld().terrain = &terrain;
  // Ten pixels from the islander's box: beyond the reach of 8 on land, within it over the water.
  parResource& overWater = Landed(Item::Stone, 460, 400);
  // Moving by the measured distance less 10 leaves a gap of 10 whatever size the boxes have. A
  // measured 42, for instance, moves the item 32 to the left. The item on land starts on the other
  // side, so it is moved right.
  overWater.x -= DistanceToInstance(overWater, islander) - 10;
  parResource& onLand = Landed(Item::Wood, 340, 400);
  onLand.x += DistanceToInstance(onLand, islander) - 10;
  ASSERT_DOUBLE_EQ(DistanceToInstance(onLand, islander), 10);
  // Dividing by 16 turns the position into a tile cell. Just this one cell gets floor, and the
  // asserts below confirm that the other item still hangs over water.
  const int column = static_cast<int>(onLand.x) / 16, row = static_cast<int>(onLand.y) / 16;
  terrain.ZoneFloorTilemapFetch(onLand.x, onLand.y).Set(column, row, kFullTile);
  ASSERT_FALSE(terrain.NoFloorTile(onLand.x, onLand.y));
  ASSERT_TRUE(terrain.NoFloorTile(overWater.x, overWater.y));
  RunFrames(1);
  // The world points at a local of this test, so the pointer is reset before the terrain goes out
  // of scope.
  ThePlayerWorld().terrain = nullptr;
  EXPECT_EQ(islander.items.inventory[0].item, kStone);
  EXPECT_FALSE(onLand.kill);
}

TEST_F(GroundItemTest, NeighboursMergeWhenTheirTimerRunsOutButNeverAbsorbAPickedUpItem) {
  parResource& left = Landed(Item::Stone, 100, 100);
  parResource& right = Landed(Item::Stone, 120, 120);
  parResource& other = Landed(Item::Wood, 110, 110);
  // The stone 20 away on both axes is absorbed, 1 + 1 = 2, while the wood stays although it lies
  // nearer.
  left.Merge();
  EXPECT_EQ(left.stack, 2);
  EXPECT_TRUE(right.kill);
  EXPECT_FALSE(other.kill);
  right.Merge();
  EXPECT_EQ(right.stack, 1) << "an absorbed item absorbs nothing";

  // Picked up, then the neighbour's timer runs out in the same frame: the item must count once.
  parResource& taken = Landed(Item::Coal, 300, 300);
  parResource& near = Landed(Item::Coal, 310, 300);
  ASSERT_TRUE(taken.PickUp());
  // Had the taken coal been absorbed here, this stack would be 2 and the bag would end with 3
  // coals instead of 2.
  near.Merge();
  EXPECT_EQ(near.stack, 1);
  near.PickUp();
  EXPECT_EQ(ItemCount(ToId(Item::Coal)), 2);
}

TEST_F(GroundItemTest, AFullBagLeavesTheItemLyingButCoinsAndGearStillGo) {
  FillBag();
  parResource& stone = Landed(Item::Stone, 0, 0);
  stone.autoCollect = true;
  EXPECT_FALSE(stone.PickUp());
  EXPECT_FALSE(stone.kill);
  EXPECT_TRUE(stone.autoCollect) << "outside the island nothing changes and it goes on trying";
  // Coins go to the coin count and gear to the reward queue, so neither needs a free slot.
  EXPECT_TRUE(Landed(Item::Coin, 0, 0, 4).PickUp());
  EXPECT_TRUE(Landed(Item::BasicPickaxe, 0, 0).PickUp());
  EXPECT_EQ(held().coins, 4);
  EXPECT_EQ(RewardQueue().size(), 1u);

  // On the island, with no vault to take it either, it stops trying every frame.
  TheRooms().Add({.name = "rmGame", .width = 1344, .height = 1344});
  ASSERT_TRUE(EnterRoom("rmGame"));
  tstCarrier& islander = Place<tstCarrier>(400, 400);
  Players() = {Ref<parEntity>(&islander)};
  // The islander carries a separate bag, so filling the fixture player's bag has no bearing on
  // this pick-up.
  for (int i = 0; i < kInventoryStartSize; ++i) islander.items.inventory[i] = {200 + i, 1};
  parResource& wood = Landed(Item::Wood, 0, 0);
  wood.autoCollect = true;
  EXPECT_FALSE(wood.PickUp());
  EXPECT_FALSE(wood.kill);
  EXPECT_FALSE(wood.autoCollect);
}

TEST_F(GroundItemTest, OnTheIslandAVaultThatKeepsTheItemTakesItFirst) {
  // Outside the island room the bag takes it even though a vault holds stone.
  tstVault& vault = AddVault({{kStone, 1}, {kNoItem, 0, kWood}});
  Landed(Item::Stone, 0, 0).PickUp();
  // Passing false leaves vaults out of the count; with the vault's own stone it would be 2.
  EXPECT_EQ(ItemCount(kStone, false), 1);

  TheRooms().Add({.name = "rmGame", .width = 1344, .height = 1344});
  ASSERT_TRUE(EnterRoom("rmGame"));
  tstCarrier& islander = Place<tstCarrier>(400, 400);
  Players() = {Ref<parEntity>(&islander)};
  tstVault& islandVault = Place<tstVault>(0, 0);
  islandVault.maxSlots = 2;
  islandVault.slot[0] = {kStone, 1};
  islandVault.slot[1] = {kNoItem, 0, kWood};
  Landed(Item::Stone, 0, 0, 3).PickUp();
  Landed(Item::Wood, 0, 0, 2).PickUp();
  // The stones join the stack, 1 + 3 = 4, and the wood fills the slot reserved for it, which keeps
  // its lock.
  EXPECT_EQ(islandVault.slot[0], (StorageSlot{kStone, 4}));
  EXPECT_EQ(islandVault.slot[1], (StorageSlot{kWood, 2, kWood}));
  EXPECT_EQ(islander.items.inventory[0], InventorySlot{});

  // With the bag full, anything the vault has room for goes there.
  for (int i = 0; i < kInventoryStartSize; ++i) islander.items.inventory[i] = {200 + i, 1};
  // The third slot has neither coal nor a lock for it, so it is the full bag that sends the coal
  // there.
  islandVault.maxSlots = 3;
  Landed(Item::Coal, 0, 0).PickUp();
  EXPECT_EQ(islandVault.slot[2].item, ToId(Item::Coal));
  (void)vault;
}

TEST_F(GroundItemTest, CheapItemsFadeAwayButCoinsGearAndValuablesStay) {
  Define(Item::Bomb).value = 35;
  struct Case {
    Item item;
    bool fades;
  };
  FillBag();
  // Distance keeps the player from collecting the coin and the pickaxe, which a full bag would not
  // stop. Any kill seen below therefore comes from fading.
  player->x = 900;
  for (const Case& c : {Case{Item::Stone, true}, Case{Item::Coin, false}, Case{Item::BasicPickaxe, false},
                        Case{Item::Bomb, false}}) {
    parResource& ground = Landed(c.item, 100, 100);
    // The fade starts close to its end, so three frames are enough for a cheap item to go.
    ground.fade = 2;
    ground.value = c.item == Item::Bomb ? 35 : 0;
    RunFrames(3);
    EXPECT_EQ(ground.kill, c.fades) << ToId(c.item);
  }
}

}  // namespace
