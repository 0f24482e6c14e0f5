/*
 * Each step settles whether the watcher has power, then turns a held target into a charging beam
 * and, at full charge, into its effect on whatever the beam meets. OnStep runs Aim, which traces
 * the beam into beamBlocker, beamX and beamY; Fire and OnDraw read those fields, so the trace has
 * to come first. ChooseTarget runs last, so a new target is first aimed at on the following step.
 * OnEndStep may then lengthen the charge or drop the target again.
 */
#include "enemies/objWatcher.h"

#include <algorithm>
#include <cmath>

#include "assets/art/effects.h"
#include "assets/art/enemies.h"
#include "assets/art/structures.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "combat/damage.h"
#include "core/box_gap.h"
#include "core/easing.h"
#include "enemies/enemy_frame.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/drop_item.h"
#include "inventory/game_room.h"
#include "net/session/placed_standins.h"
#include "net/session/roles.h"
#include "objects/creatures/parAlly.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parSolid.h"
#include "player/objPlayer.h"
#include "ui/effects/beams.h"
#include "ui/effects/line_contact.h"
#include "ui/effects/objSmallWhiteCircle.h"

TILLWICK_KIND(objWatcher, {.parent = "parEnemy", .sprite = sprWatcher});

namespace {

constexpr Color kUnpowered{128, 128, 128};
constexpr Color kBeam{0, 0, 255};
constexpr Color kSpark{255, 0, 0};
constexpr Color kChargeSpark{255, 255, 0};
constexpr double kReceptorHold = 5;

double Pitch() { return CosmeticRange(0.9, 1.1); }

Instance* RoomOf(const Instance& creature) { return DungeonRoomAt(creature.x, creature.y); }

bool OfKind(const Instance& instance, std::string_view name) {
  const KindId kind = FindKind(name);
  return kind && instance.IsKind(kind);
}

}  // namespace

void objWatcher::OnCreate() {
  enemy = int(Enemy::Watcher);
  parEnemy::OnCreate();
  atkSpd = kWatcherCharge;
  behaviourEngage = false;
  behaviourWander = false;
  movementOverride = true;
  imageSpeed = 0;
}

// SoundStop ends every voice of a sound, not just this watcher's, so the flags keep one that
// started no loop from silencing another's.
void objWatcher::StopLoops() {
  if (alarmSound) SoundStop(sndWatcherAlarmLoop);
  if (alarmSound2) SoundStop(sndWatcherLaserLoop);
  alarmSound = alarmSound2 = false;
}

void objWatcher::PowerDown() {
  imageSpeed = 0;
  imageIndex = 0;
  blend = kUnpowered;
  target = {};
  attackCharge = 0;
  StopLoops();
}

void objWatcher::OnStep() {
  if (isClient() && hp < 1) hp = 1;
  if (InGameRoom()) {
    // On the islands power is set anew each step. Elsewhere one electrified trigger is enough, and
    // a watcher with an empty list keeps the electrified value it was given.
    electrified = true;
    atkSpd = kWatcherChargeIsland;
  } else if (!triggers.empty()) {
    electrified = std::ranges::any_of(triggers, [](double trigger) {
      const auto* thing = dynamic_cast<const GameObject*>(LookupPlaced(int(trigger)));
      return trigger > 0 && thing && thing->electrified;
    });
  }
  // A nonzero id that no longer resolves means the target vanished, which is different from having
  // none. Clearing electrified sends this step into PowerDown; on the islands or with triggers the
  // next step works it out again.
  if (target.Id() != 0 && !target) {
    target = {};
    electrified = false;
    LogDebug("watcher {}: its target is gone", Id());
  }
  if (!electrified) {
    PowerDown();
    return;
  }
  if (!target) {
    imageSpeed = 0;
    imageIndex = 0;
    attackCharge = 0;
    StopLoops();
  } else {
    Aim();
  }
  // When Aim has just dropped its target and another fits, the charge carries over, because the
  // reset above runs only on a step that begins without a target.
  if (!target) ChooseTarget();
}

void objWatcher::Aim() {
  Instance& aimed = *target;
  const KindId wall = InGameRoom() ? KindOf<parObject>() : KindOf<parSolid>();
  const LineContact contact = CollisionLinePoint(x, y - kWatcherEye, aimed.x, aimed.y, wall, true, this);
  beamBlocker = Ref<Instance>(contact.instance);
  beamX = contact.x;
  beamY = contact.y;
  // The cap keeps Charge() within 0 to 1. At 105 of 210 frames it is 0.5, and the alarm's pitch
  // below is 1.5 + 0.75 = 2.25.
  attackCharge = std::min(atkSpd, attackCharge + 1);
  imageSpeed = attackCharge;
  const double c = Charge();
  if (attackCharge < atkSpd) {
    if (!alarmSound) {
      SoundPlay(sndWatcherAlarmLoop, {.loop = true});
      alarmSound = true;
    } else {
      SoundSetPitch(sndWatcherAlarmLoop, 1.5 + 1.5 * c);
    }
  }
  Instance* room = RoomOf(*this);
  const bool leftRoom = room && RoomOf(aimed) != room;
  const bool outOfReach = InGameRoom() && BoxGap(BoundingBox(), aimed.BoundingBox()) > kWatcherRange;
  // This comes before Fire, so a target that has left the room or the range is not burned on the
  // step it gets away.
  if (leftRoom || outOfReach) {
    target = {};
    return;
  }
  if (attackCharge >= atkSpd) Fire();
  if (Random(1) < c) {
    Ref<objSmallWhiteCircle> spark = SingleCircleSpawn(
        x + RandomRange(-24 * c, 24 * c), y - kWatcherEye + RandomRange(-24 * c, 24 * c), depth - 1);
    spark->SetMotion(PointDirection(spark->x, spark->y, x, y - kWatcherEye), RandomRange(0.4 * c, c));
    spark->colorOne = kChargeSpark;
    spark->maxScale = RandomRange(0.75, 2 * c);
  }
}

void objWatcher::Fire() {
  // The alarm flag is still set only on the first firing step, so the shot sounds once and the
  // laser loop starts once, although Fire runs on every step at full charge.
  if (alarmSound) {
    alarmSound = false;
    alarmSound2 = true;
    SoundStop(sndWatcherAlarmLoop);
    SoundPlay(sndWatcherLaser, {.pitch = Pitch()});
    SoundPlay(sndWatcherLaserLoop, {.loop = true});
  }
  Instance* victim = beamBlocker.Get();
  if (target) {
    // The first trace looked for walls or objects only. This one looks for creatures between the
    // eye and the beam's end, and the nearer of the two is hit: a body at 30 beats a blocker at
    // 40, and a tie goes to the body.
    const LineContact body =
        CollisionLinePoint(x, y - kWatcherEye, beamX, beamY, KindOf<parEntity>(), true, this);
    if (body.instance) {
      const double toBody = DistanceToPoint(*body.instance, x, y - kWatcherEye);
      const double toBlocker = victim ? DistanceToPoint(*victim, x, y - kWatcherEye) : toBody;
      if (!victim || toBody <= toBlocker) victim = body.instance;
    }
  }
  if (!victim) return;
  // Damage goes to this machine's own player alone; another ally in the beam matches no branch
  // here.
  if (victim == LocalPlayer()) {
    DmgPlayer(dmg);
  } else if (OfKind(*victim, "objBreakableWall")) {
    DestroyInstance(*victim);
  } else if (OfKind(*victim, "objReceptor") || OfKind(*victim, "objReceptorBig")) {
    if (auto* receptor = dynamic_cast<GameObject*>(victim)) receptor->hitByWatcher = kReceptorHold;
  }
}

void objWatcher::ChooseTarget() {
  Instance* room = RoomOf(*this);
  const bool island = InGameRoom();
  if (!island && (!room || RoomOpaque(room))) return;
  // The first ally that fits is taken, in the order of the walk, not the nearest; returning false
  // ends the walk.
  TheWorld().ForEach(KindOf<parAlly>(), [&](Instance& ally) {
    const bool fits =
        island ? BoxGap(BoundingBox(), ally.BoundingBox()) <= kWatcherRange : RoomOf(ally) == room;
    if (!fits) return true;
    target = Ref<Instance>(&ally);
    return false;
  });
}

void objWatcher::OnEndStep() {
  Instance* room = RoomOf(*this);
  if (RoomOpaque(room)) return;
  if (room) {
    const KindId boss = FindKind("objThunderSpiritBoss");
    Instance* spiritBoss = boss ? TheWorld().Nth(boss, 0) : nullptr;
    // A watcher already full at 210 falls to 210 / 300 = 0.7 of its charge and stops firing until
    // it reaches 300.
    if (spiritBoss && RoomOf(*spiritBoss) == room) atkSpd = kWatcherChargeBossRoom;
  }
  if (!EnemyStatusLook(*this, {.bob = EnemyLook::Bob::None, .zaps = false})) return;
  // Dropping the target here makes the next OnStep reset the charge before choosing again, so a
  // frozen watcher builds none up.
  if (freeze > 0) target = {};
  depth = -y - kWatcherEye;
  if (electrified) {
    floatY = Wave(0, 2, 1, x / 128, Clock().Milliseconds() / 1000);
    if (Random(100) < 30) ElectricSpark(*this, x, y - kWatcherEye, kSpark);
  } else {
    blend = kUnpowered;
  }
}

void objWatcher::OnHit() {
  StandardHit({.forgetTarget = false, .sound = Choose({sndHitRock1, sndHitRock2})});
}

void objWatcher::OnDestroy() {
  parEnemy::OnDestroy();
  SoundStop(sndWatcherAlarmLoop);
  SoundStop(sndWatcherLaserLoop);
  alarmSound = alarmSound2 = false;
  // The loops are stopped before this return, so they end even when the watcher leaves no drops.
  if (noDrops) return;
  SoundPlay(sndRockDestroyed, {.pitch = Pitch()});
  DropByRule(InGameRoom() ? Item::Steel : Item::IronIngot, 1, 3, false);
}

// A looping voice has no end of its own and would play on after the room is gone.
void objWatcher::OnRoomEnd() {
  SoundStop(sndWatcherAlarmLoop);
  SoundStop(sndWatcherLaserLoop);
}

void objWatcher::OnDraw() {
  if (RoomOpaque(RoomOf(*this))) return;
  DustEntityDraw(dustParticles);
  DrawSelectionCursor();
  DrawSpriteExt(sprShadow, 0, x + 0.5, y + 2, 0.75, 0.75, 0, colors::kWhite, 0.5 * alpha);
  DrawSpriteExt(sprGlow, 0, x, y - 12 - floatY, 0.25, 0.25, 0, Color{255, 0, 0}, 0.3 * alpha);
  DrawGameObjectAt(*this, Sprite(), imageIndex, x, y + floatY);
  if (freeze > 0) {
    DrawSpriteExt(sprFreezeEffect, 0, x, y - 4, xscale, yscale, 0, colors::kWhite, freeze / 180);
  }
  if (target) {
    const double c = Charge();
    const double fromX = x - 1;
    const double fromY = y - kWatcherEye + floatY;
    SetColor(kBeam);
    SetAlpha(alpha);
    // The line is one pixel wide until half charge, then widens to two.
    DrawLine(fromX, fromY, beamX, beamY, std::max(1.0, 2 * c));
    if (Firing()) {
      DrawLightning(*this, fromX, fromY, beamX, beamY, false, kBeam);
      DrawLaserSimpler(fromX, fromY, beamX, beamY, kBeam, std::sin(Random(0.3)));
    }
    SetColor(kBeam);
    DrawCircle(beamX, beamY, 2 * c);
    // Colour and opacity are shared drawing state, so they are put back for whatever is drawn
    // next.
    SetColor(colors::kWhite);
    SetAlpha(1);
  }
  const double below = GetSprite(sprWatcher).height / 3.0 + 2;
  DrawHealthBar(below, below - 2);
}
