/*
 * Fires from one alarm that keeps setting itself again: each ring looks up the chamber the turret
 * stands in, then shoots along `aim` only if that chamber is not opaque and the local player
 * stands in the same one.
 */
#include "quests/puzzles/objFireTurret.h"

#include "assets/art/puzzles.h"
#include "combat/objFireball.h"
#include "enemies/enemy_frame.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "player/objPlayer.h"
#include "quests/puzzles/objLaserEmitter.h"

TILLWICK_KIND(objFireTurret, {.parent = "parObject", .sprite = sprFireTurret});

namespace {

constexpr int kShotAlarm = 0;
constexpr double kMuzzle = 16;

}  // namespace

void objFireTurret::OnCreate() {
  parObject::OnCreate();
  atkSpd = RandomRange(120, 240);
  lightRadius = 0.25;
  antiCull = true;
  imageSpeed = 0;
  SetAlarm(kShotAlarm, atkSpd);
}

void objFireTurret::OnStep() {
  parObject::OnStep();
  imageIndex = FacingFrame(aim);
}

void objFireTurret::OnAlarm(int index) {
  if (index != kShotAlarm) return;
  Instance* region = DungeonRoomAt(x, y);
  currentDungeonRoom = region ? Ref<Instance>(*region) : Ref<Instance>();
  // Set again before the early returns; after them, one withheld shot would silence the turret for
  // good.
  SetAlarm(kShotAlarm, atkSpd);
  if (RoomOpaque(region)) return;
  const objPlayer* player = LocalPlayer();
  if (!player || DungeonRoomAt(player->x, player->y) != region) return;
  double fromX = x;
  double fromY = y;
  // y grows downward, so a turret at (100, 200) aiming 90 makes its ball at (100, 184).
  if (aim == 0) fromX += kMuzzle;
  if (aim == 90) fromY -= kMuzzle;
  if (aim == 180) fromX -= kMuzzle;
  if (aim == 270) fromY += kMuzzle;
  Ref<objFireball> ball = Create<objFireball>(fromX, fromY, depth - 1);
  ball->owner = Ref<Instance>(*this);
  ball->fireDirection = aim;
  animTime = 0;
}
