/*
 * Exercises the particle effects: dust bursts and loose dust records, circle bursts, single
 * circles, smoke, fire and the glow orders. A burst is one instance that holds a list of records,
 * so the tests change records directly, run frames and see when the instance ends. Spawners that
 * may refuse return an empty Ref, which is why their results are tested before use. Lifetimes
 * follow from a duration or a fade per frame, and the fixture's fixed random seed keeps the random
 * parts repeatable.
 */
#include <gtest/gtest.h>

#include "assets/art/effects.h"
#include "engine/runtime/world.h"
#include "ui/effects/dust_record.h"
#include "ui/effects/effects_fixture.h"
#include "ui/effects/fire_effect.h"
#include "ui/effects/glow_orders.h"
#include "ui/effects/objCircle.h"
#include "ui/effects/objDust.h"
#include "ui/effects/objSmallWhiteCircle.h"
#include "ui/effects/objSmoke.h"

namespace {

// Does nothing itself; it gives the spawners an instance to take a position and depth from.
class tstFxThing : public Instance {};
TILLWICK_KIND(tstFxThing, {});

using ParticlesTest = EffectsTest;

TEST_F(ParticlesTest, TheDustCapRefusesOnlyPastTwentyBursts) {
  // The cap looks at how many bursts are alive before the new one: with 20 it still spawns, with
  // 21 it refuses, so 21 is the most there can be.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(DustSpawn(0, 0, 0, 1));
  Ref<objDust> twentyFirst = DustSpawn(10, 20, 5, 3);
  ASSERT_TRUE(twentyFirst) << "twenty alive still lets one more through";
  EXPECT_EQ(twentyFirst->ar.size(), 3u);
  EXPECT_EQ(twentyFirst->ar[0].x, 10);
  EXPECT_EQ(twentyFirst->ar[0].sprite, sprDust);
  EXPECT_FALSE(DustSpawn(0, 0, 0, 1)) << "twenty-one alive";
  EXPECT_EQ(Count<objDust>(), 21);
}

TEST_F(ParticlesTest, ABurstEndsOnlyOnceEveryRecordIsBelowZero) {
  Ref<objDust> burst = DustSpawn(0, 0, 0, 2);
  // One step takes 0.05 - 0.05 to exactly 0, which is not below zero, and the next takes it to
  // -0.05. Both records get the same values so that they run out together.
  for (DustRecord& record : burst->ar) {
    record.alpha = 0.05;
    record.fade = 0.05;
  }
  world().RunFrame();
  EXPECT_TRUE(burst) << "records at exactly 0 keep it";
  world().RunFrame();
  EXPECT_FALSE(burst);

  Ref<objDust> empty = DustSpawn(0, 0, 0, 0);
  world().RunFrame();
  EXPECT_FALSE(empty) << "a burst of none is done at once";
}

TEST_F(ParticlesTest, DustRecordsGrowSpinMoveAndFade) {
  DustList list;
  DustRecord& mote = DustEntityAdd(list, 50, 60);
  mote.targetScale = 0.25;
  mote.speed = 1;
  mote.direction = 90;
  mote.spin = 10;
  // The first record is filled in before this one is added, and the checks below go through the
  // list instead of the earlier reference. At 0.05 this record reaches 0 in a single step of the
  // default fade.
  DustEntityAdd(list, 0, 0).alpha = 0.05;
  DustEntityStep(list);
  // Unlike a burst, which waits for values below zero, the list drops a record as soon as it is at
  // 0.
  ASSERT_EQ(list.size(), 1u) << "the one at 0 is dropped";
  EXPECT_DOUBLE_EQ(list[0].xscale, 0.1);
  // Direction 90 points up and y grows downward, so a speed of 1 takes 60 to 59.
  EXPECT_DOUBLE_EQ(list[0].y, 59);
  EXPECT_DOUBLE_EQ(list[0].angle, 10);
  EXPECT_DOUBLE_EQ(list[0].alpha, 0.95);
  DustEntityStep(list);
  DustEntityStep(list);
  // The scale grows by 0.1 a step. At 0.2 it is still under the target of 0.25, so the third step
  // is added whole and ends at 0.3.
  EXPECT_NEAR(list[0].xscale, 0.3, 1e-9) << "growth may pass the target by one step";
}

TEST_F(ParticlesTest, ThePresetRingFliesOutEveryFortyFiveDegrees) {
  tstFxThing& thing = *Create<tstFxThing>(40, 30, 7);
  CircleSpawnPreset(thing);
  Ref<objCircle> ring;
  // The preset's ring is looked up in the world, where it is the one objCircle.
  world().ForEach<objCircle>([&](objCircle& found) { ring = Ref<objCircle>(found); });
  ASSERT_TRUE(ring);
  EXPECT_EQ(ring->y, 28);
  EXPECT_EQ(ring->depth, 6);
  ASSERT_EQ(ring->ar.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(ring->ar[i].direction, 45.0 * double(i));
    EXPECT_EQ(ring->ar[i].speed, 1.2);
  }
}

TEST_F(ParticlesTest, HowLongACircleBurstLives) {
  struct Case {
    const char* name;
    bool bouncy;
    bool ignoreOpt;
    double duration;
    int lastFrame;
  };
  // Life grows in step with the duration: three times 200 gives three times 15 frames. Without
  // bouncing a burst ends in its first frame, unless ignoreOpt keeps the ease.
  const Case cases[] = {
      {"default", true, false, 200, 15},
      {"slow", true, false, 600, 45},
      {"no bouncing", false, false, 200, 1},
      {"ease kept", false, true, 200, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameOptions().bouncyAnimations = c.bouncy;
    Ref<objCircle> burst = CircleSpawn(0, 0, 0, 3);
    burst->ignoreOpt = c.ignoreOpt;
    for (CircleRecord& record : burst->ar) record.duration = c.duration;
    EXPECT_EQ(FramesUntil([&] { return !burst; }), c.lastFrame);
  }
}

TEST_F(ParticlesTest, ATwoColouredCircleFadesFromColourTwoToColourOne) {
  Ref<objCircle> burst = CircleSpawn(0, 0, 0, 1);
  CircleRecord& record = burst->ar[0];
  record.colorOne = colors::kWhite;
  record.colorTwo = colors::kRed;
  record.maxSize = 10;
  world().RunFrame();
  const Color large = *record.drawnColor;
  // The share of the second colour is size / maxSize: red at the full 10, and nearly white by the
  // time the size is under 2.
  EXPECT_EQ(large, MergeColor(colors::kWhite, colors::kRed, record.size / 10));
  for (int i = 0; i < 14 && record.size >= 2; ++i) world().RunFrame();
  ASSERT_TRUE(burst);
  EXPECT_LT(record.size, 2);
  // White has more green in it than red has, so this channel shows which way the mix has moved.
  EXPECT_GT(record.drawnColor->g, large.g) << "whiter as it shrinks";

  Ref<objCircle> plain = CircleSpawn(0, 0, 0, 1);
  plain->ar[0].colorOne = colors::kBlue;
  world().RunFrame();
  // With no second colour, the first is drawn 5% toward white.
  EXPECT_EQ(*plain->ar[0].drawnColor, MergeColor(colors::kBlue, colors::kWhite, 0.05));
}

TEST_F(ParticlesTest, ASingleCircleTakesItsOwnDepthAndLivesBySpeedOfItsEase) {
  Ref<objSmallWhiteCircle> circle = SingleCircleSpawn(0, 0, 100);
  // The 100 handed to the spawner is not kept.
  EXPECT_EQ(circle->depth, -2);
  EXPECT_EQ(FramesUntil([&] { return !circle; }), 15);

  Ref<objSmallWhiteCircle> spark = SingleCircleSpawn(0, 50, 0);
  spark->fadeAmount = 600;
  spark->colorTwo = colors::kYellow;
  world().RunFrame();
  EXPECT_EQ(spark->depth, -50 + 4) << "a two-coloured one sorts among things";
  // One frame ran above, so this makes 45 in all, the same as a circle burst with a duration of
  // 600.
  EXPECT_EQ(FramesUntil([&] { return !spark; }), 44);

  GameOptions().bouncyAnimations = false;
  Ref<objSmallWhiteCircle> flat = SingleCircleSpawn(0, 0, 0);
  world().RunFrame();
  EXPECT_FALSE(flat);
}

TEST_F(ParticlesTest, ANewPuffLeavesAGatheringOfTwentyFourOrMore) {
  for (int i = 0; i < 22; ++i) Create<objSmoke>(0, 0, 0);
  world().RunFrame();
  Ref<objSmoke> twentyThird = Create<objSmoke>(0, 0, 0);
  world().RunFrame();
  EXPECT_TRUE(twentyThird) << "22 others";
  Ref<objSmoke> twentyFourth = Create<objSmoke>(0, 0, 0);
  world().RunFrame();
  // A puff is judged in its own first frame, and just the new one goes: 22 others let it stay, 23
  // do not, and the older puffs are untouched.
  EXPECT_FALSE(twentyFourth) << "23 others";
  EXPECT_EQ(Count<objSmoke>(), 23);
}

TEST_F(ParticlesTest, APuffRisesDriftsSwellsAndStopsOnItsLastFrame) {
  Ref<objSmoke> puff = Create<objSmoke>(100, 100, 0);
  puff->spd = 0.4;
  puff->fade = 0.005;
  EXPECT_EQ(puff->imageIndex, 3);
  world().RunFrame();
  EXPECT_DOUBLE_EQ(puff->y, 99.6);
  EXPECT_DOUBLE_EQ(puff->x, 100.1);
  for (int i = 0; i < 150; ++i) world().RunFrame();
  EXPECT_NEAR(puff->xscale, 0.5, 1e-4) << "the swell has settled";
  EXPECT_EQ(puff->imageIndex, puff->ImageNumber() - 1);
  // 1 + 150 + 49 frames make 200, which is 1 / 0.005: the puff lasts until its fade has used up
  // the full opacity.
  EXPECT_EQ(FramesUntil([&] { return !puff; }), 49);
}

TEST_F(ParticlesTest, FireThrowsGlowingSparksFromYellowToWhiteAndSomeSmoke) {
  tstFxThing& thing = *Create<tstFxThing>(0, 0, 0);
  // No frame runs between the calls, so no spark or puff has faded before the counting. The limits
  // of 15 and 45 are wide because each call leaves the throw to chance.
  for (int i = 0; i < 60; ++i) FireEffect(thing);
  int sparks = 0;
  world().ForEach<objSmallWhiteCircle>([&](objSmallWhiteCircle& spark) {
    ++sparks;
    EXPECT_EQ(spark.colorOne, colors::kWhite);
    EXPECT_EQ(spark.colorTwo, colors::kYellow);
    EXPECT_TRUE(spark.glowing);
    EXPECT_GE(spark.Direction(), 60);
    // The sparks leave within 30 degrees of straight up, which is 90.
    EXPECT_LT(spark.Direction(), 120);
  });
  EXPECT_GT(sparks, 15);
  EXPECT_LT(sparks, 45);
  EXPECT_GT(Count<objSmoke>(), 0);
}

TEST_F(ParticlesTest, GlowOrdersAreTakenBackOneAtATimeAndForgottenWithTheirInstance) {
  tstFxThing& lamp = *Create<tstFxThing>(0, 0, 0);
  tstFxThing& other = *Create<tstFxThing>(0, 0, 0);
  GlowOrderCreate(lamp, 0.5, colors::kYellow);
  GlowOrderCreate(lamp, 1, colors::kRed);
  GlowOrderCreate(other, 1, colors::kRed);
  EXPECT_TRUE(GlowOrderRemove(lamp));
  ASSERT_EQ(GlowOrders().size(), 2u);
  EXPECT_EQ(GlowOrders()[0].color, colors::kRed) << "the older one went";
  DestroyInstance(other);
  // The drawing pass is what forgets the order of the destroyed instance, leaving the lamp's
  // second one.
  DrawEffectGlows();
  EXPECT_EQ(GlowOrders().size(), 1u);
  EXPECT_TRUE(GlowOrderRemove(lamp));
  EXPECT_FALSE(GlowOrderRemove(lamp));
}

}  // namespace
