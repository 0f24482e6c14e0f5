/*
 * Moves a sprite round the player on a path worked out afresh each step from the player's
 * position, the clock and the growing `yOffset`. The same step feeds the trail, sheds dust,
 * springs the size in and writes its colour to the player. Once the climb is done it fades and
 * removes itself.
 */
#include "ui/effects/objFairyHealSfx.h"

#include "assets/art/effects.h"
#include "assets/sound/effects.h"
#include "core/easing.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "objects/creatures/parEntity.h"
#include "objects/player_find.h"
#include "ui/effects/glow_orders.h"
#include "ui/effects/objDust.h"
#include "ui/effects/spring.h"

TILLWICK_KIND(objFairyHealSfx, {.sprite = sprFairyHeal});

namespace {

constexpr int kTrailLength = 32;
constexpr double kSpringSteps = 75;
constexpr double kClimb = 48;
// It starts at the player's feet.
constexpr double kBelow = 24;
constexpr double kSwing = 16;
constexpr Color kGold = Color::FromNumber(65535);

}  // namespace

void objFairyHealSfx::OnCreate() {
  // Without a player it stays where it was created, and its first step removes it.
  if (const parEntity* player = PlayerFind(0)) {
    x = player->x.Get();
    y = player->y + kBelow;
  }
  xscale = 0;
  yscale = 0;
  SoundPlay(sndFairyHeal);
}

void objFairyHealSfx::ShedGlitter() {
  // Goes on in about three steps out of four.
  if (Random(1) >= 0.75) return;
  Ref<objDust> glitter = DustSpawn(x, y, depth + 1, 1);
  // DustSpawn gives an empty reference when too many bursts are alive.
  if (!glitter) return;
  glitter->SetSprite(sprParticle);
  // A burst spawned with a count of 1 already holds its one record.
  DustRecord& record = glitter->ar[0];
  record.speed = RandomRange(0.2, 0.4);
  record.color = blend;
  // Between 210 and 330 degrees, so the glitter falls downward.
  record.direction = 270 + RandomRange(-60, 60);
  record.fade = 0.025;
  record.targetScale = RandomRange(0.4, 0.8);
}

void objFairyHealSfx::OnStep() {
  parEntity* player = PlayerFind(0);
  // Without the player to circle there is nothing to heal; it simply goes.
  if (!player) {
    DestroyInstance(*this);
    return;
  }
  // Runs before the move below, so the trail gets the position of the previous step.
  TrailCalculate(trail, x, y, kTrailLength);
  if (flash > 0) flash -= 1;
  if (anim < 100) anim += 1;
  yOffset += 0.5;
  ShedGlitter();
  SpringIn(*this, anim, kSpringSteps, 1.2, -90);
  // `anim` stops at 100, so the tint goes no further than 100/120, about five sixths of the way to
  // gold.
  blend = MergeColor(colors::kWhite, kGold, anim / 120);
  player->blend = blend;
  // At 0.5 a step the climb of 48 takes 96 steps; the fade takes about ten.
  if (yOffset >= kClimb) {
    alpha = Approach(alpha, 0, 0.1);
    if (alpha <= 0) {
      DestroyInstance(*this);
      return;
    }
  }
  x = Wave(player->x - kSwing, player->x + kSwing, 0.75, 0, Clock().Milliseconds() / 1000);
  // Runs from 24 below the player's y to 24 above it when `yOffset` reaches 48, and follows the
  // player meanwhile.
  y = player->y - yOffset + kBelow;
  depth = -y - 2;
}

void objFairyHealSfx::OnDraw() {
  DrawTrailExt(trail, 8, blend, {}, 1, alpha * 0.25);
  DrawGlow(x, y, 0.3 * xscale, blend, alpha * 0.25);
  DrawSpriteExt(Sprite(), imageIndex, x, y, xscale, yscale, angle, blend, alpha);
  if (flash > 0) {
    SetFlatColor(colors::kWhite);
    // The ratio stays at 1 or more until `flash` drops below 15, and only then falls toward 0.
    DrawSpriteExt(Sprite(), imageIndex, x, y, xscale, yscale, angle, colors::kWhite, flash / 15);
    SetFlatColor(std::nullopt);
  }
}
