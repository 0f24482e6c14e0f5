#include "inventory/artifact_followers.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "app/game_host.h"
#include "enemies/objSkeleton.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
#include "inventory/inventory_fixture.h"
#include "inventory/item_pop_up.h"

namespace {

using ArtifactFollowerTest = InventoryTest;

TEST_F(ArtifactFollowerTest, TheLanternTrailsAndTheHaloLeadsWithoutOvershooting) {
  player->maxSpd = 1;
  player->facing = 1;
  ApplyReward(ToId(Item::Lantern));
  ApplyReward(ToId(Item::Lantern));
  SummonArtifactFollower(ToId(Item::Halo));
  ASSERT_EQ(world().Count(KindOf<objLanternArtifact>()), 1) << "one follower of each kind";
  auto& lantern = static_cast<objLanternArtifact&>(*world().Nth(KindOf<objLanternArtifact>(), 0));
  auto& halo = static_cast<objHaloArtifact&>(*world().Nth(KindOf<objHaloArtifact>(), 0));
  lantern.x = 0;
  lantern.y = 0;
  halo.x = 500;
  RunFrames(1);
  EXPECT_GT(lantern.x, 5) << "far away, it closes in fast";

  RunFrames(600);
  EXPECT_NEAR(lantern.x, 384, 0.01);
  EXPECT_NEAR(lantern.y, 384, 0.01);
  EXPECT_NEAR(halo.x, 416, 0.01);
  EXPECT_NEAR(halo.y, 384, 0.01);

  player->facing = -1;
  double lastX = halo.x;
  for (int i = 0; i < 600; ++i) {
    RunFrames(1);
    EXPECT_LE(halo.x, lastX) << "each axis approaches without passing its target";
    EXPECT_GE(halo.x, 384);
    lastX = halo.x;
  }
  EXPECT_NEAR(halo.x, 384, 0.01);
  EXPECT_NEAR(lantern.x, 416, 0.01);
}

// The halo burns a skeleton in reach with the game's drawing-only laser: a glowing yellow beam from above
// the halo, white where it ends on the skeleton.
TEST_F(ArtifactFollowerTest, TheHalosBeamIsALaserThatGlowsWhereItEnds) {
  const auto assets = FindAssetsFolder();
  if (assets.empty() || !LoadSpriteBank(assets.string())) GTEST_SKIP() << "no baked assets";
  if (!StartHeadlessRenderer(128, 64)) GTEST_SKIP() << "no headless GL context on this machine";
  objHaloArtifact& halo = Place<objHaloArtifact>(20, 50);
  objSkeleton& skeleton = Place<objSkeleton>(100, 33);
  skeleton.hp = 10;
  const SurfaceId canvas = CreateSurface(128, 64);
  PushTarget(canvas);
  ClearTarget(colors::kBlack, 1);
  halo.OnDraw();
  PopTarget();
  // The beam is some pixels wide, and white where it ends on the skeleton.
  const std::uint32_t beside = SurfaceGetPixel(canvas, 60, 34);
  const std::uint32_t end = SurfaceGetPixel(canvas, 100, 33);
  FreeSurface(canvas);
  StopRenderer();
  EXPECT_NE(beside & 0xffffff, 0u) << "a pixel off the middle of the beam";
  EXPECT_EQ(end & 0xffffff, 0xffffffu) << "the white core at the end";
  EXPECT_LT(skeleton.hp, 10) << "and it burns";
}

}  // namespace
