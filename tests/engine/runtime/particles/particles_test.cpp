/*
 * Checks how a ParticleStore makes, ages, moves, colours and removes particles, and how emitters
 * feed it. The store draws its random numbers from a function handed to its constructor, so a test
 * can fix the draws with Fixed or spread them repeatably with Seeded. A typical test creates a
 * system and a type, sets the type's rules through the reference the store returns, makes
 * particles and then steps. Rules left unset keep their defaults, and several tests rely on the
 * default life outlasting their steps.
 */
#include "engine/runtime/particles/particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/runtime/seeded_draws.h"

namespace {

// The same numbers over and over, so every draw is known.
struct Fixed {
  // Must hold at least one value, since the index is taken modulo the size.
  std::vector<double> values;
  std::size_t next = 0;
  double operator()() { return values[next++ % values.size()]; }
};

// A seeded sequence, for runs that need spread.
std::function<double()> Seeded(std::uint64_t seed) { return SeededDraws(seed); }

TEST(Particles, LiveTheirLifeAndDrawItFromTheRange) {
  ParticleStore store(Fixed{{0.5}});
  const ParticleSystemId system = store.CreateSystem();
  const ParticleTypeId type = store.CreateType();
  store.Type(type).lifeMin = 3;
  store.Type(type).lifeMax = 3;
  store.CreateParticles(system, 0, 0, type, 5);
  EXPECT_EQ(store.ParticleCount(system), 5);
  // A life of 3 means the particle is still counted after two steps and gone with the third.
  store.Step(system);
  store.Step(system);
  EXPECT_EQ(store.ParticleCount(system), 5);
  store.Step(system);
  EXPECT_EQ(store.ParticleCount(system), 0);

  // 10 to 19 steps; a draw of 0.5 gives 15, the top of the range needs a draw near 1.
  store.Type(type).lifeMin = 10;
  store.Type(type).lifeMax = 19;
  store.CreateParticles(system, 0, 0, type, 1);
  EXPECT_EQ(store.System(system).particles[0].life, 15);
  ParticleStore high(Fixed{{0.999999}});
  const ParticleTypeId reversed = high.CreateType();
  // The limits are given the wrong way round. A draw near 1 still yields 19, the larger one, so
  // the order of the two does not matter.
  high.Type(reversed).lifeMin = 19;
  high.Type(reversed).lifeMax = 10;
  const ParticleSystemId other = high.CreateSystem();
  high.CreateParticles(other, 0, 0, reversed, 1);
  EXPECT_EQ(high.System(other).particles[0].life, 19);
}

TEST(Particles, MoveThenFallThenChange) {
  ParticleStore store(Fixed{{0}});
  const ParticleSystemId system = store.CreateSystem();
  const ParticleTypeId type = store.CreateType();
  ParticleType& rule = store.Type(type);
  // Every range has equal ends, so the draws have no say and the first step can be worked out by
  // hand.
  rule.speed = {.min = 2, .max = 2, .increase = -0.5};
  rule.direction = {.min = 0, .max = 0, .increase = 10};
  rule.size = {.min = 1, .max = 1, .increase = -0.4};
  rule.gravity = 1;
  store.CreateParticles(system, 10, 20, type, 1);
  store.Step(system);
  const Particle& p = store.System(system).particles[0];
  EXPECT_DOUBLE_EQ(p.x, 12);
  // The step moves by the old velocity before gravity acts, so y is still 20 although the speed
  // already has a downward part.
  EXPECT_DOUBLE_EQ(p.y, 20);
  // Gravity pulls the velocity (2, 0) down to (2, 1), then the increases apply.
  EXPECT_NEAR(p.speed, std::sqrt(5.0) - 0.5, 1e-9);
  EXPECT_NEAR(p.direction, PointDirection(0, 0, 2, 1) + 10, 1e-9);
  EXPECT_NEAR(p.size, 0.6, 1e-9);
  // Size goes 1, 0.6, 0.2 and would be -0.2 after the third step.
  for (int i = 0; i < 5; ++i) store.Step(system);
  // Size and speed stop at nothing rather than turn negative.
  EXPECT_EQ(store.System(system).particles[0].size, 0);
  // Gravity would keep feeding the speed. Six steps can have raised it to at most 2 + 6 * (1 -
  // 0.5) = 5, which ten steps of -0.5 use up. The rule is a reference into the store, so the
  // change reaches the particle already alive.
  rule.gravity = 0;
  for (int i = 0; i < 10; ++i) store.Step(system);
  EXPECT_EQ(store.System(system).particles[0].speed, 0);
}

TEST(Particles, ColourAndAlphaFollowTheLife) {
  ParticleStore store(Fixed{{0}});
  const ParticleSystemId system = store.CreateSystem();
  const ParticleTypeId type = store.CreateType();
  ParticleType& rule = store.Type(type);
  rule.lifeMin = rule.lifeMax = 10;
  rule.colorMode = ParticleType::ColorMode::ThreeOverLife;
  rule.colors[0] = colors::kRed;
  rule.colors[1] = colors::kLime;
  rule.colors[2] = colors::kBlue;
  rule.alphaCount = 2;
  rule.alphas[0] = 1;
  rule.alphas[1] = 0;
  store.CreateParticles(system, 0, 0, type, 1);
  // Same type and same life as the first particle, but with a colour passed in, so the two differ
  // in colour alone.
  store.CreateParticles(system, 0, 0, type, 1, colors::kYellow);
  EXPECT_EQ(store.System(system).particles[0].color, colors::kRed);
  for (int i = 0; i < 5; ++i) store.Step(system);
  const Particle& halfway = store.System(system).particles[0];
  // Five of ten steps is half the life: the second of three colours is reached exactly, and alpha
  // is midway from 1 to 0.
  EXPECT_EQ(halfway.color, colors::kLime);
  EXPECT_DOUBLE_EQ(halfway.alpha, 0.5);
  // A particle given a colour at birth keeps it; its alpha still fades.
  EXPECT_EQ(store.System(system).particles[1].color, colors::kYellow);
  EXPECT_DOUBLE_EQ(store.System(system).particles[1].alpha, 0.5);
}

TEST(Particles, StepAndDeathMakeOthersAndChancesAreOneInN) {
  ParticleStore store(Fixed{{0.1}});
  const ParticleSystemId system = store.CreateSystem();
  const ParticleTypeId spark = store.CreateType();
  const ParticleTypeId trail = store.CreateType();
  const ParticleTypeId ember = store.CreateType();
  store.Type(spark).lifeMin = store.Type(spark).lifeMax = 2;
  store.Type(spark).stepCount = 2;
  store.Type(spark).stepType = trail;
  store.Type(spark).deathCount = 3;
  store.Type(spark).deathType = ember;
  store.CreateParticles(system, 5, 5, spark, 1);
  store.Step(system);
  // The spark itself and the two trails it made in its first step.
  EXPECT_EQ(store.ParticleCount(system), 3);
  // Made during the step, the trail has not aged yet.
  EXPECT_EQ(store.System(system).particles[1].age, 0);
  store.Step(system);
  // The spark died into three embers and made no trail in the step it died.
  int embers = 0, trails = 0;
  for (const Particle& p : store.System(system).particles) {
    embers += p.type == ember;
    trails += p.type == trail;
  }
  EXPECT_EQ(embers, 3);
  EXPECT_EQ(trails, 2);

  // A count of -5 makes one with a draw below 1 in 5, none above.
  store.Type(ember).stepCount = -5;
  store.Type(ember).stepType = trail;
  // Drops the trails and embers left from above but keeps the system and its types, so the next
  // count starts from one ember.
  store.ClearParticles(system);
  store.CreateParticles(system, 0, 0, ember, 1);
  store.Step(system);
  // The draw of 0.1 lies below 0.2, so the ember makes one trail and the two are counted. In the
  // second store 0.3 lies above it and the particle stays alone.
  EXPECT_EQ(store.ParticleCount(system), 2);
  ParticleStore unlucky(Fixed{{0.3}});
  const ParticleSystemId again = unlucky.CreateSystem();
  const ParticleTypeId rare = unlucky.CreateType();
  unlucky.Type(rare).stepCount = -5;
  unlucky.Type(rare).stepType = rare;
  unlucky.CreateParticles(again, 0, 0, rare, 1);
  unlucky.Step(again);
  EXPECT_EQ(unlucky.ParticleCount(again), 1);
}

TEST(Particles, ATypeThatBreedsItselfIsCapped) {
  ParticleStore store(Seeded(1));
  const ParticleSystemId system = store.CreateSystem();
  const ParticleTypeId type = store.CreateType();
  // Each particle adds ten a step, so the number grows elevenfold: 1, 11, 121, 1331. Eight steps
  // without a limit would give over 200 million. The exact match below shows that the system is
  // filled right up to the limit.
  store.Type(type).stepCount = 10;
  store.Type(type).stepType = type;
  store.CreateParticles(system, 0, 0, type, 1);
  for (int i = 0; i < 8; ++i) store.Step(system);
  EXPECT_EQ(static_cast<std::size_t>(store.ParticleCount(system)), ParticleStore::kMaxParticlesPerSystem);
}

TEST(Particles, RemovedTypesAndSystemsLeaveNothingBehind) {
  ParticleStore store(Seeded(2));
  const ParticleSystemId system = store.CreateSystem();
  const ParticleTypeId type = store.CreateType();
  store.CreateParticles(system, 0, 0, type, 4);
  store.DestroyType(type);
  EXPECT_FALSE(store.TypeExists(type));
  // The four particles of the destroyed type are looked for only after a step, so this test does
  // not say whether they go at once or with that step.
  store.Step(system);
  EXPECT_EQ(store.ParticleCount(system), 0);
  store.CreateParticles(system, 0, 0, type, 4);
  EXPECT_EQ(store.ParticleCount(system), 0);
  // Unknown ids go nowhere.
  store.Type(type).lifeMin = 7;
  EXPECT_FALSE(store.TypeExists(type));
  store.DestroySystem(system);
  EXPECT_FALSE(store.SystemExists(system));
  EXPECT_EQ(store.ParticleCount(system), 0);
  // With its system gone, no emitter is made and the returned id tests as false.
  EXPECT_FALSE(store.CreateEmitter(system));
  EXPECT_TRUE(store.Systems().empty());
}

TEST(Emitters, RegionsAndDistributions) {
  ParticleStore store(Seeded(3));
  const ParticleSystemId system = store.CreateSystem();
  const ParticleTypeId type = store.CreateType();
  const ParticleEmitterId emitter = store.CreateEmitter(system);
  // Mean distance from the middle, in half-sizes of the region.
  const auto spread = [&](EmitterShape shape, EmitterDistribution distribution) {
    store.ClearParticles(system);
    store.SetEmitterRegion(system, emitter, 100, 300, 50, 90, shape, distribution);
    store.EmitterBurst(system, emitter, type, 2000);
    // Keeps the division by 2000 below honest: a burst cut short would lower the mean.
    EXPECT_EQ(store.ParticleCount(system), 2000);
    double total = 0;
    for (const Particle& p : store.System(system).particles) {
      // The region's middle is (200, 70) and its half-sizes are 100 and 20, so u and v run from -1
      // to 1 whatever the shape.
      const double u = (p.x - 200) / 100, v = (p.y - 70) / 20;
      EXPECT_LE(std::abs(u), 1 + 1e-9);
      EXPECT_LE(std::abs(v), 1 + 1e-9);
      // At most 1 inside an ellipse or a diamond. The other shapes get 0, which passes, as the
      // bounds on u and v already cover them.
      const double reach = shape == EmitterShape::Ellipse   ? u * u + v * v
                           : shape == EmitterShape::Diamond ? std::abs(u) + std::abs(v)
                                                            : 0;
      EXPECT_LE(reach, 1 + 1e-9);
      // A line runs from corner to corner, (100, 50) to (300, 90), where u equals v.
      EXPECT_TRUE(shape != EmitterShape::Line || std::abs(u - v) < 1e-9);
      total += std::abs(u);
    }
    return total / 2000;
  };
  const double even = spread(EmitterShape::Rectangle, EmitterDistribution::Linear);
  // Evenly spread points lie half a half-size from the middle on average. Gaussian draws gather
  // nearer to it, inverse ones nearer the edges.
  EXPECT_NEAR(even, 0.5, 0.05);
  EXPECT_LT(spread(EmitterShape::Rectangle, EmitterDistribution::Gaussian), even - 0.1);
  EXPECT_GT(spread(EmitterShape::Rectangle, EmitterDistribution::InverseGaussian), even + 0.1);
  // The means are not used here; these calls run for the shape checks inside spread.
  spread(EmitterShape::Ellipse, EmitterDistribution::Linear);
  spread(EmitterShape::Diamond, EmitterDistribution::InverseGaussian);
  spread(EmitterShape::Line, EmitterDistribution::Gaussian);
}

TEST(Emitters, StreamsRunWithTheirSystemUntilStopped) {
  ParticleStore store(Seeded(4));
  const ParticleSystemId automatic = store.CreateSystem();
  const ParticleSystemId manual = store.CreateSystem();
  store.System(manual).automaticUpdate = false;
  const ParticleTypeId type = store.CreateType();
  const ParticleEmitterId first = store.CreateEmitter(automatic);
  const ParticleEmitterId second = store.CreateEmitter(manual);
  store.EmitterStream(automatic, first, type, 3);
  store.EmitterStream(manual, second, type, 3);
  store.StepAutomatic();
  store.StepAutomatic();
  // Two steps of three particles each. The manual system's emitter has the same stream but makes
  // nothing, as StepAutomatic passes that system over.
  EXPECT_EQ(store.ParticleCount(automatic), 6);
  EXPECT_EQ(store.ParticleCount(manual), 0);
  store.DestroyEmitter(automatic, first);
  EXPECT_FALSE(store.EmitterExists(automatic, first));
  store.StepAutomatic();
  // Destroying the emitter ends the stream, while the six particles already made live on.
  EXPECT_EQ(store.ParticleCount(automatic), 6);
}

TEST(Particles, OneSeedGivesOneResult) {
  const auto run = [](std::uint64_t seed) {
    ParticleStore store(Seeded(seed));
    const ParticleSystemId system = store.CreateSystem();
    const ParticleTypeId type = store.CreateType();
    ParticleType& rule = store.Type(type);
    rule.lifeMin = 5;
    rule.lifeMax = 40;
    rule.speed = {.min = 0.5, .max = 3, .increase = 0, .wiggle = 0.5};
    rule.direction = {.min = 0, .max = 360, .increase = 2, .wiggle = 10};
    rule.colorMode = ParticleType::ColorMode::Hsv;
    rule.componentMin[0] = 0;
    rule.componentMax[0] = 255;
    const ParticleEmitterId emitter = store.CreateEmitter(system);
    store.SetEmitterRegion(system, emitter, 0, 50, 0, 50, EmitterShape::Ellipse,
                           EmitterDistribution::Gaussian);
    // Emission itself depends on a draw, one chance in two each step, so the seed also decides how
    // many particles there are.
    store.EmitterStream(system, emitter, type, -2);
    // Longer than the longest life of 40, so the earliest particles have died by the end and
    // removal is part of what must repeat.
    for (int i = 0; i < 60; ++i) store.StepAutomatic();
    std::vector<double> state;
    for (const Particle& p : store.System(system).particles) {
      state.insert(state.end(), {p.x, p.y, p.speed, p.direction, static_cast<double>(p.color.Number())});
    }
    return state;
  };
  // Compared exactly, without a tolerance: the same seed must lead to the same draws in the same
  // order.
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
  // Two empty runs would also be equal, so the state must hold something.
  EXPECT_FALSE(run(7).empty());
}

}  // namespace
