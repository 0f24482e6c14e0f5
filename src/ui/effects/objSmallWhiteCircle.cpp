/*
 * Runs a single particle as an instance of its own: each step eases its scale toward 0, removes it
 * on arrival and otherwise picks its colour, which drawing then uses. The spawners differ in
 * whether the depth they are given is kept.
 */
#include "ui/effects/objSmallWhiteCircle.h"

#include "assets/art/effects.h"
#include "core/easing.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/world.h"

TILLWICK_KIND(objSmallWhiteCircle, {.sprite = sprCircle, .depth = -2});

namespace {

constexpr double kSpriteSize = 256;
constexpr double kSettledAnim = 100;
constexpr double kOwnDepth = -2;

}  // namespace

void objSmallWhiteCircle::OnCreate() { depth = kOwnDepth; }

void objSmallWhiteCircle::OnStep() {
  if (scaleAnim < kSettledAnim) {
    scaleAnim += 1;
    scale = ElasticEaseOutShortcut(maxScale, 0, scaleAnim, fadeAmount);
  }
  // The first touch of 0 ends it, after 15 steps of the default 200, so the later swings of the
  // ease are never seen.
  if (scale <= 0) {
    DestroyInstance(*this);
    return;
  }
  if (colorTwo) {
    // At scale 8 the colour is 0.8 of the way to the second one.
    colorRender = MergeColor(colorOne, *colorTwo, scale / 10);
    // Two-coloured ones are sparks of something; they sort among the things around them.
    depth = -y + 4;
  } else {
    colorRender = MergeColor(colorRender.value_or(colorOne), colors::kWhite, 0.05);
  }
}

void objSmallWhiteCircle::OnDraw() {
  const double drawn = scale / kSpriteSize;
  DrawSpriteExt(sprCircle, 0, x, y, drawn, drawn, 0, colorRender.value_or(colorOne), alpha);
}

Ref<objSmallWhiteCircle> SingleCircleSpawn(double x, double y, double depth) {
  return Create<objSmallWhiteCircle>(x, y, depth);
}

Ref<objSmallWhiteCircle> RingSpawn(double x, double y, double depth, double maxScale) {
  Ref<objSmallWhiteCircle> ring = Create<objSmallWhiteCircle>(x, y, depth);
  if (objSmallWhiteCircle* circle = ring.Get()) {
    // Set again because OnCreate puts the circle at its own depth. It holds for a circle of one
    // colour; a second colour makes each step sort by y instead.
    circle->depth = depth;
    circle->maxScale = maxScale;
  }
  return ring;
}
