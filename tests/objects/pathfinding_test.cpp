#include <gtest/gtest.h>

#include "content/item_ids.h"
#include "core/silent_sound.h"
#include "crafting/structures/objSignpost.h"
#include "engine/audio/audio.h"
#include "engine/io/temp_folder.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "objects/creatures/parAlly.h"
#include "objects/creatures/parCritter.h"
#include "objects/creatures/parEnemy.h"
#include "objects/objects_fixture.h"
#include "objects/placed/parResource.h"
#include "objects/placed/parStructure.h"

namespace {

class tstTraveller : public parAlly {};
TILLWICK_KIND(tstTraveller, {.parent = "parAlly"});

class tstShed : public parStructure {};
TILLWICK_KIND(tstShed, {.parent = "parStructure"});

class tstCalf : public parCritter {};
TILLWICK_KIND(tstCalf, {.parent = "parCritter"});

// Counts its attacks and otherwise attacks as every enemy does.
class tstWolf : public parEnemy {
 public:
  int attacks = 0;
  void OnAttack() override {
    ++attacks;
    parEnemy::OnAttack();
  }
};
TILLWICK_KIND(tstWolf, {.parent = "parEnemy"});

class PathfindingTest : public ObjectsTest {
 protected:
  // A wolf at (200, 200) and a traveller `distance` pixels to its right; the wolf's first scan comes
  // on the next frame.
  tstWolf& Meet(double distance) {
    tstWolf& wolf = Place<tstWolf>(200, 200);
    Place<tstTraveller>(200 + distance, 200);
    wolf.stateTimer = wolf.behaviourEngagementTime - 1;
    return wolf;
  }
  // Frames with the decision pass every fifth, as the world loop runs it.
  void Run(int frames, bool engagementPossible = true) {
    for (int frame = 0; frame < frames; ++frame) {
      if (world().Frame() % 5 == 0) PathfindProcess(engagementPossible);
      world().RunFrame();
    }
  }
};

TEST_F(PathfindingTest, TheDefaultTableGoesAfterPlayersThenBuildings) {
  tstWolf& wolf = Place<tstWolf>(0, 0);
  // Four livestock rows, which yield nothing while their kinds are absent, and the buildings last.
  ASSERT_EQ(wolf.behaviourTargets.size(), 6u);
  EXPECT_EQ(wolf.behaviourTargets[0].kind, KindOf<parAlly>());
  EXPECT_EQ(wolf.behaviourTargets[1].type, parPathfind::TargetType::Animal);
  EXPECT_EQ(wolf.behaviourTargets[5].type, parPathfind::TargetType::Structure);
  TheWorldFlags().invulnerableAnimals = true;
  EXPECT_EQ(Place<tstWolf>(32, 0).behaviourTargets.size(), 1u);
}

TEST_F(PathfindingTest, ATargetWithinReachIsChasedAndOneBeyondIsLeftAlone) {
  tstWolf& far = Meet(100);
  Run(10);
  EXPECT_EQ(far.stateCurrent, parPathfind::kIdle);
  EXPECT_FALSE(far.behaviourTarget);

  ResetWorld();
  world().SetRoomSize(1344, 1344);
  tstWolf& near = Meet(90);
  Run(10);
  EXPECT_EQ(near.stateCurrent, parPathfind::kChase);
  // Following its path, it closes in.
  Run(30);
  EXPECT_GT(near.x, 200);
}

// A creature on the move kicks up dust at its feet about one frame in three, standing still or frozen
// none, and the puffs leave the game's random numbers as they were.
TEST_F(PathfindingTest, AWalkingCreatureKicksUpDustAndAFrozenOneDoesNot) {
  tstWolf& wolf = Place<tstWolf>(200, 200);
  wolf.stateTimer = 0;
  wolf.behaviourEngagementTime = 100000;
  wolf.behaviourWander = false;
  SetRandomSeed(5);
  const double before = RandomSource(Rng()).Next();
  int puffs = 0;
  for (int i = 0; i < 300; ++i) {
    wolf.h = 1;
    const std::size_t had = wolf.dustParticles.size();
    world().RunFrame();
    if (wolf.dustParticles.size() > had) {
      ++puffs;
      EXPECT_NEAR(wolf.dustParticles.back().x, wolf.x - 1, 8) << "where it stood before this frame's step";
      EXPECT_NEAR(wolf.dustParticles.back().y, wolf.BoundingBox().bottom, 1);
    }
  }
  EXPECT_GT(puffs, 60);
  EXPECT_LT(puffs, 150);
  EXPECT_EQ(RandomSource(Rng()).Next(), before) << "the game's own draws are untouched";
  wolf.dustParticles.clear();
  wolf.h = 0;
  for (int i = 0; i < 50; ++i) world().RunFrame();
  EXPECT_TRUE(wolf.dustParticles.empty()) << "standing still";
  wolf.h = 1;
  wolf.freeze = 100;
  for (int i = 0; i < 50; ++i) {
    wolf.h = 1;
    world().RunFrame();
  }
  EXPECT_TRUE(wolf.dustParticles.empty()) << "frozen";
}

TEST_F(PathfindingTest, AnAttackComesAfterTheAttackTimeAndThenEveryTwo) {
  tstWolf& wolf = Meet(20);
  // Idle to chase at one decision pass, chase to attack at the next.
  Run(11);
  ASSERT_EQ(wolf.stateCurrent, parPathfind::kAttack);
  const int entered = wolf.stateTimer;
  Run(39 - entered);
  EXPECT_EQ(wolf.attacks, 0);
  Run(1);
  EXPECT_EQ(wolf.attacks, 1);
  Run(79);
  EXPECT_EQ(wolf.attacks, 1);
  Run(1);
  EXPECT_EQ(wolf.attacks, 2);
  // Frozen, it holds its blow though its timer runs on.
  wolf.freeze = 200;
  Run(100);
  EXPECT_EQ(wolf.attacks, 2);
}

TEST_F(PathfindingTest, AnOpenMenuCallsChasersOffUnlessTheyIgnoreMenus) {
  tstWolf& wolf = Meet(90);
  tstWolf& bold = Place<tstWolf>(200, 230);
  bold.behaviourIgnoreMenus = true;
  bold.stateTimer = bold.behaviourEngagementTime - 1;
  Run(10);
  ASSERT_EQ(wolf.stateCurrent, parPathfind::kChase);
  ASSERT_EQ(bold.stateCurrent, parPathfind::kChase);
  Run(5, false);
  EXPECT_EQ(wolf.stateCurrent, parPathfind::kIdle);
  EXPECT_EQ(bold.stateCurrent, parPathfind::kChase);
}

TEST_F(PathfindingTest, AStructureTakesTheBlowAndPausesItsRepairs) {
  tstWolf& wolf = Place<tstWolf>(0, 0);
  tstShed& shed = Place<tstShed>(16, 0);
  wolf.dmg = 2;
  wolf.behaviourTarget = Ref<Instance>(&shed);
  wolf.behaviourTargetType = parPathfind::TargetType::Structure;
  // The shed knocks with a sound of its own, as under the player's blow.
  AudioOpen();
  TempFolder folder;
  MakeSound(folder, "sndShedKnock");
  ASSERT_TRUE(SoundLoadIndex(folder.Path() / "sounds.index"));
  const SoundId knock = SoundFind("sndShedKnock");
  shed.hitSounds = {knock, knock};
  EnemyAttack(wolf);
  EXPECT_TRUE(SoundPlaying(knock));
  AudioClose();
  EXPECT_DOUBLE_EQ(shed.hp, 8);
  EXPECT_DOUBLE_EQ(shed.hpWhite, 10);
  EXPECT_DOUBLE_EQ(shed.regenDelay, 300);
}

// An animal felled by an enemy's blow gives the player nothing; one that lives through it is not marked.
TEST_F(PathfindingTest, AnAnimalAnEnemyKillsIsMarkedAsSo) {
  tstWolf& wolf = Place<tstWolf>(0, 0);
  wolf.dmg = 2;
  wolf.behaviourTargetType = parPathfind::TargetType::Animal;
  for (const double hp : {3.0, 2.0}) {
    SCOPED_TRACE(hp);
    tstCalf& calf = Place<tstCalf>(16, 0);
    calf.hp = calf.hpMax = hp;
    wolf.behaviourTarget = Ref<Instance>(&calf);
    EnemyAttack(wolf);
    EXPECT_DOUBLE_EQ(calf.hp, hp - 2);
    EXPECT_EQ(calf.killedByEnemy, hp <= 2);
    DestroyInstance(calf, false);
  }
}

// A scan passes over a thing to fetch that the bag has no room for, and over a signpost still being
// placed; the next row is taken instead.
TEST_F(PathfindingTest, AScanSkipsAFetchWithoutRoomAndASignpostInHand) {
  tstWolf& wolf = Place<tstWolf>(200, 200);
  Place<tstTraveller>(260, 200);
  objSignpost& sign = Place<objSignpost>(230, 200);
  wolf.behaviourTargets = {{.kind = KindOf<parResource>(), .type = parPathfind::TargetType::Pickup},
                           {.kind = KindOf<objSignpost>(), .type = parPathfind::TargetType::Structure},
                           {.kind = KindOf<parAlly>(), .type = parPathfind::TargetType::Player}};
  Place<parResource>(220, 200).item = Item::Wood;
  sign.placed = false;
  wolf.ScanTargets();
  EXPECT_EQ(wolf.behaviourEngagementCurrent, 2) << "no bag to put the wood in, the sign still in hand";
  sign.placed = true;
  wolf.ScanTargets();
  EXPECT_EQ(wolf.behaviourEngagementCurrent, 1);
}

}  // namespace
