/*
 * Starts a tile below its cell, then raises and fades it each step until it is invisible and
 * destroyed.
 */
#include "world/objTileSpawn.h"

#include "assets/art/effects.h"
#include "core/easing.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/world.h"

TILLWICK_KIND(objTileSpawn, {.sprite = sprTileSpawn});

namespace {

constexpr double kRise = 32;
// The rise takes 32 / 2 = 16 steps and the fade 1 / 0.05 = 20, so the tile rests for the last
// four.
constexpr double kRiseStep = 2;
constexpr double kFade = 0.05;

}  // namespace

void objTileSpawn::OnCreate() {
  targetY = y;
  y += kRise;
  alpha = 1;
  depth = -y - 999;
}

void objTileSpawn::OnStep() {
  alpha = Approach(alpha, 0, kFade);
  y = Approach(y, targetY, kRiseStep);
  if (alpha <= 0) {
    DestroyInstance(*this);
    return;
  }
  depth = -y - 999;
}

void objTileSpawn::OnDraw() {
  SetFlatColor(colors::kWhite);
  DrawSpriteExt(Sprite(), 0, x, y, 1, 1, 0, colors::kWhite, alpha);
  SetFlatColor(std::nullopt);
}
