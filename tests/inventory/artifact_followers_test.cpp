/*
 * Checks the two companions that stay beside the player: where they settle, how they approach,
 * what the halo's beam draws and burns, and the motes both leave behind. Followers are summoned by
 * a reward or directly, then looked up in the world by kind and moved by running frames. The beam
 * test draws straight onto a surface instead; it needs baked assets and a GL context and skips
 * without them.
 */
#include "inventory/artifact_followers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "app/game_host.h"
#include "assets/art/effects.h"
#include "enemies/objSkeleton.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
#include "inventory/inventory_fixture.h"
#include "inventory/item_pop_up.h"
#include "ui/effects/dust_record.h"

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

  // The player stands at (400, 400) facing right, so the lantern settles 16 behind at x 384 and
  // the halo 16 ahead at 416, both at y 384.
  RunFrames(600);
  EXPECT_NEAR(lantern.x, 384, 0.01);
  EXPECT_NEAR(lantern.y, 384, 0.01);
  EXPECT_NEAR(halo.x, 416, 0.01);
  EXPECT_NEAR(halo.y, 384, 0.01);

  player->facing = -1;
  double lastX = halo.x;
  // After the turn the halo's goal is 384, so its x may fall from 416 but not go below that.
  // Checking every frame catches an overshoot that the final position would hide.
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
  // No frame is run here: the call that draws the beam is also what lowers the skeleton's hp.
  halo.OnDraw();
  PopTarget();
  // The beam is some pixels wide, and white where it ends on the skeleton.
  const std::uint32_t beside = SurfaceGetPixel(canvas, 60, 34);
  const std::uint32_t end = SurfaceGetPixel(canvas, 100, 33);
  FreeSurface(canvas);
  StopRenderer();
  // The mask keeps the low 24 bits, so the top byte cannot make a black pixel pass as lit.
  EXPECT_NE(beside & 0xffffff, 0u) << "a pixel off the middle of the beam";
  EXPECT_EQ(end & 0xffffff, 0xffffffu) << "the white core at the end";
  EXPECT_LT(skeleton.hp, 10) << "and it burns";
}

// Both followers shed motes of their colour that drift off and fade: the lantern yellow ones, the halo
// white and yellow ones.
TEST_F(ArtifactFollowerTest, TheFollowersShedMotesOfTheirColour) {
  SummonArtifactFollower(ToId(Item::Lantern));
  SummonArtifactFollower(ToId(Item::Halo));
  auto& lantern = static_cast<objLanternArtifact&>(*world().Nth(KindOf<objLanternArtifact>(), 0));
  auto& halo = static_cast<objHaloArtifact&>(*world().Nth(KindOf<objHaloArtifact>(), 0));
  std::size_t mostLantern = 0;
  std::size_t mostHalo = 0;
  bool haloWhite = false;
  bool haloYellow = false;
  for (int i = 0; i < 300; ++i) {
    RunFrames(1);
    mostLantern = std::max(mostLantern, lantern.dustParticles.size());
    mostHalo = std::max(mostHalo, halo.dustParticles.size());
    for (const DustRecord& mote : lantern.dustParticles) {
      EXPECT_EQ(mote.sprite, sprParticle);
      EXPECT_EQ(mote.color, (Color{255, 255, 0}));
      EXPECT_DOUBLE_EQ(mote.fade, 0.035);
    }
    for (const DustRecord& mote : halo.dustParticles) {
      // Both flags stay set once their colour has turned up, so the two colours need not appear in
      // the same frame.
      haloWhite = haloWhite || mote.color == colors::kWhite;
      haloYellow = haloYellow || mote.color == Color{255, 255, 0};
    }
  }
  EXPECT_GT(mostLantern, 0u);
  EXPECT_LT(mostLantern, 20u) << "they fade out";
  EXPECT_GT(mostHalo, 0u);
  EXPECT_TRUE(haloWhite && haloYellow);
}

}  // namespace
