/*
 * Drives a puff that sets its own random rise and spin, grows with an elastic ease and is removed
 * when its opacity runs out. How long it lives follows from `fade`: about 100 steps at the default
 * 0.01, about 20 for the puffs of SmokeRing.
 */
#include "ui/effects/objSmoke.h"

#include "assets/art/effects.h"
#include "core/easing.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"

TILLWICK_KIND(objSmoke, {.sprite = sprSmoke});

namespace {

constexpr double kFirstFrame = 3;
constexpr double kSettledAnim = 100;
constexpr double kGrowFrames = 60;

}  // namespace

void SmokeRing(const Instance& at) {
  for (int i = 0; i < 8; ++i) {
    if (Ref<objSmoke> puff = Create<objSmoke>(at.x, at.y - 2, at.depth - 1)) {
      puff->SetMotion(i * 45, 1);
      puff->fade = 0.05;
      puff->maxScale = 0.2;
    }
  }
}

void objSmoke::OnCreate() {
  spd = RandomRange(0.3, 0.6);
  spin = RandomRange(4, 8) * Choose({-1.0, 1.0});
  imageIndex = kFirstFrame;
  xscale = 0;
  yscale = 0;
  // Puts off the crowd check in OnAlarm, which counts this puff too: the 24th one alive removes
  // itself.
  SetAlarm(0, 1);
}

void objSmoke::OnAlarm(int index) {
  if (index == 0 && TheWorld().Count(KindOf<objSmoke>()) >= kCrowd) DestroyInstance(*this);
}

void objSmoke::OnStep() {
  y -= spd;
  x += spd / 4;
  angle += spin;
  alpha -= fade;
  if (alpha <= 0) {
    DestroyInstance(*this);
    return;
  }
  if (scaleAnim < kSettledAnim) {
    scaleAnim += 1;
    const double scale = ElasticEaseOutShortcut(0, maxScale, scaleAnim, kGrowFrames);
    xscale = scale;
    yscale = scale;
  }
}

void objSmoke::OnAnimationEnd() {
  // Stopping the animation keeps it from starting over.
  imageSpeed = 0;
  imageIndex = ImageNumber() - 1;
}
