/*
 * Checks which machine may create ground items online and how the ground items of one item are
 * counted. Online, the right to drop rests on a record that pairs the dropping instance with a
 * player's relay id. The first test changes role, id and record in turn and compares what DropItem
 * returns.
 */
#include "inventory/drop_item.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/world.h"
#include "objects/objects_fixture.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parResource.h"
#include "objects/rewards.h"

namespace {

class tstBarrel : public parObject {};
TILLWICK_KIND(tstBarrel, {.parent = "parObject"});

// Adds nothing to its parent, so the count has to find kinds derived from parResource too.
class tstPebble : public parResource {};
TILLWICK_KIND(tstPebble, {.parent = "parResource"});

using DropItemTest = ObjectsTest;

// The stack sizes of all ground items of one item, in creation order.
std::vector<int> Stacks(Item item) {
  std::vector<int> stacks;
  TheWorld().ForEach<parResource>([&](parResource& ground) {
    if (ground.item == item) stacks.push_back(ground.stack);
  });
  return stacks;
}

TEST_F(DropItemTest, OnlineOnlyTheMachineHoldingTheDropRecordDrops) {
  tstBarrel& barrel = Place<tstBarrel>(0, 0);
  EXPECT_EQ(DropItem(barrel, Item::Stone, 2).size(), 2u) << "offline everything drops";

  SetNetRole(NetRole::Client);
  SetOwnRelayId(7);
  EXPECT_TRUE(DropItem(barrel, Item::Stone, 1).empty());
  // This client has id 7, so a record naming player 8 refuses the drop just as no record did.
  SetDropItemRecord(DropRecord{.instanceUuid = barrel.zozav_uuid, .playerId = 8});
  EXPECT_TRUE(DropItem(barrel, Item::Stone, 1).empty());
  SetDropItemRecord(DropRecord{.instanceUuid = barrel.zozav_uuid, .playerId = 7});
  EXPECT_EQ(DropItem(barrel, Item::Wood, 3).size(), 3u);
  // A forced drop passes; nothing at all is no drop.
  SetDropItemRecord(std::nullopt);
  EXPECT_EQ(DropItem(barrel, Item::Coal, 1, {.forced = true}).size(), 1u);
  EXPECT_TRUE(DropItem(barrel, Item::Coal, 0, {.forced = true}).empty());
  // The two stones are from the offline drop; the refused calls left nothing on the ground.
  EXPECT_EQ(Stacks(Item::Stone), (std::vector<int>{1, 1}));
  EXPECT_EQ(Stacks(Item::Wood), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(Stacks(Item::Coal), (std::vector<int>{1}));
}

TEST_F(DropItemTest, DropCountCountsTheGroundItemsOfOneItem) {
  EXPECT_EQ(DropCount(Item::Poop), 0);
  for (Item item : {Item::Poop, Item::Stone, Item::Poop}) Place<tstPebble>(0, 0).item = item;
  EXPECT_EQ(DropCount(Item::Poop), 2);
  EXPECT_EQ(DropCount(Item::Stone), 1);
}

}  // namespace
