#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/world.h"
#include "objects/creatures/parCritter.h"
#include "objects/creatures/parEntity.h"
#include "objects/creatures/parFamiliar.h"
#include "objects/objects_fixture.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parSolid.h"
#include "objects/world_flags.h"
#include "quests/dungeons/dungeon_rooms.h"

namespace {

class tstWall : public parSolid {};
TILLWICK_KIND(tstWall, {.parent = "parSolid"});

class tstHedge : public parObject {};
TILLWICK_KIND(tstHedge, {.parent = "parObject"});

// Shut, it blocks even over open ground; open, it lets creatures through whatever stands with it.
class tstGate : public parObject {
 public:
  bool open = false;
  std::optional<bool> PassableFor(const Instance&) const override { return open; }
};
TILLWICK_KIND(tstGate, {.parent = "parObject"});

class tstWalker : public parEntity {};
TILLWICK_KIND(tstWalker, {.parent = "parEntity"});

class tstGolem : public parEntity {
 public:
  bool FreezeOnlySlows() const override { return true; }
};
TILLWICK_KIND(tstGolem, {.parent = "parEntity"});

class tstMoth : public parCritter {};
TILLWICK_KIND(tstMoth, {.parent = "parCritter"});

class tstPup : public parFamiliar {};
TILLWICK_KIND(tstPup, {.parent = "parFamiliar"});

struct MotionCase {
  const char* name;
  // Top-left corners of 8-pixel blocks.
  std::vector<Vec2> blocks;
  double h, v;
  // Where the walker's origin is after one frame, and its velocity then.
  double x, y, h2, v2;
};

class CreatureMotionTest : public ObjectsTest {
 protected:
  // A walker of `size` pixels square at (64, 64).
  tstWalker& Walker(int size = 16) {
    tstWalker& walker = Place<tstWalker>(64, 64, size);
    walker.hp = walker.hpMax = 3;
    return walker;
  }
};

// An 8-pixel walker, whose corner probes 8 pixels to either side just clear its own height.
TEST_F(CreatureMotionTest, WholePixelStepsWithSideStepsAtCorners) {
  const MotionCase cases[] = {
      {"a crawl still moves a whole pixel", {}, 0.05, 0, 65, 64, 0.05, 0},
      {"speed 1 is one pixel", {}, 1, 0, 65, 64, 1, 0},
      {"just above 1 is two pixels", {}, 1.005, 0, 66, 64, 1.005, 0},
      {"a dodge of 4.02 is five", {}, -4.02, 0, 59, 64, -4.02, 0},
      {"both axes, horizontal first", {}, 1, -1, 65, 63, 1, -1},
      {"a wall ahead stops the axis", {{72, 56}, {72, 64}, {72, 72}}, 1, 0, 64, 64, 0, 0},
      {"open above: one pixel up", {{72, 64}, {72, 72}}, 1, 0, 64, 63, 0, 0},
      {"open both ways: up is taken", {{72, 64}}, 1, 0, 64, 63, 0, 0},
      {"open below only: one pixel down", {{72, 64}, {72, 56}}, 1, 0, 64, 65, 0, 0},
      {"blocked downward, both sides open: left", {{64, 72}}, 0, 1, 63, 64, 0, 0},
      {"stopped on one axis, sliding on the other", {{72, 56}, {72, 64}, {72, 72}}, 1, 1, 64, 65, 0, 1},
  };
  for (const MotionCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    ClearSolidGrid();
    for (const Vec2& block : c.blocks) Place<tstWall>(block.x, block.y, 8);
    tstWalker& walker = Walker(8);
    walker.h = c.h;
    walker.v = c.v;
    world().RunFrame();
    EXPECT_DOUBLE_EQ(walker.x, c.x);
    EXPECT_DOUBLE_EQ(walker.y, c.y);
    EXPECT_DOUBLE_EQ(walker.h, c.h2);
    EXPECT_DOUBLE_EQ(walker.v, c.v2);
  }
}

TEST_F(CreatureMotionTest, ASixteenPixelGapIsPassableAndAFifteenPixelOneIsNot) {
  for (int gap : {16, 15}) {
    SCOPED_TRACE(gap);
    ResetWorld();
    ClearSolidGrid();
    // A wall across the room at y 96 with one opening above the walker's column.
    for (double x = 0; x < 64; x += 16) Place<tstWall>(x, 96);
    for (double x = 64.0 + gap; x < 160; x += 16) Place<tstWall>(x, 96);
    tstWalker& walker = Walker();
    for (int frame = 0; frame < 60; ++frame) {
      walker.v = 1;
      world().RunFrame();
    }
    if (gap == 16) {
      EXPECT_DOUBLE_EQ(walker.y, 124);
    } else {
      EXPECT_DOUBLE_EQ(walker.y, 80);
    }
  }
}

TEST_F(CreatureMotionTest, ObjectsThatLetCreaturesThroughAndGatesThatDecideAlone) {
  Place<tstHedge>(80, 64).movementCollide = false;
  tstWalker& walker = Walker();
  walker.h = 1;
  world().RunFrame();
  EXPECT_DOUBLE_EQ(walker.x, 65);

  // A shut gate over open ground blocks; open, it passes even with a wall under it.
  tstGate& gate = Place<tstGate>(64, 96);
  Place<tstWall>(64, 96);
  walker.x = 64;
  walker.y = 64 + 16;
  walker.v = 1;
  world().RunFrame();
  EXPECT_DOUBLE_EQ(walker.y, 80);
  gate.open = true;
  walker.v = 1;
  world().RunFrame();
  EXPECT_DOUBLE_EQ(walker.y, 81);
}

TEST_F(CreatureMotionTest, ACreatureCanWalkOutOfASolidMadeUnderItButNotIntoOne) {
  tstWalker& walker = Walker();
  // A bomb dropped on the walker's own cell.
  Place<tstWall>(64, 64);
  walker.h = 1;
  world().RunFrame();
  EXPECT_DOUBLE_EQ(walker.x, 65);
  for (int frame = 0; frame < 20; ++frame) {
    walker.h = 1;
    world().RunFrame();
  }
  EXPECT_DOUBLE_EQ(walker.x, 85);
  // Out of it, the walker cannot step back in.
  walker.h = -1;
  walker.x = 80;
  world().RunFrame();
  EXPECT_DOUBLE_EQ(walker.x, 80);
}

TEST_F(CreatureMotionTest, FrozenCreaturesStandStillAndTheDeadGo) {
  tstWalker& walker = Walker();
  walker.freeze = 2;
  walker.h = 1;
  world().RunFrame();
  EXPECT_DOUBLE_EQ(walker.x, 64);
  EXPECT_DOUBLE_EQ(walker.freeze, 1);
  // A boss keeps going at half its speed.
  tstGolem& golem = Place<tstGolem>(200, 200);
  golem.freeze = 5;
  golem.h = 4;
  world().RunFrame();
  EXPECT_DOUBLE_EQ(golem.x, 202);

  // No maximum means no death at the end step.
  walker.hpMax = 0;
  walker.hp = 0;
  world().RunFrame();
  EXPECT_TRUE(walker.Exists());
  walker.hpMax = 3;
  world().RunFrame();
  EXPECT_FALSE(walker.Exists());
}

// In a dungeon chamber the player has not opened, a creature waits: it neither moves nor dies there,
// until the fog lifts.
TEST_F(CreatureMotionTest, ACreatureInAHiddenChamberWaitsUntilItIsOpened) {
  tstWalker& walker = Walker();
  objDungeonRoom& chamber = Place<objDungeonRoom>(0, 0, 128);
  walker.h = 1;
  walker.hp = 0;
  world().RunFrame();
  EXPECT_DOUBLE_EQ(walker.x, 64);
  ASSERT_TRUE(walker.Exists());
  walker.hp = 3;
  chamber.opaque = false;
  world().RunFrame();
  EXPECT_DOUBLE_EQ(walker.x, 65);
}

TEST_F(CreatureMotionTest, OverlappingCreaturesDriftApartUnlessOneIsACritterOrFrozen) {
  tstWalker& left = Place<tstWalker>(64, 64);
  tstWalker& right = Place<tstWalker>(68, 64);
  world().RunFrame();
  EXPECT_DOUBLE_EQ(left.x, 63.5);
  EXPECT_DOUBLE_EQ(right.x, 68.5);
  // Not into a wall, though.
  Place<tstWall>(84, 64);
  world().RunFrame();
  EXPECT_DOUBLE_EQ(right.x, 68.5);
  // Nor off the shore: water one pixel further on holds the creature where it stands.
  tstWalker& shore = Place<tstWalker>(400, 64);
  tstWalker& pusher = Place<tstWalker>(404, 64);
  TheWaterTest() = [](double atX, double atY, bool, double) { return atX <= 399 && atY > 0; };
  world().RunFrame();
  TheWaterTest() = nullptr;
  EXPECT_DOUBLE_EQ(shore.x, 400);
  EXPECT_DOUBLE_EQ(pusher.x, 404.5);

  tstMoth& moth = Place<tstMoth>(200, 64);
  tstWalker& byMoth = Place<tstWalker>(204, 64);
  tstWalker& cold = Place<tstWalker>(300, 64);
  tstWalker& byCold = Place<tstWalker>(304, 64);
  cold.freeze = 10;
  world().RunFrame();
  EXPECT_DOUBLE_EQ(moth.x, 200);
  EXPECT_DOUBLE_EQ(byMoth.x, 204);
  EXPECT_DOUBLE_EQ(cold.x, 300);
  EXPECT_DOUBLE_EQ(byCold.x, 304);
}

TEST_F(CreatureMotionTest, EntityPlaceLeavesOutExcludedKindsAndChildrenOfExcludedParents) {
  tstWalker& probe = Place<tstWalker>(0, 0);
  Place<tstPup>(100, 100);
  EXPECT_EQ(EntityPlace(probe, 100, 100, KindOf<parEntity>(), {KindOf<parFamiliar>()}), nullptr);
  tstMoth& moth = Place<tstMoth>(104, 100);
  EXPECT_EQ(EntityPlace(probe, 100, 100, KindOf<parEntity>(), {KindOf<parFamiliar>()}), &moth);
  // Only the direct parent counts: a critter is two steps below parEntity.
  EXPECT_EQ(EntityPlace(probe, 100, 100, KindOf<parEntity>(), {KindOf<parEntity>(), KindOf<parFamiliar>()}),
            &moth);
  // The searched kind itself is never left out.
  EXPECT_EQ(EntityPlace(probe, 100, 100, KindOf<tstPup>(), {KindOf<parFamiliar>()})->Kind(),
            KindOf<tstPup>());
  EXPECT_EQ(EntityRectangle(probe, 0, 0, 15, 15, KindOf<parEntity>(), {}), nullptr) << "never the caller";
}

}  // namespace
