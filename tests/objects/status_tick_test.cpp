/*
 * Calls HandleObjectCooldowns directly on small local kinds below several parents and reads back
 * the counters and hit points it leaves. One call is one tick: the timed counters lose 20, and
 * burn and poison take their hit points. A true answer means that the tick destroyed the instance.
 * No frames are run, so nothing else moves the counters between calls.
 */
#include "objects/status_tick.h"

#include <gtest/gtest.h>

#include "objects/creatures/parEntity.h"
#include "objects/objects_fixture.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parSpecialObject.h"
#include "objects/placed/parStructure.h"
#include "resources/objGiantBeet.h"

namespace {

class tstCrate : public parObject {};
TILLWICK_KIND(tstCrate, {.parent = "parObject"});

class tstShrine : public parSpecialObject {};
TILLWICK_KIND(tstShrine, {.parent = "parSpecialObject"});

class tstWorkbench : public parStructure {};
TILLWICK_KIND(tstWorkbench, {.parent = "parStructure"});

// Burns without harm, as the floating skull does.
class tstEmber : public parObject {
 public:
  // Takes the place of the usual damage, so it has to lower burn itself: one tick takes 60 to 40
  // and leaves the hit points at 10.
  void OnBurnTick() override { burn -= 20; }
};
TILLWICK_KIND(tstEmber, {.parent = "parObject"});

class tstBeast : public parEntity {};
TILLWICK_KIND(tstBeast, {.parent = "parEntity"});

using StatusTickTest = ObjectsTest;

TEST_F(StatusTickTest, BurnAndPoisonDealTheirDamageTickByTick) {
  tstCrate& crate = Place<tstCrate>(0, 0);
  crate.hp = crate.hpMax = 100;
  crate.burn = 300;
  crate.poison = 40;
  // The sixteenth call finds both counters at zero and must neither take hit points nor push them
  // below.
  for (int tick = 0; tick < 16; ++tick) EXPECT_FALSE(HandleObjectCooldowns(crate));
  // 15 burning ticks of 0.4 and 2 poisoned ones of 0.6.
  EXPECT_NEAR(crate.hp, 100 - 6 - 1.2, 1e-9);
  EXPECT_DOUBLE_EQ(crate.burn, 0);
  EXPECT_DOUBLE_EQ(crate.poison, 0);

  tstEmber& ember = Place<tstEmber>(32, 0);
  ember.burn = 60;
  HandleObjectCooldowns(ember);
  EXPECT_DOUBLE_EQ(ember.hp, 10);
  EXPECT_DOUBLE_EQ(ember.burn, 40);

  // A giant beet keeps its poison for ever and takes no harm from it.
  objGiantBeet& beet = Place<objGiantBeet>(64, 0);
  const double whole = beet.hp;
  beet.poison = 40;
  for (int tick = 0; tick < 4; ++tick) HandleObjectCooldowns(beet);
  EXPECT_DOUBLE_EQ(beet.hp, whole);
  EXPECT_DOUBLE_EQ(beet.poison, 40);
}

TEST_F(StatusTickTest, CountersFallByTwentyWithoutClamping) {
  tstWorkbench& bench = Place<tstWorkbench>(0, 0);
  bench.killedByPlayer = 30;
  bench.regenDelay = 300;
  bench.rainbow = 10;
  bench.builderScroll = 25;
  HandleObjectCooldowns(bench);
  HandleObjectCooldowns(bench);
  // A counter falls only while it is above zero: killedByPlayer goes 30, 10, -10, while rainbow
  // reaches -10 on the first call and is left there by the second.
  EXPECT_DOUBLE_EQ(bench.killedByPlayer, -10);
  EXPECT_DOUBLE_EQ(bench.regenDelay, 260);
  EXPECT_DOUBLE_EQ(bench.rainbow, -10);
  EXPECT_DOUBLE_EQ(bench.builderScroll, -15);
  // Creatures keep no regeneration delay of their own.
  tstBeast& beast = Place<tstBeast>(64, 0);
  beast.regenDelay = 40;
  HandleObjectCooldowns(beast);
  EXPECT_DOUBLE_EQ(beast.regenDelay, 40);
}

TEST_F(StatusTickTest, TheTickDestroysWhatHasNoHitPointsLeftUnlessItIsSpecial) {
  tstCrate& crate = Place<tstCrate>(0, 0);
  // One burning tick of 0.4 brings 0.3 below zero, so damage and destruction happen in the same
  // call.
  crate.hp = 0.3;
  crate.burn = 20;
  EXPECT_TRUE(HandleObjectCooldowns(crate));
  EXPECT_FALSE(crate.Exists());

  tstShrine& shrine = Place<tstShrine>(32, 0);
  shrine.hp = 0;
  EXPECT_FALSE(HandleObjectCooldowns(shrine));
  EXPECT_TRUE(shrine.Exists());
}

}  // namespace
