/*
 * Plants are created in a test world, hit or brought to zero hp, and stepped frame by frame to see
 * when they go and what they give. The fixture lists a picker among the players and collects drops
 * and XP in two vectors, which the tests read afterwards. A hit is sent as a user event, and the
 * plant's removal is checked only after the next RunFrame. A fixed random seed keeps the drawn
 * frames and counts repeatable.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/game_host.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "inventory/drop_item.h"
#include "objects/creatures/parAlly.h"
#include "objects/objects_fixture.h"
#include "objects/rewards.h"
#include "resources/objBeet.h"
#include "resources/objBush.h"
#include "resources/objCotton.h"
#include "resources/objFlower.h"
#include "resources/objLavender.h"
#include "resources/objNightshade.h"
#include "resources/objPumpkin.h"
#include "resources/objRerudubloom.h"
#include "resources/objWheat.h"
#include "world/land_templates.h"

namespace {

class tstPicker : public parAlly {};
TILLWICK_KIND(tstPicker, {.parent = "parAlly"});

// Keeps each grant as its own entry, so comparing with {1} checks the amount and also that it was
// given exactly once.
class XpLog : public XpReceiver {
 public:
  std::vector<int> gained;
  bool TakesXp() const override { return true; }
  double XpFactor() const override { return 1; }
  void AddXpToGain(int amount) override { gained.push_back(amount); }
};

class PlantsTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    const auto assets = FindAssetsFolder();
    ASSERT_TRUE(!assets.empty() && LoadSpriteBank(assets.string()));
    // The picker stands about 707 pixels from the plants at (100, 100), since both coordinates
    // differ by 500.
    tstPicker& picker = Place<tstPicker>(600, 600);
    picker.dmg = 1;
    Players().push_back(Ref<parEntity>(&picker));
    SetXpReceiver(&xp);
    // The watcher captures the fixture itself, so it must not outlive the test; TearDown clears
    // it.
    SetDropWatcher([this](Instance&, Item item, int count, const DropOptions&) {
      drops.push_back({item, count});
    });
    SetRandomSeed(3);
  }
  void TearDown() override {
    // Both hooks refer to members of this fixture. They are cleared before it is destroyed, or a
    // later drop or XP grant would write into a dead object.
    SetDropWatcher({});
    SetXpReceiver(nullptr);
    ObjectsTest::TearDown();
  }
  struct Drop {
    Item item;
    int count;
  };
  XpLog xp;
  std::vector<Drop> drops;
};

TEST_F(PlantsTest, AWildBushStandsRipeAndOneHitPicksItsBerries) {
  // The set keeps each frame once, so the equality below asks that both 2 and 3 turn up in forty
  // creations and that no other frame does.
  std::set<int> frames;
  for (int i = 0; i < 40; ++i) {
    objBush& bush = *Create<objBush>(100, 100, 0).Get();
    frames.insert(int(bush.imageIndex));
    EXPECT_FALSE(bush.grows);
    DestroyInstance(bush, false);
  }
  EXPECT_EQ(frames, (std::set<int>{2, 3}));
  Ref<objBush> bush = Create<objBush>(100, 100, 0);
  bush->killedByPlayer = 60;
  world().RunUserEvent(*bush, GameObject::kHit);
  ASSERT_TRUE(bush) << "the plant goes in its own step";
  world().RunFrame();
  EXPECT_FALSE(bush);
  // One entry in all: the forty ripe bushes destroyed with false above left no drops behind.
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].item, Item::Berry);
  EXPECT_GE(drops[0].count, 1);
  EXPECT_LE(drops[0].count, 4);
  EXPECT_EQ(xp.gained, std::vector<int>{1});
}

TEST_F(PlantsTest, APlantedBushGrowsSmallAndShrugsOffHitsUntilRipe) {
  Ref<objBush> bush = Create<objBush>(100, 100, 0);
  bush->imageIndex = 0;  // as the seed sets it
  world().RunFrame();
  // A new bush has grows false; the first step with frame 0 is what turns it into a growing one.
  EXPECT_TRUE(bush->grows);
  world().RunFrame();
  EXPECT_DOUBLE_EQ(bush->xscale, 0.5);
  world().RunUserEvent(*bush, GameObject::kHit);
  world().RunFrame();
  ASSERT_TRUE(bush) << "a growing plant ignores the hit";
  // The frame is set by hand instead of waiting for growth. The scale follows in the next step,
  // from 0.5 at frame 0 to 0.75 at frame 1.
  bush->imageIndex = 1;
  world().RunFrame();
  EXPECT_DOUBLE_EQ(bush->xscale, 0.75);
  // Destroyed unripe by other means: nothing to pick.
  DestroyInstance(*bush);
  EXPECT_TRUE(drops.empty());
}

TEST_F(PlantsTest, AWildFlowerBloomsInOneOfItsColours) {
  std::set<int> frames;
  for (int i = 0; i < 60; ++i) {
    objFlower& flower = *Create<objFlower>(100, 100, 0).Get();
    frames.insert(int(flower.imageIndex));
    DestroyInstance(flower, false);
  }
  EXPECT_EQ(frames, (std::set<int>{2, 3, 4}));
  objFlower& flower = *Create<objFlower>(100, 100, 0).Get();
  // Zero hp without a hit event also leads to the harvest, in the plant's own step.
  flower.hp = 0;
  world().RunFrame();
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].item, Item::Flower);
  EXPECT_EQ(drops[0].count, 1);
  EXPECT_EQ(xp.gained, std::vector<int>{1}) << "half of one, rounded up";
}

// Crops give their harvest only once ripe; wild herbs at any frame.
TEST_F(PlantsTest, WhatEachCropAndHerbGivesAndWhen) {
  struct Case {
    const char* name;
    // The lambdas capture nothing, so a plain function pointer holds them, and the shared base
    // reference lets one loop drive every kind.
    Ref<parHerb> (*make)();
    Item item;
    // Upper bound of the count in the single drop; the loop checks no lower bound.
    int most;
    bool grows;
  };
  const Case cases[] = {
      {"wheat", [] { return Ref<parHerb>(Create<objWheat>(100, 100, 0).Get()); }, Item::Wheat, 1, true},
      {"beet", [] { return Ref<parHerb>(Create<objBeet>(100, 100, 0).Get()); }, Item::Beet, 1, true},
      {"cotton", [] { return Ref<parHerb>(Create<objCotton>(100, 100, 0).Get()); }, Item::Fiber, 4, true},
      {"pumpkin", [] { return Ref<parHerb>(Create<objPumpkin>(100, 100, 0).Get()); }, Item::Pumpkin, 1, true},
      {"nightshade", [] { return Ref<parHerb>(Create<objNightshade>(100, 100, 0).Get()); }, Item::NightShade,
       1, false},
      {"lavender", [] { return Ref<parHerb>(Create<objLavender>(100, 100, 0).Get()); }, Item::Lavender, 1,
       false},
      {"rerudubloom", [] { return Ref<parHerb>(Create<objRerudubloom>(100, 100, 0).Get()); },
       Item::Rerudubloom, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Frame 0 is unripe and 2 is ripe for the kinds that grow. Wheat survives the hit at 0 and
    // gives one drop at 2, while nightshade gives its drop at both.
    for (double frame : {0.0, 2.0}) {
      drops.clear();
      Ref<parHerb> plant = c.make();
      // Read before the frame is changed, so this is the value the kind has at creation.
      EXPECT_EQ(plant->grows, c.grows);
      plant->imageIndex = frame;
      world().RunUserEvent(*plant, GameObject::kHit);
      world().RunFrame();
      const bool harvested = !c.grows || frame >= 2;
      EXPECT_EQ(!plant, harvested) << "frame " << frame;
      // A crop that survived is destroyed before the drops are counted, so the zero expected below
      // covers both the ignored hit and the unripe destruction.
      if (plant) DestroyInstance(*plant);
      ASSERT_EQ(drops.size(), harvested ? 1u : 0u) << "frame " << frame;
      if (harvested) {
        EXPECT_EQ(drops[0].item, c.item);
        EXPECT_LE(drops[0].count, c.most);
      }
    }
  }
}

TEST_F(PlantsTest, TheLandTemplatesNamesOfNodesFindTheirKinds) {
  for (LandObject object : {LandObject::Flower, LandObject::BonePile, LandObject::GiantCrystal}) {
    EXPECT_TRUE(FindKind(LandObjectName(object))) << LandObjectName(object);
  }
}

}  // namespace
