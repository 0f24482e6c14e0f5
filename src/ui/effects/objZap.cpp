#include "ui/effects/objZap.h"

#include "engine/graphics/draw.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "ui/effects/beams.h"

TILLWICK_KIND(objZap, {});

namespace {

constexpr double kFade = 0.05;

}  // namespace

void objZap::OnStep() {
  alpha -= kFade;
  if (alpha <= 0) DestroyInstance(*this);
}

void objZap::OnDraw() {
  SetAlpha(alpha);
  DrawLightning(*this, x, y, targetX, targetY, true, color);
  SetAlpha(1);
}

void ZapSpark(const Instance& behind, double x, double y, Color color) {
  Ref<objZap> zap = Create<objZap>(x + RandomRange(-4, 4), y, behind.depth + 1);
  if (!zap) return;
  zap->targetX = x + RandomRange(-8, 8);
  zap->targetY = y + RandomRange(-8, 8);
  zap->color = color;
}
