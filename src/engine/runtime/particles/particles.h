#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/base/asset_ids.h"
#include "engine/base/color.h"
#include "engine/base/math.h"

// Particle systems: many small short-lived things (sparks, snow, smoke) that live as records in a
// system instead of as instances. A particle type says how its particles look and move over their
// life; a system holds particles, sits at a depth among the instances and is stepped and drawn by the
// runtime each frame unless told otherwise; an emitter of a system throws particles of a type into a
// region, once as a burst or every step as a stream.
//
// All chance comes from the random source the store is given (uniform in [0, 1)), so one seed gives
// one result. Each step a particle ages by one and, in this order: dies when its life is over
// (spawning its death particles), spawns its step particles, moves by its speed and direction, falls
// by gravity, then changes speed, direction, size, orientation, colour and alpha.

using ParticleTypeId = AssetId<struct ParticleTypeTag>;
using ParticleSystemId = AssetId<struct ParticleSystemTag>;
using ParticleEmitterId = AssetId<struct ParticleEmitterTag>;

// The built-in shapes, drawn 64 px across at size 1.
enum class ParticleShape {
  Pixel,
  Disk,
  Square,
  Line,
  Star,
  Circle,
  Ring,
  Sphere,
  Flare,
  Spark,
  Explosion,
  Cloud,
  Smoke,
  Snow
};

enum class EmitterShape { Rectangle, Ellipse, Diamond, Line };
// Linear spreads evenly over the region, Gaussian gathers toward its middle, inverse Gaussian toward
// its edges.
enum class EmitterDistribution { Linear, Gaussian, InverseGaussian };

// A value drawn from [min, max] at birth that then changes by `increase` a step and swings by up to
// `wiggle` either way.
struct ParticleRange {
  double min = 0;
  double max = 0;
  double increase = 0;
  double wiggle = 0;
};

struct ParticleType {
  // How the colour is chosen: fixed, blended over the life through two or three colours, a random mix
  // of two, or random within RGB or HSV ranges (components 0 to 255).
  enum class ColorMode { Fixed, TwoOverLife, ThreeOverLife, Mix, Rgb, Hsv };

  ParticleShape shape = ParticleShape::Pixel;
  // A sprite replaces the shape. `animate` runs its frames at one a step, `stretch` spreads them over
  // the life instead, `randomFrame` starts each particle on a random frame.
  SpriteId sprite;
  bool animate = true;
  bool stretch = false;
  bool randomFrame = false;

  ParticleRange size{1, 1, 0, 0};
  double xscale = 1;
  double yscale = 1;
  // The drawn angle; with `orientRelative` it is added to the direction of motion.
  ParticleRange orientation;
  bool orientRelative = false;

  ColorMode colorMode = ColorMode::Fixed;
  Color colors[3] = {colors::kWhite, colors::kWhite, colors::kWhite};
  // For Rgb: red, green and blue ranges; for Hsv: hue, saturation and value ranges; [min, max] each.
  double componentMin[3] = {255, 255, 255};
  double componentMax[3] = {255, 255, 255};
  // One alpha, or two or three blended over the life.
  int alphaCount = 1;
  double alphas[3] = {1, 1, 1};
  bool additive = false;

  // Life in steps, drawn as a whole number in [lifeMin, lifeMax].
  int lifeMin = 100;
  int lifeMax = 100;
  // Pixels a step; speed never falls below 0.
  ParticleRange speed;
  ParticleRange direction;
  // Pixels a step added to the velocity each step, toward `gravityDirection`.
  double gravity = 0;
  double gravityDirection = 270;

  // Particles of another type made each step and at death: a negative count is a chance of 1 in
  // -count of making one.
  int stepCount = 0;
  ParticleTypeId stepType;
  int deathCount = 0;
  ParticleTypeId deathType;
};

struct Particle {
  ParticleTypeId type;
  double x = 0;
  double y = 0;
  double speed = 0;
  double direction = 0;
  double size = 1;
  double orientation = 0;
  Color color = colors::kWhite;
  // Set when the particle was given its colour at birth: it keeps it for life.
  bool fixedColor = false;
  double alpha = 1;
  // Where a random first frame falls, as a fraction of the sprite's frames.
  double frame = 0;
  int age = 0;
  int life = 1;
  // Each particle swings out of step with the others.
  double wigglePhase = 0;
  // The values before their swing, to which the increases apply.
  double baseSpeed = 0;
  double baseDirection = 0;
  double baseSize = 1;
  double baseOrientation = 0;
};

struct ParticleEmitter {
  double xmin = 0;
  double xmax = 0;
  double ymin = 0;
  double ymax = 0;
  EmitterShape shape = EmitterShape::Rectangle;
  EmitterDistribution distribution = EmitterDistribution::Linear;
  // Made every step while `streamCount` is not 0; negative is a chance of 1 in -count.
  ParticleTypeId streamType;
  int streamCount = 0;
};

struct ParticleSystem {
  // Particles are drawn shifted by this.
  double x = 0;
  double y = 0;
  double depth = 0;
  bool automaticUpdate = true;
  bool automaticDraw = true;
  // Oldest first, or newest first.
  bool drawOldToNew = true;
  std::vector<Particle> particles;
  std::vector<std::optional<ParticleEmitter>> emitters;
};

class ParticleStore {
 public:
  // Over this many particles in one system, new ones are not made: a type that makes itself at every
  // step would otherwise grow without end.
  static constexpr std::size_t kMaxParticlesPerSystem = 65536;

  explicit ParticleStore(std::function<double()> random);

  // Types. A type removed while particles of it live: those particles vanish at their next step.
  ParticleTypeId CreateType();
  bool TypeExists(ParticleTypeId type) const;
  // Unknown ids give a scratch type whose changes go nowhere. The reference lasts until the next type
  // is made.
  ParticleType& Type(ParticleTypeId type);
  void DestroyType(ParticleTypeId type);

  // Systems.
  ParticleSystemId CreateSystem(double depth = 0);
  bool SystemExists(ParticleSystemId system) const;
  // Like Type: a scratch system for unknown ids, and the reference lasts until the next system is made.
  ParticleSystem& System(ParticleSystemId system);
  void DestroySystem(ParticleSystemId system);
  // Every live system, oldest first: the runtime sorts the ones to draw among the instances by depth.
  std::vector<ParticleSystemId> Systems() const;

  // Makes `count` particles of the type at (x, y), in the type's colours or, when given, in `color`.
  void CreateParticles(ParticleSystemId system, double x, double y, ParticleTypeId type, int count,
                       std::optional<Color> color = std::nullopt);
  void ClearParticles(ParticleSystemId system);
  int ParticleCount(ParticleSystemId system) const;

  ParticleEmitterId CreateEmitter(ParticleSystemId system);
  bool EmitterExists(ParticleSystemId system, ParticleEmitterId emitter) const;
  void DestroyEmitter(ParticleSystemId system, ParticleEmitterId emitter);
  void SetEmitterRegion(ParticleSystemId system, ParticleEmitterId emitter, double xmin, double xmax,
                        double ymin, double ymax, EmitterShape shape, EmitterDistribution distribution);
  void EmitterBurst(ParticleSystemId system, ParticleEmitterId emitter, ParticleTypeId type, int count);
  // Sets the stream that every step of the system makes; a count of 0 stops it.
  void EmitterStream(ParticleSystemId system, ParticleEmitterId emitter, ParticleTypeId type, int count);

  // One step of one system: its streams, then its particles.
  void Step(ParticleSystemId system);
  // One step of every system with automatic update on.
  void StepAutomatic();
  // Draws the system's particles with draw.h, leaving the draw state as it found it.
  void Draw(ParticleSystemId system) const;

 private:
  void Spawn(ParticleSystem& system, double x, double y, ParticleTypeId type, int count,
             std::optional<Color> color);
  void Emit(ParticleSystem& system, const ParticleEmitter& emitter, ParticleTypeId type, int count);
  // How many to make this time for a count where negative means a chance.
  int Roll(int count);
  double Range(double low, double high);
  double Swing(const Particle& particle, double wiggle, int salt) const;
  void Advance(ParticleSystem& system);
  void Paint(Particle& particle, const ParticleType& type) const;
  double Chance();

  std::function<double()> random_;
  std::vector<std::optional<ParticleType>> types_;
  std::vector<std::optional<ParticleSystem>> systems_;
  ParticleType scratchType_;
  ParticleSystem scratchSystem_;
};
