/*
 * A star is followed from its spawner, through the fall, to the strike and the mining of what
 * landed. The tests step the world frame by frame, because the spawner counts its steps and struck
 * objects go in their own step after the impact. Drops are collected through a watcher that the
 * fixture sets and clears again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/game_host.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "inventory/drop_item.h"
#include "objects/objects_fixture.h"
#include "objects/placed/parStructure.h"
#include "resources/objRock.h"
#include "resources/objStarfall.h"
#include "resources/objStarfallSpawner.h"
#include "ui/effects/objSmallWhiteCircle.h"
#include "ui/effects/objSmoke.h"

namespace {

class tstStarShed : public parStructure {};
TILLWICK_KIND(tstStarShed, {.parent = "parStructure"});

class StarfallTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    const auto assets = FindAssetsFolder();
    ASSERT_TRUE(!assets.empty() && LoadSpriteBank(assets.string()));
    SetDropWatcher([this](Instance&, Item item, int count, const DropOptions&) {
      drops.push_back({item, count});
    });
    SetRandomSeed(2);
  }
  void TearDown() override {
    // The watcher holds a pointer to this fixture, so it is removed before the fixture goes.
    SetDropWatcher({});
    ObjectsTest::TearDown();
  }
  struct Drop {
    Item item;
    int count;
  };
  std::vector<Drop> drops;
};

TEST_F(StarfallTest, AStarFallsForAHundredAndSixtyEightStepsAndStrikesWhatStandsClose) {
  const double x = 400, y = 400;
  Ref<objRock> near = Create<objRock>(x + 20, y + 20, 0);  // 28 px away
  Ref<objRock> edge = Create<objRock>(x + 40, y, 0);       // between the two radii
  Ref<objRock> far = Create<objRock>(x + 60, y, 0);
  // About 31 pixels from the impact, which is inside the inner radius like the near rock.
  tstStarShed& shed = Place<tstStarShed>(x - 30, y - 8);
  Ref<objStarfallSpawner> falling = Create<objStarfallSpawner>(x, y, 0);
  // Negative y is upwards: the star starts half the solid grid's height above its landing point.
  EXPECT_DOUBLE_EQ(falling->spawnOffset, -kSolidGridCells * kSolidCellSize / 2.0);
  // Runs 167 steps, after which the spawner must still exist; the single frame below is the 168th.
  for (int step = 1; step < 168; ++step) world().RunFrame();
  ASSERT_TRUE(falling);
  EXPECT_EQ(world().Count(KindOf<objStarfall>()), 0);
  world().RunFrame();
  EXPECT_FALSE(falling);
  ASSERT_EQ(world().Count(KindOf<objStarfall>()), 1);
  // The impact takes the shed's hp in the same frame. The rock at 40 pixels only catches fire, and
  // the one at 60 is untouched.
  EXPECT_DOUBLE_EQ(shed.hp, 0);
  EXPECT_GT(edge->burn, 0);
  EXPECT_DOUBLE_EQ(far->burn, 0);
  // The near rock is removed one frame after the impact, so its absence and its drops can be
  // checked only now.
  world().RunFrame();
  EXPECT_FALSE(near) << "struck down in its own step";
  EXPECT_TRUE(edge);
  EXPECT_TRUE(far);
  EXPECT_FALSE(drops.empty()) << "with its own drops";
}

TEST_F(StarfallTest, AFallingStarBurnsAsItFallsAndLandsInAPuff) {
  Ref<objStarfallSpawner> falling = Create<objStarfallSpawner>(400, 400, 0);
  // Twenty steps are well short of the 168, so the star is still in the air when its trail is
  // examined.
  for (int step = 0; step < 20; ++step) world().RunFrame();
  int sparks = 0;
  world().ForEach<objSmallWhiteCircle>([&](objSmallWhiteCircle& spark) {
    ++sparks;
    EXPECT_TRUE(spark.glowing);
    EXPECT_EQ(spark.colorTwo, colors::kYellow) << "yellow while large, redder as it shrinks";
    EXPECT_LT(spark.y, 400) << "they trail the star high above its landing point";
  });
  EXPECT_GE(sparks, 10);
  EXPECT_GT(world().Count(KindOf<objSmoke>()), 0);
  while (falling) world().RunFrame();
  int landingPuffs = 0;
  world().ForEach<objSmoke>([&](objSmoke& puff) {
    // Only smoke within 2 pixels of the landing height counts, which leaves out the trail's smoke
    // higher up.
    if (std::abs(puff.y - 400) < 2) ++landingPuffs;
  });
  EXPECT_EQ(landingPuffs, 6);
}

TEST_F(StarfallTest, AMinedStarGivesStarFragments) {
  Ref<objStarfall> star = Create<objStarfall>(300, 300, 0);
  EXPECT_EQ(star->selectionSize, 2);
  // Zero hp stands in for the mining; the star then breaks in its next step.
  star->hp = 0;
  world().RunFrame();
  EXPECT_FALSE(star);
  ASSERT_FALSE(drops.empty());
  // Only the first drop is checked, so further drops may follow it.
  EXPECT_EQ(drops[0].item, Item::StarFragment);
  EXPECT_GE(drops[0].count, 1);
  EXPECT_LE(drops[0].count, 2);
}

}  // namespace
