#include "objects/creatures/critters.h"

#include <gtest/gtest.h>

#include "combat/livestock.h"
#include "content/content_registry.h"
#include "engine/runtime/world.h"
#include "inventory/droids.h"
#include "inventory/drop_item.h"
#include "objects/creatures/companions.h"
#include "objects/objects_fixture.h"
#include "objects/placed/parResource.h"
#include "objects/rewards.h"
#include "objects/world_flags.h"
#include "quests/dungeons/dungeon_rooms.h"
#include "resources/objBobber.h"
#include "world/current_lands.h"
#include "world/land_grid.h"

namespace {

class CrittersTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    SetCurrentLands(&lands);
    SetDropWatcher([this](Instance&, Item item, int count, const DropOptions&) {
      drops.push_back({item, count});
    });
  }
  void TearDown() override {
    SetDropWatcher({});
    SetCurrentLands(nullptr);
    ObjectsTest::TearDown();
  }
  void Own(int count) {
    for (int i = 0; i < count; ++i) lands.owned.Set(i % kLandsAcross, i / kLandsAcross, true);
  }
  int Dropped(Item item) const {
    int total = 0;
    for (const auto& [what, count] : drops) total += what == item ? count : 0;
    return total;
  }
  LandGrid lands;
  std::vector<std::pair<Item, int>> drops;
};

// Cows and chickens leave poop while at most four a land lie about: 8 on two lands still allows one.
TEST_F(CrittersTest, TheProduceTimerKeepsToThePoopCap) {
  Own(2);
  for (const int lying : {8, 9}) {
    SCOPED_TRACE(lying);
    drops.clear();
    for (int i = 0; i < lying; ++i) Place<parResource>(300 + 20 * i, 300).item = Item::Poop;
    objCow& cow = Place<objCow>(100, 100);
    cow.OnAlarm(1);
    EXPECT_EQ(Dropped(Item::Poop), lying == 8 ? 1 : 0);
    EXPECT_GT(cow.Alarm(1), 0);
    world().ForEach<parResource>([](parResource& item) { DestroyInstance(item, false); });
    DestroyInstance(cow, false);
  }
}

// The sheep's test counts every ground item, poop or not.
TEST_F(CrittersTest, ASheepLeavesNothingOnCrowdedGround) {
  Own(2);
  for (int i = 0; i < 3; ++i) Place<parResource>(300 + 20 * i, 300).item = Item::Wood;
  Place<objSheep>(100, 100).OnAlarm(1);
  EXPECT_EQ(Dropped(Item::Poop), 0);
}

// A resting animal gives nothing; a ready one gives and rests; a cow is never petted.
TEST_F(CrittersTest, PettingNeedsAReadyPettableAnimal) {
  objChicken& chicken = Place<objChicken>(100, 100);
  chicken.Pet(false);
  EXPECT_GE(Dropped(Item::Egg) + Dropped(Item::GoldenEgg), 1);
  EXPECT_GE(chicken.petDelay, 30 * 60);
  drops.clear();
  chicken.Pet(false);
  EXPECT_TRUE(drops.empty());
  objCow& cow = Place<objCow>(200, 100);
  cow.Pet(false);
  EXPECT_TRUE(drops.empty());
  cow.OnStep();
  EXPECT_FALSE(cow.usable);
}

// Fed without any bonus, the deer's coins are doubled after rounding: an even number from 8 to 16.
TEST_F(CrittersTest, AFedDeerGivesAnEvenHeapOfCoins) {
  for (int i = 0; i < 20; ++i) {
    drops.clear();
    objMagicDeer& deer = Place<objMagicDeer>(100, 100);
    deer.hp = 1;
    EXPECT_TRUE(FeedAnimal(deer));
    const int coins = Dropped(Item::Coin);
    EXPECT_EQ(coins % 2, 0);
    EXPECT_GE(coins, 8);
    EXPECT_LE(coins, 16);
    EXPECT_EQ(deer.hp, deer.hpMax);
    DestroyInstance(deer, false);
  }
}

TEST_F(CrittersTest, ABurningCowGivesCookedMeatAndItsHide) {
  objCow& cow = Place<objCow>(100, 100);
  cow.burn = 60;
  DestroyInstance(cow);
  EXPECT_EQ(Dropped(Item::CookedMeat), 1);
  EXPECT_EQ(Dropped(Item::Meat), 0);
  EXPECT_GE(Dropped(Item::Hide), 1);
}

// Two pets can only come of an old fault: the first is kept, not both thrown away.
TEST_F(CrittersTest, OfTwoPetsOneStays) {
  Place<objPet>(100, 100);
  Place<objPet>(140, 100);
  KeepOnePet();
  EXPECT_EQ(world().Count(KindOf<objPet>()), 1);
}

// A droid whose target vanished on the way goes back behind the player without drifting on.
TEST_F(CrittersTest, ADroidStopsWhenItsTargetVanishes) {
  objDroid& droid = Place<objDroid>(100, 100);
  parResource& item = Place<parResource>(200, 100);
  droid.target = Ref<Instance>(item);
  droid.targetMode = objDroid::kCollect;
  droid.OnEndStep();
  EXPECT_GT(droid.h, 1);
  DestroyInstance(item, false);
  const double x = droid.x;
  droid.OnEndStep();
  EXPECT_EQ(droid.targetMode, objDroid::kFollow);
  EXPECT_EQ(droid.h, 0);
  EXPECT_EQ(droid.x, x);
}

// One identity sparkles as it hovers, about once in a hundred frames; the others never do.
TEST_F(CrittersTest, OnlyTheSparklingDroidSheds) {
  for (const int identity : {20, 5}) {
    SCOPED_TRACE(identity);
    objDroid& droid = Place<objDroid>(100, 100);
    droid.droidId = identity;
    for (int frame = 0; frame < 1000; ++frame) droid.OnEndStep();
    EXPECT_EQ(droid.dustParticles.empty(), identity != 20);
    DestroyInstance(droid, false);
  }
}

// Three skins are the plain droid in white; every other has a look of its own, and a few a white beam.
TEST(DroidSkins, ThreeArePlainAndTheRestHaveALookOfTheirOwn) {
  for (int skin = 0; skin < kDroidSkins; ++skin) {
    const DroidIdentity& identity = DroidIdentityOf(skin);
    const bool plain = skin >= 76 && skin <= 78;
    const bool white = plain || skin == 42 || skin == 48 || skin == 57 || skin == 61 || skin == 73;
    EXPECT_EQ(identity.frame == 0, plain) << skin;
    EXPECT_EQ(identity.color == colors::kWhite, white) << skin;
    EXPECT_TRUE(identity.label.empty()) << skin;
  }
}

TEST_F(CrittersTest, PetKindsFollowTheHiddenSwitchLimitedToTheFive) {
  EXPECT_EQ(PetKindChosen(2, 9), 5);
  EXPECT_EQ(PetKindChosen(2, 0), 2);
  EXPECT_EQ(PetKindChosen(3, 1), 1);
}

// With three lands the rare roll changes nothing, whatever the biome.
TEST_F(CrittersTest, TheCatchIsFishSeaweedOrSandBelowFourLands) {
  Own(3);
  for (int i = 0; i < 500; ++i) {
    const Item caught = RollCatch(100, 100);
    EXPECT_TRUE(caught == Item::Fish || caught == Item::Seaweed || caught == Item::Sand);
  }
}

}  // namespace

namespace {

class BugsTest : public CrittersTest {
 protected:
  void SetUp() override {
    CrittersTest::SetUp();
    // Water from x = 200 on.
    TheWaterTest() = [](double x, double, bool, double) { return x >= 200; };
  }
  void TearDown() override {
    TheWaterTest() = {};
    CrittersTest::TearDown();
  }
};

// At the shore the blocked axis stops and the other keeps going; a flyer passes over a rock.
TEST_F(BugsTest, AFlyerStopsAtTheWaterOnTheBlockedAxisOnly) {
  objButterfly& bug = Place<objButterfly>(199.8, 100);
  bug.h = 0.3;
  bug.v = 0.2;
  bug.OnEndStep();
  EXPECT_EQ(bug.h, 0);
  EXPECT_DOUBLE_EQ(bug.y, 100.2);
  EXPECT_LT(bug.x, 200);
  EXPECT_DOUBLE_EQ(bug.v, 0.2);
}

// A fairy in a dungeon chamber not yet opened waits there, still as the chamber's other creatures.
TEST_F(BugsTest, AFairyInAHiddenChamberWaits) {
  objDungeonRoom& chamber = Place<objDungeonRoom>(0, 0, 128);
  objFairy& fairy = Place<objFairy>(64, 64);
  fairy.flash = 5;
  fairy.OnEndStep();
  EXPECT_DOUBLE_EQ(fairy.flash, 5);
  chamber.opaque = false;
  fairy.OnEndStep();
  EXPECT_DOUBLE_EQ(fairy.flash, 4);
}

// Caught, a bug gives its bottled kind and its experience; one already fading at dawn gives none.
TEST_F(BugsTest, ACaughtBugGivesItsExperienceUnlessItWasFading) {
  struct Receiver : XpReceiver {
    bool TakesXp() const override { return true; }
    double XpFactor() const override { return 1; }
    void AddXpToGain(int amount) override { gained += amount; }
    int gained = 0;
  } receiver;
  SetXpReceiver(&receiver);
  Place<objTorchBug>(100, 100).Capture();
  EXPECT_EQ(receiver.gained, 5);
  objTorchBug& fading = Place<objTorchBug>(120, 100);
  fading.disappear = true;
  fading.Capture();
  EXPECT_EQ(receiver.gained, 5);
  SetXpReceiver(nullptr);
}

}  // namespace
