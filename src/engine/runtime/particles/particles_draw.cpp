/*
 * Draws the particles of one system, either as sprites or as built-in shapes made of triangles.
 * ParticleStore::Draw walks the list, folds type, particle and system position into one Placement,
 * and hands it to DrawSpriteExt or to Shape. Shape picks a builder, which lays out points around
 * the origin and passes them through Place for scale, turn and shift. The builders with many
 * points share one vertex buffer, so each submits its points before the next one starts.
 */
#include <cmath>
#include <vector>

#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/particles/particles.h"

namespace {

// The built-in shapes are 64 px across at size 1.
constexpr double kShapeRadius = 32;
// Rim loops include both ends, so 24 steps of 15 degrees give 25 points, the last on top of the
// first to close the outline.
constexpr int kRimPoints = 24;

// Worked out once per particle, so that a vertex needs only its local offset. The alpha is the
// particle's own; the builders multiply it by their fade.
struct Placement {
  double x = 0;
  double y = 0;
  double xscale = 1;
  double yscale = 1;
  double angle = 0;
  Color color;
  double alpha = 1;
};

// Scales before turning, so unequal scales stretch the shape along its own axes. With y growing
// downward, at angle 90 (c = 0, s = 1) the local point (32, 0) lands 32 above the centre. The
// `alpha` argument is used instead of at.alpha, not on top of it.
Vertex Place(const Placement& at, double lx, double ly, double alpha) {
  const double sx = lx * at.xscale, sy = ly * at.yscale;
  const double c = LengthDirX(1, at.angle), s = -LengthDirY(1, at.angle);
  return {.x = at.x + sx * c + sy * s, .y = at.y - sx * s + sy * c, .color = at.color, .alpha = alpha};
}

// Shapes are built here, so that drawing many particles allocates nothing.
std::vector<Vertex>& Scratch() {
  // Clearing keeps the capacity. Every call returns the same vector, so a second call wipes
  // whatever the first caller was still building.
  static std::vector<Vertex> vertices;
  vertices.clear();
  return vertices;
}

// A disc from the centre out to `radius` of the unit shape, its alpha fading from `inner` to `outer`.
void Disc(const Placement& at, double radius, double inner, double outer) {
  std::vector<Vertex>& fan = Scratch();
  fan.push_back(Place(at, 0, 0, at.alpha * inner));
  for (int i = 0; i <= kRimPoints; ++i) {
    const double turn = 360.0 * i / kRimPoints;
    fan.push_back(Place(at, LengthDirX(radius, turn), LengthDirY(radius, turn), at.alpha * outer));
  }
  DrawPrimitive(Primitive::TriangleFan, fan);
}

// A band between two radii, for circles and rings.
void Band(const Placement& at, double innerRadius, double outerRadius, double innerAlpha, double outerAlpha) {
  std::vector<Vertex>& strip = Scratch();
  // Inner and outer points alternate so that each step of the strip fills one slice between the
  // two radii.
  for (int i = 0; i <= kRimPoints; ++i) {
    const double turn = 360.0 * i / kRimPoints;
    strip.push_back(
        Place(at, LengthDirX(innerRadius, turn), LengthDirY(innerRadius, turn), at.alpha * innerAlpha));
    strip.push_back(
        Place(at, LengthDirX(outerRadius, turn), LengthDirY(outerRadius, turn), at.alpha * outerAlpha));
  }
  DrawPrimitive(Primitive::TriangleStrip, strip);
}

// A thin bar through the centre at `turn` degrees, fading toward its ends when `soft`.
void Bar(const Placement& at, double length, double width, double turn, bool soft) {
  // Both measures run from the centre outward: a length of 32 gives 64 px from tip to tip at scale
  // 1.
  const double dx = LengthDirX(length, turn), dy = LengthDirY(length, turn);
  const double wx = LengthDirX(width, turn + 90), wy = LengthDirY(width, turn + 90);
  const double end = soft ? 0 : 1;
  // A long thin diamond: two triangles sharing the bar's width.
  const Vertex triangles[6] = {Place(at, -dx, -dy, at.alpha * end), Place(at, -wx, -wy, at.alpha),
                               Place(at, wx, wy, at.alpha),         Place(at, dx, dy, at.alpha * end),
                               Place(at, -wx, -wy, at.alpha),       Place(at, wx, wy, at.alpha)};
  DrawPrimitive(Primitive::Triangles, triangles);
}

void Star(const Placement& at) {
  std::vector<Vertex>& fan = Scratch();
  fan.push_back(Place(at, 0, 0, at.alpha));
  // Even points lie on the outer radius and odd ones at 0.4 of it (12.8 px), 36 degrees apart,
  // which gives five tips with the first at 90 degrees. Point 10 repeats point 0 to close the fan.
  for (int i = 0; i <= 10; ++i) {
    const double radius = i % 2 == 0 ? kShapeRadius : kShapeRadius * 0.4;
    const double turn = 90 + 36.0 * i;
    fan.push_back(Place(at, LengthDirX(radius, turn), LengthDirY(radius, turn), at.alpha));
  }
  DrawPrimitive(Primitive::TriangleFan, fan);
}

void Shape(ParticleShape shape, const Placement& at) {
  switch (shape) {
    case ParticleShape::Pixel: {
      // One pixel at size 1, not 64.
      Placement pixel = at;
      pixel.xscale /= 2 * kShapeRadius;
      pixel.yscale /= 2 * kShapeRadius;
      const Vertex quad[4] = {Place(pixel, -0.5, -0.5, at.alpha), Place(pixel, 0.5, -0.5, at.alpha),
                              Place(pixel, -0.5, 0.5, at.alpha), Place(pixel, 0.5, 0.5, at.alpha)};
      DrawPrimitive(Primitive::TriangleStrip, quad);
      break;
    }
    case ParticleShape::Square: {
      const double r = kShapeRadius;
      const Vertex quad[4] = {Place(at, -r, -r, at.alpha), Place(at, r, -r, at.alpha),
                              Place(at, -r, r, at.alpha), Place(at, r, r, at.alpha)};
      DrawPrimitive(Primitive::TriangleStrip, quad);
      break;
    }
    case ParticleShape::Disk: Disc(at, kShapeRadius, 1, 1); break;
    case ParticleShape::Sphere: Disc(at, kShapeRadius, 1, 0.35); break;
    case ParticleShape::Flare: Disc(at, kShapeRadius, 1, 0); break;
    case ParticleShape::Explosion: Disc(at, kShapeRadius, 0.9, 0); break;
    case ParticleShape::Cloud:
    case ParticleShape::Smoke: Disc(at, kShapeRadius, 0.5, 0); break;
    case ParticleShape::Circle: Band(at, kShapeRadius * 0.85, kShapeRadius, 1, 1); break;
    case ParticleShape::Ring: Band(at, kShapeRadius * 0.55, kShapeRadius, 0, 1); break;
    case ParticleShape::Line: Bar(at, kShapeRadius, 1.5, 0, false); break;
    case ParticleShape::Star: Star(at); break;
    case ParticleShape::Spark:
      Bar(at, kShapeRadius, 2, 0, true);
      Bar(at, kShapeRadius, 2, 90, true);
      break;
    case ParticleShape::Snow:
      // Each bar passes through the centre, so three of them 60 degrees apart make six arms.
      for (const double turn : {0.0, 60.0, 120.0}) Bar(at, kShapeRadius * 0.8, 2, turn, false);
      break;
  }
}

}  // namespace

void ParticleStore::Draw(ParticleSystemId systemId) const {
  if (systemId.index < 0 || systemId.index >= static_cast<int>(systems_.size()) ||
      !systems_[systemId.index]) {
    return;
  }
  const ParticleSystem& system = *systems_[systemId.index];
  const BlendMode blendBefore = GetBlendMode();
  BlendMode blend = blendBefore;
  const std::size_t count = system.particles.size();
  for (std::size_t n = 0; n < count; ++n) {
    const Particle& particle = system.particles[system.drawOldToNew ? n : count - 1 - n];
    // A particle whose type was destroyed stays in the list until its system is next stepped, so
    // it has to be skipped here.
    if (particle.type.index < 0 || particle.type.index >= static_cast<int>(types_.size()) ||
        !types_[particle.type.index]) {
      continue;
    }
    const ParticleType& type = *types_[particle.type.index];
    // Only a change of blend is passed on, so that runs of particles stay one batch.
    if (const BlendMode wanted = type.additive ? BlendMode::Add : blendBefore; wanted != blend) {
      SetBlendMode(wanted);
      blend = wanted;
    }
    const Placement at{.x = system.x + particle.x,
                       .y = system.y + particle.y,
                       .xscale = type.xscale * particle.size,
                       .yscale = type.yscale * particle.size,
                       .angle = particle.orientation,
                       .color = particle.color,
                       .alpha = particle.alpha};
    if (type.sprite) {
      // At least one frame is assumed, so the random start below stays a valid index: with 8
      // frames, a fraction of 0.5 starts on frame 4.
      const int frames = std::max(GetSprite(type.sprite).FrameCount(), 1);
      double frame = std::floor(particle.frame * frames);
      // Stretch wins over animate, which is on by default. With 8 frames, age 25 of a life of 100
      // adds 2 frames when stretched, but 25 when animated.
      if (type.stretch) {
        frame += static_cast<double>(particle.age) / particle.life * frames;
      } else if (type.animate) {
        frame += particle.age;
      }
      DrawSpriteExt(type.sprite, frame, at.x, at.y, at.xscale, at.yscale, at.angle, at.color, at.alpha);
    } else {
      Shape(type.shape, at);
    }
  }
  // Non-additive particles use the caller's blend mode, so a restore is needed only when the last
  // particle drawn was additive.
  if (blend != blendBefore) SetBlendMode(blendBefore);
}
