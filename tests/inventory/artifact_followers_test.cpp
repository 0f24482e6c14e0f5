#include "inventory/artifact_followers.h"

#include <gtest/gtest.h>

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

}  // namespace
