#include <gtest/gtest.h>

#include <cmath>

#include "content/gear.h"
#include "content/item_ids.h"
#include "engine/runtime/world.h"
#include "objects/placed/parSolid.h"
#include "player/player_fixture.h"

namespace {

class tstPlayerWall : public parSolid {};
TILLWICK_KIND(tstPlayerWall, {.parent = "parSolid"});

using MovementTest = PlayerTest;

TEST_F(MovementTest, HeldKeysWalkInWholePixelsAndAWallStopsTheAxis) {
  objPlayer& player = Player(100, 100);
  for (double top : {80, 96, 112}) Place<tstPlayerWall>(130, top, 16);
  Frame({InputEvent::Key('D', true)});
  EXPECT_DOUBLE_EQ(player.h, 0.15);
  EXPECT_EQ(player.x, 101);
  double lastX = player.x;
  for (int i = 0; i < 40; ++i) {
    Frame();
    EXPECT_EQ(player.x, std::floor(player.x)) << "frame " << i;
    EXPECT_GE(player.x, lastX);
    lastX = player.x;
  }
  // The 8-pixel box stops flush against the block.
  EXPECT_EQ(player.BoundingBox().right, 129);
  EXPECT_EQ(player.h, 0);
  EXPECT_EQ(player.y, 100);

  Frame({InputEvent::Key('D', false)});
  Frames(10);
  EXPECT_EQ(player.h, 0);
}

TEST_F(MovementTest, DiagonalsOppositesAndReversal) {
  objPlayer& player = Player(100, 100);
  Frame({InputEvent::Key('D', true), InputEvent::Key('S', true)});
  Frames(10);
  EXPECT_DOUBLE_EQ(player.h, 1.005);
  EXPECT_DOUBLE_EQ(player.v, 1.005);

  // Left against right: no push either way, and friction stops the axis.
  Frame({InputEvent::Key('A', true)});
  EXPECT_NEAR(player.h, 1.005 - 0.15, 1e-9);
  Frames(7);
  EXPECT_EQ(player.h, 0);
  EXPECT_DOUBLE_EQ(player.v, 1.005);

  // Reversing brakes by friction and pushes by acceleration in one frame.
  Frame({InputEvent::Key('A', false), InputEvent::Key('D', false), InputEvent::Key('S', false),
         InputEvent::Key('W', true)});
  EXPECT_NEAR(player.v, 1.005 - 0.15 - 0.15, 1e-9);
}

TEST_F(MovementTest, HeldStillByTheWorldKeepsItsSpeed) {
  objPlayer& player = Player(100, 100);
  Frame({InputEvent::Key('D', true)});
  Frames(10);
  bool held = true;
  ThePlayerWorld().holdsPlayer = [&] { return held; };
  Frames(3);
  // With the key still down the axis neither speeds up nor slows.
  EXPECT_DOUBLE_EQ(player.h, 1.005);
  EXPECT_FALSE(player.canMove);
  Frame({InputEvent::Key('D', false)});
  EXPECT_NEAR(player.h, 1.005 - 0.15, 1e-9);
}

TEST_F(MovementTest, DodgeRollsHopsAndWaitsForItsCooldown) {
  objPlayer& player = Player(100, 100);
  Frame({InputEvent::Key(vk::kSpace, true)});
  EXPECT_EQ(player.dodgeCd, 18);
  EXPECT_DOUBLE_EQ(player.invulFrames, 17);  // less the end step's count
  // The roll's speed, less one frame of friction, which also ends its slight rise at once.
  EXPECT_NEAR(player.h, 1.005 * 4 * std::cos(2 * 3.14159265358979 / 180) - 0.15, 1e-9);
  EXPECT_EQ(player.v, 0);
  EXPECT_EQ(player.dodgeY, 5);

  // Held or pressed again, nothing more for 18 frames; the 19th may roll.
  int framesToNext = 0;
  Frame({InputEvent::Key(vk::kSpace, false)});
  // Two frames a try: a press, and a release unless the dodge came.
  for (framesToNext = 1; framesToNext < 40; framesToNext += 2) {
    Frame({InputEvent::Key(vk::kSpace, true)});
    if (player.dodgeCd == 18) break;
    Frame({InputEvent::Key(vk::kSpace, false)});
  }
  EXPECT_GE(framesToNext, 19);
  EXPECT_LE(framesToNext, 20);
}

// A drawn bow holds the walk back more the longer it is drawn and keeps the player from rolling.
TEST_F(MovementTest, DrawingTheBowSlowsTheWalkAndForbidsTheRoll) {
  objPlayer& player = Player(100, 100);
  player.gearCurrent[ToId(Gear::Bow)] = ToId(Item::SlimeBow);
  player.gearCurrent[ToId(Gear::Quiver)] = ToId(Item::Quiver);
  player.toolbar = {ToId(Item::SlimeBow)};
  Frame({InputEvent::MouseMove(300, 100), InputEvent::MouseButton(mouse::kLeft, true),
         InputEvent::Key('D', true)});
  Frames(12);
  EXPECT_GT(player.bowCharge, 10);
  EXPECT_LT(std::abs(player.h), 0.2);
  Frame({InputEvent::Key(vk::kSpace, true)});
  EXPECT_EQ(player.dodgeCd, 0);
  EXPECT_EQ(player.invulFrames, 0);
}

TEST_F(MovementTest, DodgeStraightLeftDoesNotHop) {
  objPlayer& player = Player(100, 100);
  player.facing = -1;
  Frame({InputEvent::Key(vk::kSpace, true)});
  EXPECT_EQ(player.dodgeDir, 182);
  Frames(30);
  player.h = -1;
  player.v = 0;
  Frame({InputEvent::Key(vk::kSpace, false)});
  Frame();
  player.h = -1;
  Frame({InputEvent::Key(vk::kSpace, true)});
  EXPECT_EQ(player.dodgeDir, 180);
  EXPECT_EQ(player.dodgeY, 0);
}

}  // namespace

namespace {

TEST_F(MovementTest, TopSpeedByBuffAndFloor) {
  struct Case {
    const char* name;
    bool dexterous;
    int floor;
    double top;
  };
  const Case cases[] = {
      {"bare ground", false, 0, 1.005},
      {"a road", false, 2, 1.005 * 1.15},
      {"the railroad", true, 1, 1.005 * 1.9},
      {"dexterous on a road", true, 2, 1.005 * 1.9 * 1.15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThePlayerWorld().hasBuff = [&](int buff) { return c.dexterous && buff == kBuffDexterous; };
    ThePlayerWorld().floorAt = [&](double, double) { return c.floor; };
    objPlayer& player = Player(100, 300);
    Frame({InputEvent::Key('S', true)});
    Frames(20);
    EXPECT_NEAR(player.v, c.top, 1e-9);
    Frame({InputEvent::Key('S', false)});
    Frame();
    DestroyInstance(player);
  }
}

TEST_F(MovementTest, OffTheCameraThePlayerCannotMove) {
  objPlayer& player = Player(100, 100);
  Camera& camera = world().GetCamera();
  camera.width = 480;
  camera.height = 270;
  camera.x = 200;
  Frame({InputEvent::Key('D', true)});
  EXPECT_FALSE(player.canMove);
  EXPECT_EQ(player.h, 0);
  camera.x = 0;
  Frame();
  EXPECT_TRUE(player.canMove);
  EXPECT_GT(player.h, 0);
}

}  // namespace
