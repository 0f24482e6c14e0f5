/*
 * Raises a skeleton together with a short-lived mark at the same spot. The mark runs itself: each
 * step fades it, eases its radius and sets its depth, and the draw reads those values. Nothing
 * ties it to the skeleton, so neither waits for the other.
 */
#include "combat/objSummonSkeleton.h"

#include <algorithm>

#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "core/easing.h"
#include "enemies/objSkeleton.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "ui/number_text.h"

TILLWICK_KIND(objSummonSkeleton, {});

namespace {

constexpr double kStartRadius = 20;
constexpr double kEaseFrames = 300;
constexpr double kColourFrames = 20;
constexpr double kLastAnim = 100;
constexpr double kFade = 0.05;
constexpr Color kPurple{128, 0, 128};
// The glow sprite covers its drawn radius at this scale.
constexpr double kGlowSize = 40;
constexpr double kBigChance = 15;

}  // namespace

void objSummonSkeleton::OnCreate() {
  radius = kStartRadius;
  SoundPlay(sndSummonSkeleton, {.pitch = CosmeticRange(0.85, 1.15)});
}

void objSummonSkeleton::OnStep() {
  alpha = std::max(0.0, alpha - kFade);
  if (alpha <= 0) {
    DestroyInstance(*this);
    return;
  }
  anim = std::min(kLastAnim, anim + 1);
  // The disc shuts whether or not bouncy animations are on: it is gone within twenty frames anyway.
  radius = EaseBetweenValues(kStartRadius, 0, anim, kEaseFrames, Ease::ElasticOut, true);
  depth = -y - 999;
}

void objSummonSkeleton::OnDraw() {
  // The elastic curve can swing past its end value of 0, so the radius may dip below zero; the
  // clamp keeps glow and disc from being drawn at a negative size.
  const double shown = std::max(0.0, radius);
  DrawSpriteExt(sprGlow, 0, x, y, shown / kGlowSize, shown / kGlowSize, 0, colors::kBlack, alpha / 4);
  // Black turns to purple over 20 frames: at anim 10 the mix is 0.5, and from 20 on it stays at 1.
  const Color colour = MergeColorRainbow(colors::kBlack, kPurple, std::min(1.0, anim / kColourFrames));
  SetColor(colour);
  SetAlpha(alpha);
  DrawCircle(x, y, shown);
  // Alpha and colour are shared drawing state, so they are put back for whatever draws next.
  SetAlpha(1);
  SetColor(colors::kWhite);
}

void SummonSkeleton(double x, double y, double depth) {
  Create<objSummonSkeleton>(x, y, depth);
  if (Ref<objSkeleton> skeleton = Create<objSkeleton>(x, y, depth)) {
    skeleton->survivesDay = true;
    if (Random(100) <= kBigChance) skeleton->bigSkeleton = true;
  }
}
