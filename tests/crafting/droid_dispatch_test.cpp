#include "crafting/droid_dispatch.h"

#include <gtest/gtest.h>

#include "content/content_registry.h"
#include "content/item_table.h"
#include "objects/creatures/companions.h"
#include "objects/placed/parNatural.h"
#include "objects/placed/parResource.h"
#include "player/player_fixture.h"
#include "quests/dungeons/dungeon_rooms.h"
#include "resources/objTreasureChest.h"
#include "world/world_control.h"

namespace {

class tstDroidRock : public parNatural {};
TILLWICK_KIND(tstDroidRock, {.parent = "parNatural"});

class DroidDispatchTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    BuildItems(content);
    SetGameContent(&content);
  }
  void TearDown() override {
    SetGameContent(nullptr);
    PlayerTest::TearDown();
  }
  objDroid& Droid(bool timerRunning) {
    objDroid& droid = Place<objDroid>(100, 100);
    droid.SetAlarm(0, timerRunning ? 100 : 0);
    return droid;
  }
  ContentRegistry content;
  int InMode(int mode) {
    int count = 0;
    world().ForEach<objDroid>([&](objDroid& droid) { count += droid.targetMode == mode; });
    return count;
  }
};

// Resources come before everything: three free droids take three of five rocks and nothing else is
// looked at, not even the item lying beside them.
TEST_F(DroidDispatchTest, FreeDroidsAllGoForRocksFirst) {
  Player(100, 100);
  for (int i = 0; i < 3; ++i) Droid(false);
  for (int i = 0; i < 5; ++i) Place<tstDroidRock>(120 + 20 * i, 100);
  parResource& item = Place<parResource>(90, 120);
  item.item = Item::Wood;
  HandleDroids();
  EXPECT_EQ(InMode(objDroid::kAttack), 3);
  EXPECT_FALSE(item.targetedByDroid);
}

// A droid still cooling from its last shot is passed over for the rock and is the first to fetch.
TEST_F(DroidDispatchTest, ACoolingDroidFetchesWhileTheOtherShoots) {
  Player(100, 100);
  objDroid& cooling = Droid(true);
  objDroid& ready = Droid(false);
  Place<tstDroidRock>(140, 100);
  parResource& item = Place<parResource>(90, 120);
  item.item = Item::Wood;
  // Settled: the merge timer of a fresh drop has run out.
  item.SetAlarm(parResource::kMergeAlarm, 0);
  HandleDroids();
  EXPECT_EQ(ready.targetMode, objDroid::kAttack);
  EXPECT_EQ(cooling.targetMode, objDroid::kCollect);
  EXPECT_TRUE(item.targetedByDroid);
}

// Every droid cooling and a rock for each: none is given a job and none is told to follow.
TEST_F(DroidDispatchTest, CoolingDroidsWithRocksEnoughStayAsTheyAre) {
  objPlayer& player = Player(100, 100);
  objDroid& a = Droid(true);
  objDroid& b = Droid(true);
  Place<tstDroidRock>(140, 100);
  Place<tstDroidRock>(160, 100);
  HandleDroids();
  EXPECT_EQ(InMode(objDroid::kFollow), 2);
  EXPECT_FALSE(a.following);
  EXPECT_FALSE(b.following);
  (void)player;
}

// Gear on the ground is never fetched; with nothing to do a droid follows the player.
TEST_F(DroidDispatchTest, GearIsLeftAndIdleDroidsFollow) {
  objPlayer& player = Player(100, 100);
  objDroid& droid = Droid(false);
  parResource& sword = Place<parResource>(90, 120);
  sword.item = Item::SlimeSword;
  HandleDroids();
  EXPECT_EQ(droid.targetMode, objDroid::kFollow);
  EXPECT_EQ(droid.following.Get(), &player);
  EXPECT_FALSE(sword.targetedByDroid);
}

// In a dungeon a droid opens a small chest only in a chamber the player has opened up; outside a
// dungeon the chambers' fog does not matter.
TEST_F(DroidDispatchTest, ADroidLeavesAChestInACoveredChamberAlone) {
  Player(100, 100);
  WorldControl& control = *Create<WorldControl>(0, 0);
  objDungeonRoom& chamber = Place<objDungeonRoom>(128, 64, 128);
  objTreasureChestSmall& chest = Place<objTreasureChestSmall>(160, 100);
  struct Case {
    int dungeon;
    bool opaque;
    bool sent;
  };
  for (const Case c : {Case{0, true, false}, Case{0, false, true}, Case{-4, true, true}}) {
    SCOPED_TRACE(c.dungeon);
    SCOPED_TRACE(c.opaque);
    world().ForEach<objDroid>([](objDroid& old) { DestroyInstance(old, false); });
    objDroid& droid = Droid(false);
    chest.targetedByDroid = false;
    control.currentDungeon = c.dungeon;
    chamber.opaque = c.opaque;
    HandleDroids();
    EXPECT_EQ(droid.targetMode == objDroid::kChest, c.sent);
  }
}

// A chest still in its ice would not open, so no droid is sent to it; thawed, it is a chest like any.
TEST_F(DroidDispatchTest, ADroidWaitsForAFrozenChestToThaw) {
  Player(100, 100);
  objTreasureChestSmallFrozen& chest = Place<objTreasureChestSmallFrozen>(160, 100);
  objDroid& droid = Droid(false);
  HandleDroids();
  EXPECT_NE(droid.targetMode, objDroid::kChest);
  EXPECT_FALSE(chest.targetedByDroid);
  chest.freeze = 0;
  HandleDroids();
  EXPECT_EQ(droid.targetMode, objDroid::kChest);
}

}  // namespace
