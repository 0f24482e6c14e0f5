/*
 * Runs a combo of dashes as a small timed machine kept in plain fields. On the owning machine
 * OnStep aims at the nearest ally and raises doAtk when alarm 0 has run out; elsewhere a raised
 * doAtk is taken as the order to start. StartAttack then loads attackDelay, which holds the body
 * still, after which moves and flash pace the dashes. OnCollision reads the same two fields to
 * tell whether a touch hurts, while OnEndStep and OnDraw hold back the timer and the picture in an
 * opaque room.
 */
#include "enemies/objThunderSpirit.h"

#include <algorithm>

#include "assets/art/effects.h"
#include "assets/art/enemies.h"
#include "assets/art/structures.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "combat/damage.h"
#include "core/easing.h"
#include "enemies/enemy_frame.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "net/session/roles.h"
#include "objects/creatures/parAlly.h"
#include "player/objPlayer.h"
#include "ui/effects/objZap.h"
#include "world/world_control.h"

TILLWICK_KIND(objThunderSpirit,
              {.parent = "parEnemy", .sprite = sprThunderSpirit, .collidesWith = {"parAlly"}});

namespace {

constexpr int kTrailLength = 24;
constexpr Color kCyan{0, 255, 255};
constexpr Color kRed{255, 0, 0};

SoundId Thunder() { return Choose({sndThunder1, sndThunder2, sndThunder3}); }

}  // namespace

void objThunderSpirit::OnCreate() {
  enemy = int(Row());
  parEnemy::OnCreate();
  behaviourEngage = false;
  behaviourWander = false;
  movementOverride = true;
  electrified = true;
  attackDelay = 0;
  // OnStep glides towards this goal outside combos too, so a goal left at 0, 0 would pull a new
  // spirit away to the corner.
  moveX = x;
  moveY = y;
}

void objThunderSpirit::StartAttack() {
  attackDelay = kSpiritWindUp;
  blend = kRed;
  xscale = yscale = 1.5 * scale;
  moveX = targetX;
  moveY = targetY;
  moves = 3;
  targets.clear();
  SoundPlay(Thunder(), {.pitch = CosmeticRange(1, 1.2)});
}

void objThunderSpirit::OnAlarm(int index) {
  if (index != 0) return;
  // The timer runs out again and again while the player has not found the room.
  if (RoomOpaque(DungeonRoomAt(x, y))) SetAlarm(0, atkSpd);
}

void objThunderSpirit::OnStep() {
  if (isClient() && hp < 1) hp = 1;
  TrailCalculate(trail, x, y, kTrailLength);
  Instance* room = DungeonRoomAt(x, y);
  if (OwningMachine()) {
    if (Instance* ally = InstanceNearest(x, y, KindOf<parAlly>())) {
      targetX = ally->x;
      targetY = ally->y;
      if (ClearsAttackFlagAlone()) doAtk = false;
      const WorldControl* control = TheWorldControl();
      const bool cutscene = control && control->cutscene;
      Instance* allyRoom = DungeonRoomAt(ally->x, ally->y);
      // Outside the dungeon both rooms are null and would compare equal, so allyRoom is tested on
      // its own.
      if (Alarm(0) <= 0 && !doAtk && allyRoom && allyRoom == room && freeze <= 0 && !cutscene) {
        doAtk = true;
        SetAlarm(0, atkSpd);
        StartAttack();
      }
    }
  } else if (doAtk) {
    doAtk = false;
    StartAttack();
  }
  // From 30 the count reaches 4 on the 26th step, so flash is set, and touch already hurts, for
  // the last five steps of standing still.
  if (attackDelay > 0) {
    attackDelay -= 1;
    if (attackDelay <= 4) flash = 8;
    return;
  }
  // The step is a quarter of the distance left, 10 at 40 pixels and 7.5 at 30, so a dash starts
  // fast and eases in.
  const double step = PointDistance(x, y, moveX, moveY) / 4;
  x = Approach(x, moveX, step);
  y = Approach(y, moveY, step);
  if (flash <= 0 && moves > 0 && room) {
    moves -= 1;
    moveX = room->x + RandomRange(-kSpiritRoomReach, kSpiritRoomReach);
    moveY = room->y + RandomRange(-kSpiritRoomReach, kSpiritRoomReach);
    flash = 8;
    targets.clear();
    SoundPlay(Thunder(), {.pitch = CosmeticRange(0.8, 1)});
  }
}

void objThunderSpirit::OnCollision(Instance& other) {
  // moves is lowered as a dash begins, so the last dash of a combo runs with moves at zero and
  // hurts nobody.
  if (flash <= 0 || moves <= 0 || other.KindName() == "objClientPlayer") return;
  if (std::ranges::any_of(targets, [&](const Ref<Instance>& hurt) { return hurt.Get() == &other; })) return;
  const auto* player = dynamic_cast<const objPlayer*>(&other);
  // A player still invulnerable is not listed, so the same dash can hurt them once that runs out.
  if (!player || player->invulFrames > 0) return;
  targets.emplace_back(other);
  DmgPlayer(dmg);
}

void objThunderSpirit::OnEndStep() {
  // Put back to full on each frame in an opaque room, the timer leaves a whole atkSpd to wait
  // after the room opens.
  if (Instance* room = DungeonRoomAt(x, y); RoomOpaque(room)) SetAlarm(0, atkSpd);
  if (!EnemyStatusLook(*this,
                       {.bob = EnemyLook::Bob::Wave, .wavePeriod = 1, .zaps = false, .fireStart = kRed}))
    return;
  if (flash > 0 || Random(100) < 30) ZapSpark(*this, x, y - 16, kCyan);
  depth = -y;
}

void objThunderSpirit::OnHit() {
  StandardHit({.forgetTarget = false, .sound = Choose({sndHitRock1, sndHitRock2})});
}

void objThunderSpirit::OnDestroy() {
  parEnemy::OnDestroy();
  if (noDrops) return;
  SoundPlay(sndRockDestroyed, {.pitch = CosmeticRange(0.9, 1.1)});
  DropByRule(Item::IronIngot, 1, 2, false);
}

void objThunderSpirit::OnDraw() {
  if (RoomOpaque(DungeonRoomAt(x, y))) return;
  DustEntityDraw(dustParticles);
  DrawSelectionCursor();
  DrawTrailExt(trail, 8, kCyan, {}, 1, 0.25);
  DrawSpriteExt(sprShadow, 0, x + 0.5, y, 0.75, 0.75, 0, colors::kWhite, 0.5 * alpha);
  DrawSpriteExt(sprGlow, 0, x, y - 12 - floatY, 0.25, 0.25, 0, kRed, 0.3 * alpha);
  DrawGameObjectAt(*this, Sprite(), imageIndex, x, y + floatY);
  if (freeze > 0) {
    DrawSpriteExt(sprFreezeEffect, 0, x, y - 4, xscale, yscale, 0, colors::kWhite, freeze / 180);
  }
  const double below = GetSprite(sprThunderSpirit).height / 3.0 + 2;
  DrawHealthBar(below, below - 2);
}
