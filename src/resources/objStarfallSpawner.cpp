/*
 * Brings a star down to its landing point and hands over to objStarfall there. The instance stands
 * on the landing point throughout; only spawnOffset moves, from minus half the room's height to
 * zero, and the drawing, the trail and the volume follow from it. When it reaches zero, the same
 * step creates the landed star, runs its Impact and destroys the spawner.
 */
#include "resources/objStarfallSpawner.h"

#include <algorithm>

#include "assets/art/resources.h"
#include "assets/sound/effects.h"
#include "core/easing.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "objects/world_flags.h"
#include "resources/objStarfall.h"
#include "ui/effects/objSmallWhiteCircle.h"
#include "ui/effects/objSmoke.h"
#include "world/world_control.h"

TILLWICK_KIND(objStarfallSpawner, {.sprite = sprStarfall});

namespace {

constexpr double kFallSpeed = 4;
constexpr double kEdge = 16;
constexpr double kFallingAngle = 315;
constexpr double kSparkPercent = 85;
constexpr double kSmokePercent = 36;
constexpr int kLandingPuffs = 6;

// The star burns as it falls: sparks that redden as they shrink, and now and then a wisp of smoke.
void Trail(const Instance& star, double atX, double atY) {
  if (Random(100) < kSparkPercent) {
    const double third = GetSprite(star.Sprite()).width / 3.0;
    Ref<objSmallWhiteCircle> spark = SingleCircleSpawn(atX + RandomRange(-third, third), atY, star.depth);
    spark->SetMotion(90 + RandomRange(-45, 45), RandomRange(0.1, 0.3));
    spark->maxScale = RandomRange(4, 6);
    spark->fadeAmount = 600;
    spark->colorOne = colors::kRed;
    spark->colorTwo = colors::kYellow;
    spark->glowing = true;
  }
  if (Random(100) < kSmokePercent) {
    Create<objSmoke>(atX + RandomRange(-4, 4), atY, star.depth + 1)->maxScale = 0.4;
  }
}

void Landing(const Instance& star) {
  if (WorldControl* control = TheWorldControl()) control->shake = Choose({-3.0, -2.0, -1.0, 1.0, 2.0, 3.0});
  for (int i = 0; i < kLandingPuffs; ++i) {
    Ref<objSmoke> puff = Create<objSmoke>(star.x + RandomRange(-6, 6), star.y, star.depth);
    puff->maxScale = 0.3;
    puff->spd = RandomRange(0.9, 1.1);
  }
}

}  // namespace

void objStarfallSpawner::OnCreate() {
  // Every falling star, however it came, puts the forced one back by a whole interval.
  TheWorldFlags().starfallTimer = 0;
  const double width = TheWorld().RoomWidth(), height = TheWorld().RoomHeight();
  // The max keeps the upper bound from falling below the lower one, which std::clamp does not
  // allow. In a room 20 wide the bound would be 4; it becomes 16, and x lands there.
  x = std::clamp(double(x), kEdge, std::max(kEdge, width - kEdge));
  y = std::clamp(double(y), kEdge, std::max(kEdge, height - kEdge));
  spawnStarting = spawnOffset = -height / 2;
  spawnProgress = 0;
  spawnLoop = SoundPlay(sndStarfallFalling, {.loop = true, .gain = 0});
}

void objStarfallSpawner::OnStep() {
  depth = -3 * y;
  spawnOffset = Approach(spawnOffset, 0, kFallSpeed);
  // In a room 720 high the start is -360: after 45 steps of 4 the offset is -180 and progress is
  // 0.5. The test for zero avoids a division by zero in a room without height.
  spawnProgress = spawnStarting != 0 ? 1 - spawnOffset / spawnStarting : 1;
  if (spawnOffset < 0) {
    VoiceSetGain(spawnLoop, 1.25 * spawnProgress);
    Trail(*this, x + spawnOffset, y + spawnOffset);
    return;
  }
  Landing(*this);
  if (Ref<objStarfall> star = Create<objStarfall>(x, y, y - 1)) star->Impact();
  DestroyInstance(*this);
}

void objStarfallSpawner::OnDraw() {
  // The shadow stays on the landing point and grows to 0.75 by 0.3 of the sprite, with alpha 0.9,
  // as progress reaches 1.
  const double shadow = 3 * spawnProgress;
  const SpriteId sprite = Sprite();
  DrawSpriteExt(sprite, 0, x, y, 0.25 * shadow, 0.1 * shadow, 0, colors::kBlack, std::min(1.0, 0.3 * shadow));
  DrawSpriteExt(sprite, 0, x + spawnOffset, y + spawnOffset, 1, 1, kFallingAngle, colors::kRed, 1);
}

void objStarfallSpawner::OnCleanUp() { VoiceStop(spawnLoop); }
