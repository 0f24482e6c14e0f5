/*
 * Calls the growth pass directly, without running frames, and counts how many calls bring a plant
 * to a ripe frame. A fixture helper plants one herb, gives a constant answer about irrigation and
 * loops over the pass. The tests compare those counts for dry and wet ground, for client and host,
 * and for planted and wild herbs.
 */
#include "resources/herb_process.h"

#include <gtest/gtest.h>

#include <set>

#include "app/game_host.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "net/session/roles.h"
#include "objects/objects_fixture.h"
#include "resources/objFlower.h"
#include "resources/objTree.h"
#include "resources/objTreeSapling.h"
#include "resources/objWheat.h"

namespace {

class HerbProcessTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    const auto assets = FindAssetsFolder();
    ASSERT_TRUE(!assets.empty() && LoadSpriteBank(assets.string()));
    SetRandomSeed(4);
  }
  // Passes of 20 frames until the plant is ripe, or gone, or the limit.
  template <class T>
  int PassesToRipen(bool wet, int limit = 1000) {
    Ref<T> plant = Create<T>(104, 104, 0);
    plant->imageIndex = 0;  // as planted
    plant->grows = true;
    const IrrigationTest irrigated = [wet](int, int) { return wet; };
    for (int pass = 1; pass <= limit; ++pass) {
      HerbProcess(irrigated);
      // The reference is tested first because a sapling that ripens leaves the world, and its
      // frame could then no longer be read.
      if (!plant || plant->imageIndex >= 2) return pass;
    }
    return -1;
  }
};

TEST_F(HerbProcessTest, StagesTakeTheirTimeAndIrrigationTwoAndAHalfTimesLess) {
  // A pass is a third of a second.
  EXPECT_EQ(PassesToRipen<objWheat>(false), 150 * 3);
  // 180 passes against 450 dry give the factor of 2.5; the sapling's 288 against 720 give the
  // same.
  EXPECT_EQ(PassesToRipen<objWheat>(true), 60 * 3);
  EXPECT_EQ(PassesToRipen<objTreeSapling>(false), 240 * 3);
  EXPECT_EQ(PassesToRipen<objTreeSapling>(true), 96 * 3);
}

TEST_F(HerbProcessTest, ASaplingBecomesATreeAndAFlowerOpensInAColour) {
  // The partner of a two-player game leaves that to the host.
  SetNetRole(NetRole::Client);
  // The limit of 400 lies above the 288 passes a wet sapling needs, so -1 comes from the role and
  // not from too little time.
  EXPECT_EQ(PassesToRipen<objTreeSapling>(true, 400), -1);
  EXPECT_EQ(world().Count(KindOf<objTree>()), 0);
  // The helper leaves an unripe plant standing, and it would spoil the count of saplings below.
  DestroyInstance(*world().Nth(KindOf<objTreeSapling>(), 0), false);
  SetNetRole(NetRole::NotConnected);
  PassesToRipen<objTreeSapling>(true);
  EXPECT_EQ(world().Count(KindOf<objTreeSapling>()), 0);
  EXPECT_EQ(world().Count(KindOf<objTree>()), 1);
  std::set<int> colours;
  for (int i = 0; i < 20; ++i) {
    Ref<objFlower> flower = Create<objFlower>(200, 200, 0);
    flower->imageIndex = 1;
    flower->grows = true;
    // With the timer already at its rate, a single pass opens the flower.
    flower->growthTimer = flower->growthRate;
    HerbProcess();
    colours.insert(int(flower->imageIndex));
    DestroyInstance(*flower, false);
  }
  EXPECT_EQ(colours, (std::set<int>{2, 3, 4}));
}

TEST_F(HerbProcessTest, AWildPlantDoesNotGrow) {
  Ref<objFlower> flower = Create<objFlower>(200, 200, 0);
  const double frame = flower->imageIndex;
  for (int i = 0; i < 400; ++i) HerbProcess();
  EXPECT_EQ(flower->imageIndex, frame);
  EXPECT_EQ(flower->growthTimer, 0);
}

}  // namespace
