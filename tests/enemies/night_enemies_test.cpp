#include <gtest/gtest.h>

#include "../objects/objects_fixture.h"
#include "app/game_host.h"
#include "combat/objIceBolt.h"
#include "enemies/enemy_frame.h"
#include "enemies/objDemon.h"
#include "enemies/objDemonBoss.h"
#include "enemies/objHexer.h"
#include "enemies/objSkeleton.h"
#include "enemies/objSpikes.h"
#include "enemies/objThunderSpirit.h"
#include "enemies/objWatcher.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "inventory/drop_item.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "resources/objTreasureChest.h"

namespace {

class NightEnemies : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    const auto assets = FindAssetsFolder();
    ASSERT_TRUE(!assets.empty() && LoadSpriteBank(assets.string()));
    const int side = kSolidGridCells * kSolidCellSize;
    TheRooms().Add({.name = "rmGame", .width = side, .height = side});
    ASSERT_TRUE(EnterRoom("rmGame"));
  }
};

// The attack flag is cleared by the deciding machine itself only while no partner could carry it away:
// offline and as a lone host. Otherwise a lone host's hexer would fire once and never again.
TEST_F(NightEnemies, OnlyALoneHostOrAnOfflineGameClearsTheAttackFlagItself) {
  for (const auto& [role, clears] : {std::pair{NetRole::NotConnected, true}, std::pair{NetRole::Host, true},
                                     std::pair{NetRole::Client, false}}) {
    SetNetRole(role);
    EXPECT_EQ(ClearsAttackFlagAlone(), clears) << int(role);
  }
  SetNetRole(NetRole::Host);
  objPlayer& player = Place<objPlayer>(100, 100);
  Players().emplace_back(player);
  objHexer& hexer = Place<objHexer>(160, 100);
  for (int volley = 0; volley < 2; ++volley) {
    hexer.SetAlarm(1, 0);
    hexer.OnStep();
    EXPECT_EQ(world().Count(KindOf<objIceBolt>()), 5 * (volley + 1)) << "volley " << volley;
  }
  // The walking bosses' dust puff is such a flag too: a lone host keeps puffing instead of raising it.
  objDemonBoss& boss = Place<objDemonBoss>(300, 300);
  for (int frame = 0; frame < 120; ++frame) boss.OnStep();
  EXPECT_FALSE(boss.doAddDust);
}

// Of the four hexers of a challenge only the last to die leaves the chest, even when one of them is
// asleep off screen; a plain hexer never does.
TEST_F(NightEnemies, TheChallengeChestFallsOnceForTheLastHexer) {
  std::vector<Ref<objHexer>> four;
  for (int i = 0; i < 4; ++i) {
    objHexer& hexer = Place<objHexer>(100 + 40 * i, 100);
    hexer.dropsChest = true;
    four.emplace_back(hexer);
  }
  Place<objHexer>(300, 300);
  world().Deactivate(*four[3]);
  for (int i = 0; i < 3; ++i) DestroyInstance(*four[i]);
  EXPECT_EQ(world().Count(KindOf<objTreasureChest>()), 0);
  world().Activate(*four[3]);
  DestroyInstance(*four[3]);
  EXPECT_EQ(world().Count(KindOf<objTreasureChest>()), 1);
  EXPECT_TRUE(FeatDone(21) || Feats().progress[21] >= 100);
}

// A placed trap rises for an enemy standing on it when no player is near, never for another trap; a
// natural trap rises for players only. Raised, it takes two hit points a frame from an enemy.
TEST_F(NightEnemies, APlacedTrapRisesForEnemiesAndANaturalOneOnlyForPlayers) {
  objSpikes& natural = Place<objSpikes>(100, 100);
  objSpikes& placed = Place<objSpikes>(300, 100);
  placed.OnUserEvent(objSpikes::kBecomePlaced);
  Place<objSpikes>(310, 100).OnUserEvent(objSpikes::kBecomePlaced);
  objDemon& onNatural = Place<objDemon>(104, 100);
  natural.OnStep();
  EXPECT_FALSE(natural.playedFlash) << "a natural trap ignores enemies";
  placed.OnStep();
  EXPECT_FALSE(placed.playedFlash) << "another trap is no reason to rise";
  objDemon& onPlaced = Place<objDemon>(304, 100);
  placed.OnStep();
  EXPECT_TRUE(placed.playedFlash);
  const double before = onPlaced.hp;
  placed.OnCollision(onPlaced);
  EXPECT_DOUBLE_EQ(onPlaced.hp, before - 2);
  objPlayer& player = Place<objPlayer>(90, 100);
  Players().emplace_back(player);
  natural.OnStep();
  EXPECT_TRUE(natural.playedFlash);
  (void)onNatural;
}

// A frozen watcher never charges; thawed, it starts again from nothing.
TEST_F(NightEnemies, AFrozenWatcherNeverCharges) {
  objPlayer& player = Place<objPlayer>(100, 100);
  Players().emplace_back(player);
  objWatcher& watcher = Place<objWatcher>(130, 100);
  for (int i = 0; i < 30; ++i) {
    watcher.OnStep();
    watcher.OnEndStep();
  }
  EXPECT_GT(watcher.attackCharge, 20);
  EXPECT_DOUBLE_EQ(watcher.atkSpd, kWatcherChargeIsland);
  watcher.freeze = 60;
  for (int i = 0; i < 30; ++i) {
    watcher.OnStep();
    watcher.OnEndStep();
  }
  EXPECT_DOUBLE_EQ(watcher.attackCharge, 0);
}

// A skeleton blocked by a wall with room 8 pixels to its left slides left a pixel a frame.
TEST_F(NightEnemies, ASkeletonBlockedByAWallSlidesTowardTheOpenSide) {
  objSkeleton& skeleton = Place<objSkeleton>(100, 100);
  const auto wallBelow = [](double atX, double atY) { return atY > 100 && atX > 96; };
  for (int frame = 0; frame < 3; ++frame) {
    skeleton.v = 1;
    SlideMotion(skeleton, wallBelow);
    EXPECT_DOUBLE_EQ(skeleton.v, 0);
  }
  EXPECT_DOUBLE_EQ(skeleton.x, 97);
  EXPECT_DOUBLE_EQ(skeleton.y, 100);
}

}  // namespace

namespace {

// Where no dungeon room holds both, the thunder spirit never starts its combo, however near the player.
TEST_F(NightEnemies, AThunderSpiritOutsideADungeonRoomNeverAttacks) {
  objPlayer& player = Place<objPlayer>(100, 100);
  Players().emplace_back(player);
  objThunderSpirit& spirit = Place<objThunderSpirit>(110, 100);
  for (int i = 0; i < 600; ++i) {
    spirit.SetAlarm(0, 0);
    spirit.OnStep();
  }
  EXPECT_FALSE(spirit.doAtk);
  EXPECT_EQ(spirit.moves, 0);
  EXPECT_DOUBLE_EQ(spirit.attackDelay, 0);
}

}  // namespace
