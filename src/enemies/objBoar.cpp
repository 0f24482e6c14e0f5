/*
 * Runs a charging beast as one shared body, with two kinds that supply speed, looks, range and
 * loot. In each step the owning machine looks for a player; then alarm 1 gates a charge and alarm
 * 0 a random walk. Both set a wanted velocity and a 60-frame delay, which DriftVelocity turns into
 * speeding up and coasting. The sprite doubles as state, and coming to rest returns it to idle.
 */
#include "enemies/objBoar.h"

#include <algorithm>

#include "assets/art/enemies.h"
#include "assets/sound/effects.h"
#include "combat/damage.h"
#include "combat/hit_feedback.h"
#include "core/easing.h"
#include "enemies/enemy_frame.h"
#include "engine/audio/audio.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "net/session/roles.h"
#include "objects/placed/parHerb.h"
#include "objects/placed/parObject.h"
#include "player/objPlayer.h"

TILLWICK_KIND(objBoar, {.parent = "parEnemy",
                        .sprite = sprBoarIdle,
                        .collidesWith = {"parAlly", "parObject", "parHerb"}});
TILLWICK_KIND(objUndeadBoar, {.parent = "parEnemy",
                              .sprite = sprUndeadBoarIdle,
                              .collidesWith = {"parAlly", "parObject", "parHerb"}});

namespace {

// A multiple of the beast's own maxSpd: a boar's 0.3 to 0.5 gives a charge of 1.2 to 2, the undead
// boar's 0.4 to 0.8 gives 1.6 to 3.2.
constexpr double kChargeSpeed = 4;
constexpr Color kChargeTint{255, 0, 0};

}  // namespace

void BoarBody::OnCreate() {
  parEnemy::OnCreate();
  behaviourEngage = false;
  behaviourWander = false;
  // Both follow from maxSpd, so a kind has to set it before calling this. Along one axis, a
  // full-speed walk coasts to rest in 6 frames; a charge needs 16 frames to reach top speed from
  // rest and 24 to lose it.
  fric = maxSpd / 6;
  accel = maxSpd / 4;
  selectionSize = 1.5;
  facing = CosmeticRange(0, 1) < 0.5 ? -1 : 1;
  SetSprite(Looks().idle);
  SetAlarm(0, 15 + Random(15));
  SetAlarm(1, atkSpd);
}

void BoarBody::OnStep() {
  if (isClient() && hp < 1) hp = 1;
  const Look look = Looks();
  // A client leaves `engaged` and the target position as they stand here and acts on them below.
  if (OwningMachine()) {
    engaged = false;
    if (Instance* player = EngagedPlayer(*this, EngageRange())) {
      engaged = true;
      targetPosX = player->x;
      targetPosY = player->y;
    }
  }
  if (engaged && freeze <= 0 && Alarm(1) <= 0 && AttackAllowed()) Charge();
  if (!engaged && freeze <= 0 && Alarm(0) <= 0) {
    SetAlarm(0, 120 + Random(120));
    fricDelay = 60;
    if (OwningMachine()) {
      moveH = DriftSpeed(maxSpd / 2, maxSpd, 1);
      moveV = DriftSpeed(maxSpd / 2, maxSpd, 1);
    }
    SetSprite(look.walk);
    facing = moveH >= 0 ? 1 : -1;
  }
  if (OwningMachine() || engaged) DriftVelocity(*this, fricDelay, moveH, moveV);
  // Charge doesn't empty the hurt list itself, so a player already hurt can be hurt again only
  // after the boar has come to this rest.
  if (fricDelay <= 0 && h == 0 && v == 0 && Sprite() != look.idle) {
    SetSprite(look.idle);
    targets.clear();
    charging = false;
  }
  // The delay was still counted down above, so frost uses up walking or charging time.
  if (freeze > 0) h = v = 0;
  Touch();
  if (Sprite() != look.idle && Random(100) < 35) DustPuff(x + RandomRange(-8, 8), y, 1);
}

// A straight rush at where the player stood, four times the boar's top speed.
void BoarBody::Charge() {
  const Look look = Looks();
  SetAlarm(1, atkSpd);
  charging = true;
  blend = kChargeTint;
  SetSprite(look.charge);
  const double direction = PointDirection(x, y, targetPosX, targetPosY);
  moveH = LengthDirX(kChargeSpeed * maxSpd, direction);
  moveV = LengthDirY(kChargeSpeed * maxSpd, direction);
  fricDelay = 60;
  SoundPlay(look.chargeSound, {.pitch = CosmeticRange(0.9, 1.1)});
  facing = moveH >= 0 ? 1 : -1;
}

// What the boar runs into this frame: a player while the charge shows, once a charge, and for the
// undead boar every object and crop under it, every frame of the charge.
void BoarBody::Touch() {
  objPlayer* player = LocalPlayer();
  // A blinking player isn't entered in the list, so the same charge can still hurt them once the
  // blinking ends.
  if (player && Sprite() == Looks().charge && player->invulFrames <= 0 &&
      std::ranges::none_of(targets, [&](const Ref<Instance>& hurt) { return hurt.Get() == player; })) {
    if (Touching(*this, *player)) {
      targets.emplace_back(*player);
      DmgPlayer(dmg);
    }
  }
  if (!Tramples() || !charging) return;
  std::vector<Instance*> trampled;
  InstancePlaceList(*this, x, y, KindOf<parObject>(), trampled);
  std::vector<Instance*> crops;
  InstancePlaceList(*this, x, y, KindOf<parHerb>(), crops);
  trampled.insert(trampled.end(), crops.begin(), crops.end());
  for (Instance* instance : trampled) {
    auto* thing = dynamic_cast<GameObject*>(instance);
    if (!thing) continue;
    // The trail keeps the health from before the blow: at 10 health and 3 damage it is set to 10
    // while health drops to 7.
    thing->hpWhite = thing->hp;
    thing->hp -= dmg;
  }
}

void BoarBody::OnHit() { StandardHit({.forgetTarget = false}); }

void BoarBody::OnDestroy() {
  parEnemy::OnDestroy();
  // With noDrops the beast goes without sound or loot, but the base clean-up has already run.
  if (noDrops) return;
  SoundPlay(Looks().deathSound, {.pitch = CosmeticRange(0.9, 1.1)});
  DropLoot();
}

void objBoar::OnCreate() {
  enemy = int(Enemy::Boar);
  maxSpd = RandomRange(0.3, 0.5);
  BoarBody::OnCreate();
}

BoarBody::Look objBoar::Looks() const {
  return {sprBoarIdle, sprBoarWalk, sprBoarCharge, sndBoarCharge, sndBoarDestroyed};
}

void objBoar::DropLoot() {
  // The meat comes cooked when the boar is still burning as it dies.
  DropByRule(burn > 0 ? Item::CookedMeat : Item::Meat, 1, 2);
  DropByRule(Item::Hide, 1, 4, false);
}

void objUndeadBoar::OnCreate() {
  enemy = int(Enemy::UndeadBoar);
  maxSpd = RandomRange(0.4, 0.8);
  BoarBody::OnCreate();
}

BoarBody::Look objUndeadBoar::Looks() const {
  return {sprUndeadBoarIdle, sprUndeadBoarWalk, sprUndeadBoarCharge, sndUndeadBoarCharge,
          sndUndeadBoarDestroyed};
}

void objUndeadBoar::DropLoot() { DropByRule(Item::Bone, 1, 2); }
