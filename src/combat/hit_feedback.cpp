/*
 * Emits short particle bursts from one shared system and two particle types, sparks and dust. Both
 * entry points first go through Types(), which makes whatever the particle store no longer has,
 * and only then emit with the ids it returns.
 */
#include "combat/hit_feedback.h"

#include "engine/runtime/particles/particles.h"
#include "engine/runtime/world.h"

namespace {

struct BurstTypes {
  ParticleSystemId system;
  ParticleTypeId spark;
  ParticleTypeId dust;
};

// Above every creature and object, below the interface.
constexpr double kBurstDepth = -15000;

// The static ids outlive the store's contents, so each is checked on every call and rebuilt on its
// own. Emitting with ids kept from an earlier call would skip that check.
BurstTypes& Types() {
  static BurstTypes types;
  ParticleStore& store = TheWorld().Particles();
  if (!store.SystemExists(types.system)) types.system = store.CreateSystem(kBurstDepth);
  if (!store.TypeExists(types.spark)) {
    types.spark = store.CreateType();
    ParticleType& spark = store.Type(types.spark);
    spark.shape = ParticleShape::Square;
    spark.size = {0.04, 0.07, -0.002, 0};
    spark.speed = {1, 1.6, -0.06, 0};
    spark.direction = {0, 360, 0, 0};
    spark.alphaCount = 2;
    spark.alphas[0] = 1;
    spark.alphas[1] = 0;
    spark.lifeMin = 16;
    spark.lifeMax = 26;
  }
  if (!store.TypeExists(types.dust)) {
    types.dust = store.CreateType();
    ParticleType& dust = store.Type(types.dust);
    dust.shape = ParticleShape::Disk;
    dust.size = {0.05, 0.09, -0.002, 0};
    dust.speed = {0.2, 0.5, -0.01, 0};
    // The angles run from 60 to 120, thirty degrees either side of straight up.
    dust.direction = {60, 120, 0, 8};
    dust.colorMode = ParticleType::ColorMode::Mix;
    dust.colors[0] = Color{224, 214, 190};
    dust.colors[1] = Color{181, 160, 130};
    dust.alphaCount = 2;
    dust.alphas[0] = 0.8;
    dust.alphas[1] = 0;
    dust.lifeMin = 20;
    dust.lifeMax = 34;
  }
  return types;
}

}  // namespace

void HitBurst(double x, double y, Color color, int count) {
  BurstTypes& types = Types();
  // Sparks take their colour from the caller, while dust mixes the two set in its type.
  TheWorld().Particles().CreateParticles(types.system, x, y, types.spark, count, color);
}

void DustPuff(double x, double y, int count) {
  BurstTypes& types = Types();
  TheWorld().Particles().CreateParticles(types.system, x, y, types.dust, count);
}
