#include "inventory/drop_item.h"

#include <gtest/gtest.h>

#include <vector>

#include "objects/objects_fixture.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parResource.h"
#include "objects/rewards.h"

namespace {

class tstBarrel : public parObject {};
TILLWICK_KIND(tstBarrel, {.parent = "parObject"});

class tstPebble : public parResource {};
TILLWICK_KIND(tstPebble, {.parent = "parResource"});

class DropItemTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    SetDropMaker([this](Instance& caller, Item item, int count, const DropOptions&) {
      drops.push_back({caller.Id(), item, count});
    });
  }
  void TearDown() override {
    SetDropMaker({});
    ObjectsTest::TearDown();
  }
  struct Drop {
    int caller;
    Item item;
    int count;
  };
  std::vector<Drop> drops;
};

TEST_F(DropItemTest, OnlineOnlyTheMachineHoldingTheDropRecordDrops) {
  tstBarrel& barrel = Place<tstBarrel>(0, 0);
  DropItem(barrel, Item::Stone, 2);
  ASSERT_EQ(drops.size(), 1u) << "offline everything drops";
  EXPECT_EQ(drops[0].caller, barrel.Id());

  SetNetRole(NetRole::Client);
  SetOwnRelayId(7);
  DropItem(barrel, Item::Stone, 1);
  SetDropItemRecord(DropRecord{.instanceUuid = barrel.zozav_uuid, .playerId = 8});
  DropItem(barrel, Item::Stone, 1);
  EXPECT_EQ(drops.size(), 1u);
  SetDropItemRecord(DropRecord{.instanceUuid = barrel.zozav_uuid, .playerId = 7});
  DropItem(barrel, Item::Wood, 3);
  // A forced drop passes; nothing at all is no drop.
  SetDropItemRecord(std::nullopt);
  DropItem(barrel, Item::Coal, 1, {.forced = true});
  DropItem(barrel, Item::Coal, 0, {.forced = true});
  ASSERT_EQ(drops.size(), 3u);
  EXPECT_EQ(drops[1].item, Item::Wood);
  EXPECT_EQ(drops[2].item, Item::Coal);
}

TEST_F(DropItemTest, DropCountCountsTheGroundItemsOfOneItem) {
  EXPECT_EQ(DropCount(Item::Poop), 0);
  for (Item item : {Item::Poop, Item::Stone, Item::Poop}) Place<tstPebble>(0, 0).item = item;
  EXPECT_EQ(DropCount(Item::Poop), 2);
  EXPECT_EQ(DropCount(Item::Stone), 1);
}

}  // namespace
