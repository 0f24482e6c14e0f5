/*
 * Runs the hopping jelly and works out the slime king's rage, which speeds up the other slimes.
 * OnStep advances or lands a hop, picks a target, shapes the body and may start a hop or a drift;
 * OnEndStep then settles damage and death and moves by h and v through MoveAxis. A hop lives in
 * timer, length and its start and target points: StartHop fills them, and Land closes the hop once
 * timer reaches length. Alarm 1 holds back the next hop, alarm 0 the next drift.
 */
#include "enemies/objSlime.h"

#include <algorithm>
#include <cmath>

#include "assets/art/effects.h"
#include "assets/art/enemies.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "combat/hit_feedback.h"
#include "core/easing.h"
#include "enemies/enemy_frame.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "net/session/roles.h"
#include "resources/yield.h"
#include "ui/effects/fire_effect.h"
#include "ui/effects/objDamageNumber.h"
#include "world/world_control.h"

TILLWICK_KIND(objSlime, {.parent = "parEnemy", .sprite = sprSlime});

namespace {

constexpr double kEngageRange = 64;
constexpr double kHopLength = 60;
constexpr double kHopPeak = 32;
constexpr double kShadowGround = 0.7;
constexpr double kShadowDrop = 0.3;
constexpr double kSideProbe = 8;
// The worst a king's rage can grow: a king at 0 hit points would otherwise divide by nothing.
constexpr double kRageCap = 1000;

}  // namespace

// Finds the king by kind name, so this code needs no include of objSlimeKing.h, which itself
// includes objSlime.h. Zero stands for no king, and callers test for more than 0. A king with 250
// of 1000 hit points gives 1000 / 250 / 2 = 2.
double SlimeKingRage() {
  const KindId king = FindKind("objSlimeKing");
  if (!king) return 0;
  auto* boss = dynamic_cast<GameObject*>(TheWorld().Nth(king, 0));
  if (!boss) return 0;
  if (boss->hp <= 0) return kRageCap;
  return std::min(kRageCap, boss->hpMax / boss->hp / 2);
}

void objSlime::OnCreate() {
  enemy = int(Row());
  parEnemy::OnCreate();
  behaviourEngage = false;
  behaviourWander = false;
  maxSpd = RandomRange(0.8, 1);
  fric = maxSpd / 6;
  accel = maxSpd / 8;
  imageSpeed = 0;
  SetAlarm(0, 15 + Random(15));
  SetAlarm(1, atkSpd);
}

// A rage of 2 makes a hop of 60 steps last 30 frames. A king at full health gives 0.5, which the
// clamp lifts to 1.
double objSlime::HopPace() const {
  const double rage = SlimeKingRage();
  return rage > 0 ? std::clamp(rage, 1.0, 3.0) : 1;
}

double objSlime::HopPeak() const {
  const double rage = SlimeKingRage();
  return rage > 0 ? std::clamp(rage * kHopPeak, kHopPeak, 96.0) : kHopPeak;
}

void objSlime::OnStep() {
  // Keeping a client's copy at 1 or more stops the death test in OnEndStep from passing there.
  if (isClient() && hp < 1) hp = 1;
  SetSprite(BodySprite());
  // The hop.
  if (timer < length) {
    // Position is worked out from the two end points rather than by adding speed, so drift left in
    // h or v cannot shift the landing. The min makes t end at exactly 1.
    timer = std::min(length, timer + HopPace());
    const double t = timer / length;
    x = start_x + (target_x - start_x) * t;
    y = start_y + (target_y - start_y) * t;
    z = Arc(0, HopPeak(), 0, t, 0.8);
    shadow_scale = kShadowGround - kShadowDrop * z / kHopPeak;
    grounded = false;
  }
  // A new slime has timer and length both 0 but is grounded, so it does not land before its first
  // hop.
  if (timer >= length && !grounded) Land();
  // Who to hop at.
  if (OwningMachine()) {
    engaged = false;
    if (Instance* player = EngagedPlayer(*this, kEngageRange, EngagesAnywhere())) {
      engaged = true;
      targetX = player->x;
      targetY = player->y;
    }
  }
  Shape();
  if (MayHop()) StartHop();
  if (Wanders() && grounded && freeze <= 0 && Alarm(0) <= 0) {
    SetAlarm(0, 120 + Random(120));
    // For 60 frames h and v climb toward moveH and moveV; after that friction brings them back to
    // 0.
    fricDelay = 60;
    moveH = DriftSpeed(2 * maxSpd, 4 * maxSpd, 0.1);
    moveV = DriftSpeed(2 * maxSpd, 4 * maxSpd, 0.1);
  }
  if (fricDelay > 0) {
    fricDelay -= 1;
    if (OwningMachine()) {
      h = Approach(h, moveH, accel);
      v = Approach(v, moveV, accel);
    }
  } else if (OwningMachine()) {
    h = Approach(h, 0, fric);
    v = Approach(v, 0, fric);
  }
  if (freeze > 0) h = v = 0;
}

SpriteId objSlime::BodySprite() const { return SlimeKingRage() > 0 ? sprSlimeRed : sprSlime; }

bool objSlime::EngagesAnywhere() const { return SlimeKingRage() > 0; }

bool objSlime::MayHop() const {
  return engaged && freeze <= 0 && Alarm(1) <= 0 && grounded && AttackAllowed(SlimeKingRage() > 0);
}

// The position is settled and z cleared first, so the dust and the touch on the player belong to
// the landing point, not the last point in the air.
void objSlime::Land() {
  timer = length;
  x = target_x;
  y = target_y;
  z = 0;
  grounded = true;
  shadow_scale = kShadowGround;
  SoundPlay(sndSlimeLand, {.pitch = CosmeticRange(VoiceLow(), VoiceHigh())});
  PadRumble(0.5, 0.5);
  if (WorldControl* control = TheWorldControl()) control->shake = Choose({-0.5, 0.5});
  DustPuff(x + RandomRange(-4, 4), y, 8);
  HurtTouchedPlayer(*this, dmg);
}

void objSlime::StartHop() {
  const double rage = SlimeKingRage();
  if (rage > 0) {
    // Each point of rage, up to 4, takes 60 frames off the wait: a rage of 1.5 shortens it by 90.
    // The floor of 0 keeps a short atkSpd from giving a negative alarm.
    const double c = std::clamp(rage, 0.0, 4.0);
    SetAlarm(0, std::max(0.0, atkSpd - (c * 60 + Random(30))));
    SetAlarm(1, std::max(0.0, atkSpd - c * 60));
  } else {
    SetAlarm(0, atkSpd + Random(30));
    SetAlarm(1, atkSpd);
  }
  hitAnim = 0;
  start_x = x;
  start_y = y;
  // The landing point is fixed here, while targetX and targetY go on following the player during
  // the flight.
  target_x = targetX;
  target_y = targetY;
  length = kHopLength;
  timer = 0;
  blend = Color{255, 255, 0};
  SoundPlay(sndSlimeJump, {.pitch = CosmeticRange(VoiceLow(), VoiceHigh())});
}

// Breathing on the ground, the elastic wobble of a hit, the stretch of a take-off.
void objSlime::Shape() {
  const Squash squash = Squashes();
  if (grounded && hitDelayAnim <= 0) {
    const double now = Clock().Milliseconds() / 1000;
    // x and y run between the same two values in opposite order, so the body widens as it
    // flattens.
    xscale = Wave(squash.breathe * scale, scale, 0.8, 0, now);
    yscale = Wave(scale, squash.breathe * scale, 0.8, 0, now);
  } else if (grounded) {
    hitDelayAnim -= 1;
    hitAnim += 1;
    xscale = ElasticEaseOutShortcut(squash.hitX * scale, scale, hitAnim, 60);
    yscale = ElasticEaseOutShortcut(squash.hitY * scale, scale, hitAnim, 60);
  } else {
    hitAnim += 1;
    xscale = ElasticEaseOutShortcut(squash.airX * scale, scale, hitAnim, 120);
    yscale = ElasticEaseOutShortcut(squash.airY * scale, scale, hitAnim, 120);
  }
}

void objSlime::OnEndStep() {
  HandleDamageNumbers(*this);
  if (flash > 0) flash -= 1;
  blend = MergeColor(blend, colors::kWhite, 0.05);
  if (electrified && Random(100) < 30) ElectricSpark(*this, x, y - z, Color{0, 255, 255});
  if (isClient() && hp < 1) hp = 1;
  if (hpMax > 0 && hp < 0.95 * hpMax) hpWhite = Approach(hpWhite, 0, hpMax / 50);
  hp = std::min(hp, hpMax);
  if (hp <= 0 && OwningMachine()) {
    // The return keeps the rest of the step from working on an instance already destroyed.
    DestroyInstance(*this);
    return;
  }
  if (burn > 0) FireEffect(*this);
  if (poison > 0 && Random(100) < 30) PoisonBubble();
  if (freeze > 0) {
    freeze -= 1;
    blend = Color{0, 128, 128};
    h = v = 0;
  }
  if (rainbow <= 0 && dye != colors::kWhite) blend = dye;
  MoveAxis(true);
  MoveAxis(false);
  depth = -y;
}

// A sub-pixel step along one axis; in the air nothing stops it. On the ground a blocked step looks 8
// pixels to either side and slides toward the one open side.
void objSlime::MoveAxis(bool vertical) {
  double& speed = vertical ? v : h;
  if (speed == 0) return;
  const double nextX = vertical ? double(x) : x + speed;
  const double nextY = vertical ? y + speed : double(y);
  if (!grounded || !EntityCollision(nextX, nextY, !vertical, Sign(speed) * kSideProbe)) {
    (vertical ? y : x) += speed;
    return;
  }
  const auto open = [&](int side) {
    const double probeX = vertical ? nextX + side * kSideProbe : nextX;
    const double probeY = vertical ? nextY : nextY + side * kSideProbe;
    return !EntityCollision(probeX, probeY, !vertical, Sign(speed) * kSideProbe);
  };
  const bool before = open(-1);
  const bool after = open(1);
  // The slide needs exactly one open side: blocked going right at 0.5 with room above but not
  // below, y drops by 0.5. With both sides open or both shut the slime just stops.
  if (before != after) (vertical ? x : y) += (before ? -1 : 1) * std::abs(speed);
  speed = 0;
}

void objSlime::OnCollision(Instance& other) {
  // Contact in the air is ignored; a hop does its harm in Land.
  if (grounded) parEnemy::OnCollision(other);
}

void objSlime::OnHit() {
  StandardHit({.forgetTarget = false, .squash = false});
  hitDelayAnim = 15;
  hitAnim = 0;
}

void objSlime::OnDestroy() {
  parEnemy::OnDestroy();
  if (noDrops) return;
  SoundPlay(sndSlimeDestroyed, {.pitch = CosmeticRange(0.9, 1.1)});
  DropByRule(Item::Jelly, 1, 2, true, true);
}

void objSlime::DrawShadow() {
  // Drawn at y while the body is drawn at y - z, so the gap between them shows the height.
  DrawSpriteExt(sprShadow, 0, x, y + 3, shadow_scale * (0.5 + xscale / 2), shadow_scale * (0.5 + yscale / 2),
                0, colors::kWhite, 0.5 * alpha);
}

void objSlime::OnDraw() {
  DrawSelectionCursor();
  DrawShadow();
  DrawGameObjectAt(*this, Sprite(), 0, x, y - z + floatY);
  if (freeze > 0 && DrawsFreeze()) {
    DrawSpriteExt(sprFreezeEffect, 0, x, y - z, xscale * selectionSize, yscale * selectionSize, 0,
                  colors::kWhite, freeze / 180);
  }
  DrawHealthBar(BarBelow(), BarBelow() - 2);
}
