/*
 * Simulates particles: types describe how they look and move, systems hold the live ones, and
 * emitters in a system choose where new ones appear. Ids are indexes into lists of optional slots;
 * destroying empties a slot and creating appends, so other ids stay valid. Step first lets the
 * streaming emitters spawn, then Advance ages, moves and repaints each particle and drops the
 * dead. All chance comes from the one random source given to the store, so the order of draws
 * decides what a given sequence produces.
 */
#include "engine/runtime/particles/particles.h"

#include <algorithm>
#include <cmath>

namespace {

// A wiggle swings back and forth over this many steps.
constexpr double kWigglePeriod = 24;

// Null for a negative id, one past the end, or an emptied slot. The pointer goes into the vector,
// so it must not be kept across a creation that may grow the list.
template <class Id, class T>
T* Find(std::vector<std::optional<T>>& items, Id id) {
  if (id.index < 0 || id.index >= static_cast<int>(items.size()) || !items[id.index]) return nullptr;
  return &*items[id.index];
}

template <class Id, class T>
const T* Find(const std::vector<std::optional<T>>& items, Id id) {
  if (id.index < 0 || id.index >= static_cast<int>(items.size()) || !items[id.index]) return nullptr;
  return &*items[id.index];
}

}  // namespace

ParticleStore::ParticleStore(std::function<double()> random) : random_(std::move(random)) {}

// Stays within 0 to 1, both ends included, whatever the source returns: callers must cope with
// exactly 1. Without a source it is 0.5 each time.
double ParticleStore::Chance() {
  const double value = random_ ? random_() : 0.5;
  return std::isfinite(value) ? Clamp(value, 0, 1) : 0;
}

double ParticleStore::Range(double low, double high) { return low + Chance() * (high - low); }

// A count of 0 or more is taken as it is. For -4 the result is 1 when the draw is below 0.25, else
// 0. The cast comes before the minus because the lowest int has no positive counterpart.
int ParticleStore::Roll(int count) {
  if (count >= 0) return count;
  // A chance of 1 in -count.
  return Chance() * -static_cast<double>(count) < 1 ? 1 : 0;
}

ParticleTypeId ParticleStore::CreateType() {
  types_.emplace_back(ParticleType{});
  return {static_cast<int>(types_.size()) - 1};
}

bool ParticleStore::TypeExists(ParticleTypeId type) const { return Find(types_, type) != nullptr; }

// An unknown id gets a scratch type, reset on each such call, so writes to it reach no particle
// and do not linger.
ParticleType& ParticleStore::Type(ParticleTypeId type) {
  if (ParticleType* found = Find(types_, type)) return *found;
  scratchType_ = {};
  return scratchType_;
}

// Live particles of the type are not touched here; Advance drops them at the next step, without
// their death spawn.
void ParticleStore::DestroyType(ParticleTypeId type) {
  if (Find(types_, type)) types_[type.index].reset();
}

ParticleSystemId ParticleStore::CreateSystem(double depth) {
  ParticleSystem system;
  system.depth = depth;
  systems_.emplace_back(std::move(system));
  return {static_cast<int>(systems_.size()) - 1};
}

bool ParticleStore::SystemExists(ParticleSystemId system) const { return Find(systems_, system) != nullptr; }

ParticleSystem& ParticleStore::System(ParticleSystemId system) {
  if (ParticleSystem* found = Find(systems_, system)) return *found;
  scratchSystem_ = {};
  return scratchSystem_;
}

void ParticleStore::DestroySystem(ParticleSystemId system) {
  if (Find(systems_, system)) systems_[system.index].reset();
}

std::vector<ParticleSystemId> ParticleStore::Systems() const {
  std::vector<ParticleSystemId> live;
  for (int i = 0; i < static_cast<int>(systems_.size()); ++i) {
    if (systems_[i]) live.push_back({i});
  }
  return live;
}

// Adds up to `count` particles at one point, stopping at the system's limit; a negative count adds
// none, as chances are rolled by the callers. A colour passed in overrides the type's and holds
// for life.
void ParticleStore::Spawn(ParticleSystem& system, double x, double y, ParticleTypeId typeId, int count,
                          std::optional<Color> color) {
  const ParticleType* type = Find(types_, typeId);
  if (!type) return;
  for (int i = 0; i < count && system.particles.size() < kMaxParticlesPerSystem; ++i) {
    Particle particle;
    particle.type = typeId;
    particle.x = x;
    particle.y = y;
    const int lifeLow = std::min(type->lifeMin, type->lifeMax);
    const int lifeHigh = std::max(type->lifeMin, type->lifeMax);
    // Both ends are included: for 10 to 12 the draw is scaled by 3 and floored to 0, 1 or 2, and
    // the inner min catches a draw of exactly 1. At least 1, because Paint divides by it.
    particle.life =
        std::max(1, lifeLow + std::min(Floor(Chance() * (lifeHigh - lifeLow + 1.0)), lifeHigh - lifeLow));
    particle.baseSpeed = std::max(0.0, Range(type->speed.min, type->speed.max));
    particle.baseDirection = Range(type->direction.min, type->direction.max);
    particle.baseSize = std::max(0.0, Range(type->size.min, type->size.max));
    particle.baseOrientation = Range(type->orientation.min, type->orientation.max);
    particle.wigglePhase = Chance();
    particle.frame = type->randomFrame ? Chance() : 0;
    if (color) {
      particle.color = *color;
      particle.fixedColor = true;
    } else {
      switch (type->colorMode) {
        case ParticleType::ColorMode::Mix:
          particle.color = MergeColor(type->colors[0], type->colors[1], Chance());
          particle.fixedColor = true;
          break;
        case ParticleType::ColorMode::Rgb:
        case ParticleType::ColorMode::Hsv: {
          double parts[3];
          for (int c = 0; c < 3; ++c) parts[c] = Range(type->componentMin[c], type->componentMax[c]);
          particle.color = type->colorMode == ParticleType::ColorMode::Rgb
                               ? Color::Rgb(parts[0], parts[1], parts[2])
                               : Color::Hsv(parts[0], parts[1], parts[2]);
          particle.fixedColor = true;
          break;
        }
        // fixedColor is left alone here, so that Paint can go on changing the colour with age.
        default: particle.color = type->colors[0]; break;
      }
    }
    // The base values carry lasting change from step to step; these are what is shown, and Advance
    // derives them afresh with the wiggle on top.
    particle.speed = particle.baseSpeed;
    particle.direction = particle.baseDirection;
    particle.size = particle.baseSize;
    particle.orientation = particle.baseOrientation + (type->orientRelative ? particle.direction : 0);
    Paint(particle, *type);
    system.particles.push_back(particle);
  }
}

void ParticleStore::CreateParticles(ParticleSystemId systemId, double x, double y, ParticleTypeId type,
                                    int count, std::optional<Color> color) {
  if (ParticleSystem* system = Find(systems_, systemId)) Spawn(*system, x, y, type, count, color);
}

// The emitters stay, so a running stream fills the system again.
void ParticleStore::ClearParticles(ParticleSystemId systemId) {
  if (ParticleSystem* system = Find(systems_, systemId)) system->particles.clear();
}

int ParticleStore::ParticleCount(ParticleSystemId systemId) const {
  const ParticleSystem* system = Find(systems_, systemId);
  return system ? static_cast<int>(system->particles.size()) : 0;
}

ParticleEmitterId ParticleStore::CreateEmitter(ParticleSystemId systemId) {
  ParticleSystem* system = Find(systems_, systemId);
  if (!system) return {};
  system->emitters.emplace_back(ParticleEmitter{});
  return {static_cast<int>(system->emitters.size()) - 1};
}

bool ParticleStore::EmitterExists(ParticleSystemId systemId, ParticleEmitterId emitter) const {
  const ParticleSystem* system = Find(systems_, systemId);
  return system && Find(system->emitters, emitter);
}

void ParticleStore::DestroyEmitter(ParticleSystemId systemId, ParticleEmitterId emitter) {
  ParticleSystem* system = Find(systems_, systemId);
  if (system && Find(system->emitters, emitter)) system->emitters[emitter.index].reset();
}

void ParticleStore::SetEmitterRegion(ParticleSystemId systemId, ParticleEmitterId emitterId, double xmin,
                                     double xmax, double ymin, double ymax, EmitterShape shape,
                                     EmitterDistribution distribution) {
  ParticleSystem* system = Find(systems_, systemId);
  ParticleEmitter* emitter = system ? Find(system->emitters, emitterId) : nullptr;
  if (!emitter) return;
  emitter->xmin = xmin;
  emitter->xmax = xmax;
  emitter->ymin = ymin;
  emitter->ymax = ymax;
  emitter->shape = shape;
  emitter->distribution = distribution;
}

void ParticleStore::EmitterBurst(ParticleSystemId systemId, ParticleEmitterId emitterId, ParticleTypeId type,
                                 int count) {
  ParticleSystem* system = Find(systems_, systemId);
  ParticleEmitter* emitter = system ? Find(system->emitters, emitterId) : nullptr;
  if (emitter) Emit(*system, *emitter, type, Roll(count));
}

// Replaces the emitter's earlier stream; nothing appears until the next Step. A count of 0 turns
// it off, and a negative one is rolled anew each step.
void ParticleStore::EmitterStream(ParticleSystemId systemId, ParticleEmitterId emitterId, ParticleTypeId type,
                                  int count) {
  ParticleSystem* system = Find(systems_, systemId);
  ParticleEmitter* emitter = system ? Find(system->emitters, emitterId) : nullptr;
  if (!emitter) return;
  emitter->streamType = type;
  emitter->streamCount = count;
}

void ParticleStore::Emit(ParticleSystem& system, const ParticleEmitter& emitter, ParticleTypeId type,
                         int count) {
  // Gives a place from -1 to 1 across the region, 0 being the middle.
  const auto sample = [&]() {
    switch (emitter.distribution) {
      case EmitterDistribution::Linear: return 2 * Chance() - 1;
      // Four draws add up to 0 to 4, mostly near 2, so the result gathers round 0.
      case EmitterDistribution::Gaussian: return (Chance() + Chance() + Chance() + Chance() - 2) / 2;
      case EmitterDistribution::InverseGaussian: {
        const double bell = (Chance() + Chance() + Chance() + Chance() - 2) / 2;
        // Turns the bell inside out: 0.1 becomes 0.9 and -0.1 becomes -0.9, so particles gather at
        // the edges.
        return bell >= 0 ? 1 - bell : -1 - bell;
      }
    }
    return 0.0;
  };
  const double middleX = (emitter.xmin + emitter.xmax) / 2, halfWidth = (emitter.xmax - emitter.xmin) / 2;
  const double middleY = (emitter.ymin + emitter.ymax) / 2, halfHeight = (emitter.ymax - emitter.ymin) / 2;
  for (int i = 0; i < count && system.particles.size() < kMaxParticlesPerSystem; ++i) {
    double u = 0, v = 0;
    if (emitter.shape == EmitterShape::Line) {
      // One draw for both axes keeps the point on the line from (xmin, ymin) to (xmax, ymax). With
      // x from 0 to 100 and y from 0 to 40, 0.5 gives (75, 30).
      u = v = sample();
    } else {
      u = sample();
      v = sample();
      const auto outside = [&] {
        if (emitter.shape == EmitterShape::Ellipse) return u * u + v * v > 1;
        if (emitter.shape == EmitterShape::Diamond) return std::abs(u) + std::abs(v) > 1;
        return false;
      };
      // Draw again a few times, then pull the last draw onto the edge, so the work stays bounded.
      for (int tries = 0; tries < 8 && outside(); ++tries) {
        u = sample();
        v = sample();
      }
      if (outside()) {
        // More than 1 here, so the division is sound. In a diamond, 0.9 and 0.8 reach 1.7 and
        // become about 0.53 and 0.47, which add up to 1.
        const double reach =
            emitter.shape == EmitterShape::Ellipse ? std::sqrt(u * u + v * v) : std::abs(u) + std::abs(v);
        u /= reach;
        v /= reach;
      }
    }
    Spawn(system, middleX + u * halfWidth, middleY + v * halfHeight, type, 1, std::nullopt);
  }
}

// The salt shifts each property by a quarter of a period, so that speed, direction, size and
// orientation do not swing together. With wiggle 10, phase 0 and salt 0, age 6 gives the full 10
// and age 12 gives 0.
double ParticleStore::Swing(const Particle& particle, double wiggle, int salt) const {
  if (wiggle == 0) return 0;
  return wiggle * std::sin(2 * kPi * (particle.age / kWigglePeriod + particle.wigglePhase + salt * 0.25));
}

// Sets colour and alpha from the share of life used up. A fixed colour is kept, but alpha still
// changes.
void ParticleStore::Paint(Particle& particle, const ParticleType& type) const {
  const double t = Clamp(static_cast<double>(particle.age) / particle.life, 0, 1);
  const auto blend = [t](int count, auto first, auto second, auto third, auto mix) {
    // With three values the second is reached at half life: t of 0.25 is halfway from first to
    // second, 0.75 halfway from second to third.
    if (count >= 3) return t < 0.5 ? mix(first, second, 2 * t) : mix(second, third, 2 * t - 1);
    if (count == 2) return mix(first, second, t);
    return first;
  };
  if (!particle.fixedColor) {
    const int count = type.colorMode == ParticleType::ColorMode::ThreeOverLife ? 3
                      : type.colorMode == ParticleType::ColorMode::TwoOverLife ? 2
                                                                               : 1;
    particle.color = blend(count, type.colors[0], type.colors[1], type.colors[2], MergeColor);
  }
  particle.alpha = blend(type.alphaCount, type.alphas[0], type.alphas[1], type.alphas[2],
                         [](double a, double b, double amount) { return Lerp(a, b, amount); });
}

// Survivors are packed toward the front in order as the loop goes; `kept` never passes `i`, so no
// unread particle is overwritten.
void ParticleStore::Advance(ParticleSystem& system) {
  // Particles born in this step join after it, so they take their first step next time.
  ParticleSystem born;
  std::size_t kept = 0;
  const auto spawnBorn = [&](double x, double y, ParticleTypeId type, int count) {
    // Spawn sees only `born`, so the limit for both lists together is worked out here. The
    // comparison comes first because the unsigned subtraction would wrap below zero. Particles
    // that died in this step still count.
    const std::size_t room = kMaxParticlesPerSystem > system.particles.size() + born.particles.size()
                                 ? kMaxParticlesPerSystem - system.particles.size() - born.particles.size()
                                 : 0;
    Spawn(born, x, y, type, std::min<std::size_t>(Roll(count), room), std::nullopt);
  };
  for (std::size_t i = 0; i < system.particles.size(); ++i) {
    Particle particle = system.particles[i];
    const ParticleType* type = Find(types_, particle.type);
    if (!type) continue;
    ++particle.age;
    // A dying particle leaves its death spawn where the last step put it, and neither moves nor
    // makes its step spawn. With a life of 10, the last age painted is 9.
    if (particle.age >= particle.life) {
      if (type->deathCount != 0) spawnBorn(particle.x, particle.y, type->deathType, type->deathCount);
      continue;
    }
    if (type->stepCount != 0) spawnBorn(particle.x, particle.y, type->stepType, type->stepCount);
    // Moves by the speed and direction shown since the last step; the changes below take effect in
    // the next one.
    particle.x += LengthDirX(particle.speed, particle.direction);
    particle.y += LengthDirY(particle.speed, particle.direction);
    if (type->gravity != 0) {
      // Gravity is added as a vector to the base velocity, without the wiggle: speed 3 with a pull
      // of 4 at right angles becomes 5.
      const double vx = LengthDirX(particle.baseSpeed, particle.baseDirection) +
                        LengthDirX(type->gravity, type->gravityDirection);
      const double vy = LengthDirY(particle.baseSpeed, particle.baseDirection) +
                        LengthDirY(type->gravity, type->gravityDirection);
      particle.baseSpeed = PointDistance(0, 0, vx, vy);
      // A velocity of zero has no direction, so the old one is kept.
      if (particle.baseSpeed > 0) particle.baseDirection = PointDirection(0, 0, vx, vy);
    }
    // A negative increase slows the particle to a stop and never turns it back.
    particle.baseSpeed = std::max(0.0, particle.baseSpeed + type->speed.increase);
    particle.baseDirection += type->direction.increase;
    particle.baseSize = std::max(0.0, particle.baseSize + type->size.increase);
    particle.baseOrientation += type->orientation.increase;
    particle.speed = std::max(0.0, particle.baseSpeed + Swing(particle, type->speed.wiggle, 0));
    particle.direction = particle.baseDirection + Swing(particle, type->direction.wiggle, 1);
    particle.size = std::max(0.0, particle.baseSize + Swing(particle, type->size.wiggle, 2));
    particle.orientation = particle.baseOrientation + Swing(particle, type->orientation.wiggle, 3) +
                           (type->orientRelative ? particle.direction : 0);
    Paint(particle, *type);
    system.particles[kept++] = particle;
  }
  system.particles.resize(kept);
  system.particles.insert(system.particles.end(), born.particles.begin(), born.particles.end());
}

// Emitters come first, so streamed particles take their first step in this same call, unlike those
// born inside Advance.
void ParticleStore::Step(ParticleSystemId systemId) {
  ParticleSystem* system = Find(systems_, systemId);
  if (!system) return;
  for (const std::optional<ParticleEmitter>& emitter : system->emitters) {
    if (emitter && emitter->streamCount != 0)
      Emit(*system, *emitter, emitter->streamType, Roll(emitter->streamCount));
  }
  Advance(*system);
}

// Systems with automaticUpdate off move only when Step is called for them.
void ParticleStore::StepAutomatic() {
  for (int i = 0; i < static_cast<int>(systems_.size()); ++i) {
    if (systems_[i] && systems_[i]->automaticUpdate) Step({i});
  }
}
