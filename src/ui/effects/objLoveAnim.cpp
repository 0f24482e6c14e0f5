/*
 * Moves a heart by small steps from wherever it was created, springing its size in while its
 * opacity runs out and ends it.
 */
#include "ui/effects/objLoveAnim.h"

#include "assets/art/effects.h"
#include "core/easing.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "ui/effects/spring.h"

TILLWICK_KIND(objLoveAnim, {.sprite = sprLoveHeart});

namespace {

constexpr double kSpringSteps = 60;
constexpr double kSettled = 100;

}  // namespace

void objLoveAnim::OnCreate() {
  size = RandomRange(0.75, 1.5);
  startAngle = Choose({-30.0, 30.0});
  xscale = 0;
  yscale = 0;
}

void objLoveAnim::OnStep() {
  if (anim < kSettled) {
    anim += 1;
    SpringIn(*this, anim, kSpringSteps, size, startAngle);
  }
  // Bigger hearts sway more slowly.
  xOffset = Wave(-0.8, 0.8, size * 0.75, 0, Clock().Milliseconds() / 1000);
  // The wave is added to x, so it acts as a sideways speed, not a position.
  x += xOffset;
  // The rise slows with the fade, about 38 pixels in all from alpha 1.
  y -= alpha * 0.75;
  alpha -= 0.01;
  if (alpha <= 0) DestroyInstance(*this);
}
