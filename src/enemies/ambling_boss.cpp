/*
 * Moves, dusts and draws the bosses that amble. Wander picks a drift, Steer eases the velocity h
 * and v toward it, and AmbleEndStep walks by the sign of that velocity alone. A blocked step
 * zeroes its axis and shortens alarm 0 so that a new drift comes soon. The owning machine chooses
 * drift and velocity; doAddDust tells the other one when to raise a puff.
 */
#include "enemies/ambling_boss.h"

#include <algorithm>

#include "assets/art/effects.h"
#include "assets/art/enemies.h"
#include "assets/art/ui.h"
#include "combat/hit_feedback.h"
#include "core/easing.h"
#include "enemies/enemy_frame.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "net/session/roles.h"
#include "objects/game_object.h"
#include "objects/placed/parSolid.h"
#include "player/objPlayer.h"
#include "world/game_world.h"

namespace {

constexpr double kWalkStep = 0.5;
constexpr double kSideProbe = 8;
constexpr int kFreezeThaw = 10;
constexpr Color kFreezeTint{0, 128, 128};

}  // namespace

void AmblingBoss::OnCreate() {
  parBoss::OnCreate();
  behaviourEngage = false;
  behaviourWander = false;
  movementOverride = true;
  // These speeds are far below the half pixel walked per frame, since only their sign reaches the
  // walk. From rest, a drift of 0.01 is reached in four steps of 0.0025.
  maxSpd = 0.01;
  accel = maxSpd / 4;
  fric = maxSpd / 6;
  lightRadius = 1;
  selectionSize = 2;
  antiCull = true;
  doAddDust = false;
}

void AmblingBoss::Wander(bool posing) {
  // The alarm is set before the early return, so a boss that is posing or frozen now still gets
  // another chance to pick a drift.
  SetAlarm(0, RandomRange(30, 120));
  if (posing || freeze > 0 || !OwningMachine()) return;
  moveH = DriftSpeed(0.005, 0.01, 1);
  moveV = DriftSpeed(0.005, 0.01, 1);
  facing = moveH >= 0 ? 1 : -1;
}

void AmblingBoss::Steer(bool posing) {
  // The other machine leaves h and v alone here and only shows the dust its copy was told of.
  if (!OwningMachine()) {
    if (doAddDust) DustPuff(x, BoundingBox().bottom, 1);
    return;
  }
  // At half of fric, a speed of 0.01 takes about twelve steps to reach zero.
  if (posing) {
    h = Approach(h, 0, fric / 2);
    v = Approach(v, 0, fric / 2);
  } else {
    h = Approach(h, moveH, accel);
    v = Approach(v, moveV, accel);
  }
  // A walking boss has a 35 in 100 chance of dust each step.
  if (posing || freeze > 0 || Random(100) >= 35) return;
  // Alone, and as a host still without its partner, it puffs at will; a host with a partner raises one
  // puff a sync, which the sync carries and clears.
  const bool alone = ClearsAttackFlagAlone();
  if (alone || !doAddDust) {
    DustPuff(x + RandomRange(-8, 8), BoundingBox().bottom, 1);
    if (!alone) doAddDust = true;
  }
}

void AmblingBoss::AmbleEndStep(bool walks) {
  // Read before the parent's end step, which can change freeze.
  const bool wasFrozen = freeze > 0;
  parBoss::OnEndStep();
  // Nothing more is done for a dead boss on the machine that owns it.
  if (hp <= 0 && OwningMachine()) return;
  if (freeze > 0) {
    // The parent's own thaw takes one, and nine more here make ten a frame; the floor keeps freeze
    // from going negative.
    freeze = std::max(0.0, freeze - (kFreezeThaw - 1));
    blend = kFreezeTint;
    imageSpeed = 0;
  } else if (wasFrozen) {
    imageSpeed = 1;
  }
  if (walks) {
    // The axes are tried one after the other, the second from where the first left the boss.
    // Against a wall on one side it can therefore still slide along the other axis.
    StepAxis(true);
    StepAxis(false);
  }
  depth = -y;
}

bool AmblingBoss::Blocked(double atX, double atY) const {
  if (PlaceMeeting(*this, atX, atY, KindOf<parSolid>())) return true;
  if (TheGameWorld().terrain.WaterCollision(atX, atY)) return true;
  // The doorway is looked up by name, and a kind that is not registered blocks nothing.
  const KindId doorway = FindKind("objDungeonDoorway");
  return doorway && PlaceMeeting(*this, atX, atY, doorway);
}

// Half a pixel in the sign of the axis's motion. At a block it edges a pixel toward whichever side is
// open eight pixels along (both, when both are), drops that axis and picks a new drift next frame.
void AmblingBoss::StepAxis(bool vertical) {
  double& motion = vertical ? v : h;
  const int sign = Sign(motion);
  if (sign == 0) return;
  const double nextX = vertical ? double(x) : x + sign * kWalkStep;
  const double nextY = vertical ? y + sign * kWalkStep : double(y);
  if (!Blocked(nextX, nextY)) {
    x = nextX;
    y = nextY;
    return;
  }
  // This replaces the longer wait that Wander set.
  SetAlarm(0, 1);
  if (vertical) {
    // Both probes use nextX, taken before the side step, so the first shift does not affect the
    // second test. With both sides open the two shifts cancel and x stays the same.
    if (!Blocked(nextX - kSideProbe, nextY)) x -= 1;
    if (!Blocked(nextX + kSideProbe, nextY)) x += 1;
  } else {
    if (!Blocked(nextX, nextY - kSideProbe)) y -= 1;
    if (!Blocked(nextX, nextY + kSideProbe)) y += 1;
  }
  motion = 0;
}

void AmblingBoss::FaceLocalPlayer() {
  // A player at exactly the same x makes the boss face right; with no local player facing stays as
  // it was.
  if (const objPlayer* player = LocalPlayer()) facing = player->x >= x ? 1 : -1;
}

void AmblingBoss::DrawShadowAndBody() {
  DustEntityDraw(dustParticles);
  DrawSelectionCursor();
  DrawSpriteExt(sprShadow, 0, x, y, 2 * scale * facing, 2 * scale, 0, colors::kWhite, 0.5 * alpha);
  DrawGameObject(*this);
}

void AmblingBoss::DrawFrostAndBar() {
  if (freeze > 0) {
    // The mark fades with the frost: freeze 90 draws it at half strength, 180 and above at full.
    DrawSpriteExt(sprFreezeEffect, 0, x, y, xscale * selectionSize, yscale * selectionSize, 0, colors::kWhite,
                  std::min(1.0, freeze / 180));
  }
  const double height = GetSprite(Sprite()).height;
  DrawHealthBar(height / 4 + 2, height / 4);
}
