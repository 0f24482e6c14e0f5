#include "engine/runtime/paths/path_grid.h"

#include <gtest/gtest.h>

#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "objects/creatures/parEnemy.h"
#include "objects/objects_fixture.h"
#include "objects/path_rebuild.h"
#include "objects/placed/parNatural.h"
#include "objects/placed/parSolid.h"
#include "objects/placed/parSpecialObject.h"
#include "objects/placed/parStructure.h"

namespace {

class tstHunter : public parEnemy {};
TILLWICK_KIND(tstHunter, {.parent = "parEnemy"});

class tstMonument : public parSpecialObject {};
TILLWICK_KIND(tstMonument, {.parent = "parSpecialObject"});

class tstFence : public parStructure {};
TILLWICK_KIND(tstFence, {.parent = "parStructure"});

class tstTree : public parNatural {};
TILLWICK_KIND(tstTree, {.parent = "parNatural"});

class tstSlab : public parSolid {};
TILLWICK_KIND(tstSlab, {.parent = "parSolid"});

using PathGridTest = ObjectsTest;

TEST_F(PathGridTest, WithoutPathfindersObjectChangesLeaveTheGridAlone) {
  Place<tstMonument>(32, 32);
  EXPECT_FALSE(WorldPathGrid().Dirty());
}

TEST_F(PathGridTest, ChangesOnlyMarkTheGridAndTheNextReadRebuildsItOnce) {
  Place<tstHunter>(400, 400);
  tstMonument& monument = Place<tstMonument>(32, 32);
  PathGrid& grid = WorldPathGrid();
  EXPECT_TRUE(grid.Dirty());
  EXPECT_TRUE(grid.Blocked(2, 2));
  EXPECT_FALSE(grid.Dirty());
  EXPECT_FALSE(grid.Blocked(3, 2));

  DestroyInstance(monument);
  EXPECT_TRUE(grid.Dirty());
  EXPECT_FALSE(grid.Blocked(2, 2));

  // Structures and natural resources mark it too, but nothing does while the room ends.
  tstFence& fence = Place<tstFence>(64, 64);
  EXPECT_TRUE(grid.Blocked(4, 4));
  Place<tstTree>(96, 64);
  EXPECT_TRUE(grid.Dirty());
  EXPECT_TRUE(grid.Blocked(6, 4));
  TheWorldFlags().roomEnd = true;
  DestroyInstance(fence);
  EXPECT_FALSE(grid.Dirty());
}

// A caught error on Windows freezes the ways; elsewhere nothing catches errors, so nothing is frozen.
TEST_F(PathGridTest, ACaughtErrorOnWindowsLeavesTheGridAsItStands) {
  const GamePlatform before = GameInput().platform;
  Place<tstHunter>(400, 400);
  PathGrid& grid = WorldPathGrid();
  EXPECT_FALSE(grid.Blocked(2, 2));
  TheWorld().Errors().Catch("a step went wrong");
  GameInput().platform = GamePlatform::Windows;
  Place<tstMonument>(32, 32);
  EXPECT_FALSE(grid.Dirty());
  GameInput().platform = GamePlatform::Linux;
  Place<tstMonument>(96, 96);
  EXPECT_TRUE(grid.Dirty());
  TheWorld().Errors().Clear();
  GameInput().platform = before;
}

TEST_F(PathGridTest, TheNearestFreePointSpiralsOutward) {
  Place<tstHunter>(400, 400);
  // The target's own cell is blocked: the spiral goes down 16 first.
  tstSlab& first = Place<tstSlab>(32, 32);
  PathRebuild();
  Vec2 found = PathNearest(40, 40);
  EXPECT_DOUBLE_EQ(found.x, 40);
  EXPECT_DOUBLE_EQ(found.y, 56);
  // That one too: the next leg goes 24 to the right.
  Place<tstSlab>(32, 48);
  PathRebuild();
  found = PathNearest(40, 40);
  EXPECT_DOUBLE_EQ(found.x, 64);
  EXPECT_DOUBLE_EQ(found.y, 56);
  // Nothing free anywhere: the point itself.
  DestroyInstance(first);
  Place<tstSlab>(0, 0, kSolidGridCells * kSolidCellSize);
  PathRebuild();
  found = PathNearest(40, 40);
  EXPECT_DOUBLE_EQ(found.x, 40);
  EXPECT_DOUBLE_EQ(found.y, 40);
}

}  // namespace
