/*
 * Runs a void level frame by frame and checks how it can end: cleared, cleared at a fifth level,
 * or out of time. The fixture puts a control and one enemy into the world; a test then destroys
 * the enemy or shortens the clock and runs a few frames in which the control can react. The level
 * number is gameModifier in the shared game state.
 */
#include <gtest/gtest.h>

#include "app/game_host.h"
#include "core/game_state.h"
#include "engine/graphics/sprite.h"
#include "objects/creatures/parEnemy.h"
#include "objects/objects_fixture.h"
#include "resources/objTreasureChest.h"
#include "resources/void/VoidControl.h"
#include "resources/void/objVoidPortal.h"
#include "resources/void/void_rules.h"
#include "world/game_world.h"

namespace {

// Adds nothing to the base enemy; being registered under parEnemy makes it count as the one that
// keeps the level open.
class tstVoidFoe : public parEnemy {};
TILLWICK_KIND(tstVoidFoe, {.parent = "parEnemy"});

// A level that has been laid and stocked, with one enemy left in it. The ground is empty, so whatever
// the level puts down has no reachable point and stands where it is asked for.
class VoidLevel : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    const auto assets = FindAssetsFolder();
    // A failure here ends SetUp, and gtest then skips the test body, so control and foe are not
    // used unset.
    ASSERT_TRUE(!assets.empty() && LoadSpriteBank(assets.string()));
    TheGame().zoneCurrent = "void";
    TheGameWorld().terrain.mainZone = false;
    TheGame().gameModifier = 1;
    control = Create<VoidControl>(0, 0);
    // Set before the first frame, so the control takes the level as built and does not lay out or
    // stock one itself.
    control->generated = true;
    control->xstart = 400;
    control->ystart = 300;
    foe = Place<tstVoidFoe>(200, 200).Id();
  }
  void TearDown() override {
    TheGameWorld().terrain.mainZone = true;
    ObjectsTest::TearDown();
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) world().RunFrame();
  }
  Ref<VoidControl> control;
  int foe = 0;
};

TEST_F(VoidLevel, TheClockRunsUntilTheLevelIsClearAndWaitsWhileAPortalIsPassed) {
  Steps(10);
  EXPECT_DOUBLE_EQ(control->timerCurrent, kVoidLevelFrames - 10);
  Ref<objVoidPortal> passing = Create<objVoidPortal>(600, 600);
  passing->transitioningThroughPortal = true;
  Steps(10);
  EXPECT_DOUBLE_EQ(control->timerCurrent, kVoidLevelFrames - 10);
  // Removed before the level is cleared, so the single portal counted later is the one the control
  // puts down.
  DestroyInstance(*passing);

  DestroyInstance(*world().Find(foe));
  Steps(2);
  ASSERT_TRUE(control->levelIsComplete);
  const double stopped = control->timerCurrent;
  Steps(30);
  EXPECT_DOUBLE_EQ(control->timerCurrent, stopped);
  // No ground leads anywhere: the way on stands at the asked point and lets creatures through.
  ASSERT_EQ(world().Count(KindOf<objVoidPortal>()), 1);
  world().ForEach<objVoidPortal>([&](objVoidPortal& portal) {
    EXPECT_DOUBLE_EQ(portal.x, 400);
    EXPECT_DOUBLE_EQ(portal.y, 300);
    EXPECT_FALSE(portal.movementCollide);
    EXPECT_DOUBLE_EQ(control->portalPosition[0], 400);
  });
  EXPECT_EQ(world().Count(KindOf<objTreasureChestVoid>()), 0);
}

TEST_F(VoidLevel, TheFifthLevelEndsInAChestThatFallsIn) {
  TheGame().gameModifier = 5;
  DestroyInstance(*world().Find(foe));
  Steps(3);
  EXPECT_EQ(world().Count(KindOf<objVoidPortal>()), 0);
  ASSERT_EQ(world().Count(KindOf<objTreasureChestVoid>()), 1);
  world().ForEach<objTreasureChestVoid>([](objTreasureChestVoid& chest) {
    EXPECT_FALSE(chest.grounded);
    // The chest is still in the air, so the check takes ystart and not the present y.
    EXPECT_DOUBLE_EQ(chest.ystart, 300);
  });
}

TEST_F(VoidLevel, RunningOutOfTimeShowsTheResultOnceAndSilencesThePortals) {
  Create<objVoidPortal>(600, 600);
  // Two frames are left and three are run, so the clock ends at 2 - 3 = -1.
  control->timerCurrent = 2;
  Steps(3);
  const KindId result = FindKind("objVoidLeaderboard");
  ASSERT_TRUE(result);
  EXPECT_EQ(world().Count(result), 1);
  EXPECT_DOUBLE_EQ(control->timerCurrent, -1);
  EXPECT_TRUE(TheGame().killVoidPortals);
  EXPECT_EQ(world().Count(KindOf<objVoidPortal>()), 0);
  Steps(5);
  EXPECT_EQ(world().Count(result), 1);
  EXPECT_FALSE(control->levelIsComplete);
}

}  // namespace
