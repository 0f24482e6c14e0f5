#include "resources/objStarfallSpawner.h"

#include <algorithm>

#include "assets/art/resources.h"
#include "assets/sound/effects.h"
#include "core/easing.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/world.h"
#include "objects/world_flags.h"
#include "resources/objStarfall.h"

TILLWICK_KIND(objStarfallSpawner, {.sprite = sprStarfall});

namespace {

constexpr double kFallSpeed = 4;
constexpr double kEdge = 16;
constexpr double kFallingAngle = 315;

}  // namespace

void objStarfallSpawner::OnCreate() {
  // Every falling star, however it came, puts the forced one back by a whole interval.
  TheWorldFlags().starfallTimer = 0;
  const double width = TheWorld().RoomWidth(), height = TheWorld().RoomHeight();
  x = std::clamp(double(x), kEdge, std::max(kEdge, width - kEdge));
  y = std::clamp(double(y), kEdge, std::max(kEdge, height - kEdge));
  spawnStarting = spawnOffset = -height / 2;
  spawnProgress = 0;
  spawnLoop = SoundPlay(sndStarfallFalling, {.loop = true, .gain = 0});
}

void objStarfallSpawner::OnStep() {
  depth = -3 * y;
  spawnOffset = Approach(spawnOffset, 0, kFallSpeed);
  spawnProgress = spawnStarting != 0 ? 1 - spawnOffset / spawnStarting : 1;
  if (spawnOffset < 0) {
    VoiceSetGain(spawnLoop, 1.25 * spawnProgress);
    return;
  }
  if (Ref<objStarfall> star = Create<objStarfall>(x, y, y - 1)) star->Impact();
  DestroyInstance(*this);
}

void objStarfallSpawner::OnDraw() {
  const double shadow = 3 * spawnProgress;
  const SpriteId sprite = Sprite();
  DrawSpriteExt(sprite, 0, x, y, 0.25 * shadow, 0.1 * shadow, 0, colors::kBlack, std::min(1.0, 0.3 * shadow));
  DrawSpriteExt(sprite, 0, x + spawnOffset, y + spawnOffset, 1, 1, kFallingAngle, colors::kRed, 1);
}

void objStarfallSpawner::OnCleanUp() { VoiceStop(spawnLoop); }
