/*
 * Tunes a parEnemy for melee and then chooses its picture from the state the parent's step has
 * left behind. While the demon's dungeon room is still opaque, both the step and the end step
 * return early, so neither its behaviour nor its status look runs. The attack picture is not
 * played by the sprite clock but set from the wind-up timer, so the two cannot drift apart. Death
 * adds a drop of horns after the parent's own handling.
 */
#include "enemies/objDemon.h"

#include <algorithm>
#include <cmath>

#include "assets/art/enemies.h"
#include "assets/sound/effects.h"
#include "combat/gear_held.h"
#include "content/gear.h"
#include "enemies/enemy_frame.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/drop_item.h"
#include "net/session/roles.h"
#include "player/gear_queries.h"
#include "resources/yield.h"

TILLWICK_KIND(objDemon, {.parent = "parEnemy", .sprite = sprDemonWalk});

namespace {

constexpr double kReach = 24;
// The golden pickaxe is the third step of the pickaxe ladder.
constexpr int kGoldenPickaxeTier = 3;

double Pitch() { return CosmeticRange(0.9, 1.1); }

bool WaitsUnseen(const Instance& self) { return RoomOpaque(DungeonRoomAt(self.x, self.y)); }

}  // namespace

void objDemon::OnCreate() {
  enemy = int(Enemy::Demon);
  parEnemy::OnCreate();
  movementMaximum = RandomRange(0.8, 1.2);
  // Both rates follow the rolled top speed, so a slow and a fast demon keep the same proportions:
  // at 1.2 they are 0.2 and 0.3.
  movementAcceleration = movementMaximum / 6;
  movementFriction = movementMaximum / 4;
  behaviourAttackTime = 50;
  behaviourAttackDistance = kReach;
  behaviourEngagementDistance = 96;
  sprIdle = sprDemonAttack;
  sprWalk = sprDemonWalk;
  sprAttack = sprDemonAttack;
  sprWeapon = {};
  drawWeapon = false;
  behaviourAnimate = false;
  movementOverride = true;
  SetSprite(sprDemonWalk);
  // A crowd of demons appearing together growls once.
  if (!SoundPlaying(sndDemonSpawn)) SoundPlay(sndDemonSpawn, {.pitch = Pitch()});
}

void objDemon::OnStep() {
  if (isClient() && hp < 1) hp = 1;
  if (WaitsUnseen(*this)) return;
  parEnemy::OnStep();
  // The parent's step may have destroyed the demon, and everything below still changes it.
  if (!Exists()) return;
  if (stateCurrent == kAttack) {
    SetSprite(sprDemonAttack);
    imageSpeed = 0;
    const int frames = ImageNumber();
    // The frame is the share of the wind-up that has passed. With 8 frames, a timer of 25 out of
    // 50 shows frame 4; at 50 the sum gives 8, which the clamp holds at 7, the last one.
    imageIndex = std::clamp(std::floor(frames * stateTimer / behaviourAttackTime), 0.0, double(frames - 1));
    return;
  }
  SetSprite(sprDemonWalk);
  if (stateCurrent == kIdle && h == 0 && v == 0) {
    imageSpeed = 0;
    imageIndex = kDemonStandFrame;
  } else {
    imageSpeed = 1;
  }
}

void objDemon::OnEndStep() {
  if (WaitsUnseen(*this)) return;
  if (!EnemyStatusLook(*this, {})) return;
  depth = -y;
}

void objDemon::OnAttack() {
  if (behaviourTarget) SoundPlay(sndDemonAttack, {.pitch = Pitch()});
  parEnemy::OnAttack();
}

void objDemon::OnDestroy() {
  parEnemy::OnDestroy();
  if (noDrops) return;
  SoundPlay(sndDemonDestroyed, {.pitch = Pitch()});
  const std::optional<int> tier = GetGearProgress(WornGear(Gear::Pickaxe), ToId(Gear::Pickaxe));
  // No recorded pickaxe progress leaves the tier empty and gives no bonus.
  const double bonus = tier && *tier >= kGoldenPickaxeTier ? 1 : 0;
  // The bonus horn is added after the yield is worked out, so the yield never scales it. A total
  // of zero drops nothing.
  const int horns = Round(YieldCount(*this, double(IRandomRange(1, 2)), Coverage::Point) + bonus);
  if (horns > 0) DropItem(*this, Item::DemonHorn, horns);
}

void objDemon::OnDraw() {
  DrawSpriteExt(sprShadow, 0, x, y - 1 + floatY, xscale * facing * 0.8, yscale * 0.8, 0, colors::kWhite,
                alpha);
  parEnemy::OnDraw();
}
