/*
 * Turns a use of the sword into an invisible hitbox and deals its effects to what that box
 * overlaps. UseSword places the box and may add a fireball and venom bolts; the box then sorts
 * each thing it meets by family and applies the hit that the held sword allows. An alarm set at
 * creation ends it after one frame, and its destruction is the moment the kills of the swing are
 * judged.
 */
#include "combat/objSwordCollision.h"

#include <algorithm>

#include "assets/art/enemies.h"
#include "assets/sound/effects.h"
#include "combat/gear_held.h"
#include "combat/hit_feedback.h"
#include "combat/livestock.h"
#include "combat/objFireball.h"
#include "combat/objVenomBolt.h"
#include "core/game_options.h"
#include "engine/audio/audio.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/tools.h"
#include "objects/creatures/parCritter.h"
#include "objects/creatures/parEnemy.h"
#include "objects/placed/parHerb.h"
#include "objects/placed/parObject.h"
#include "objects/placed/solved_state.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/progress_queries.h"

// Collisions are asked for with these four families, the same ones that OnCollision tells apart; a
// new kind of target needs an entry here as well as a branch there.
TILLWICK_KIND(objSwordCollision, {.parent = "",
                                  .sprite = sprSwordCollision,
                                  .visible = false,
                                  .collidesWith = {"parEnemy", "parObject", "parHerb", "parCritter"}});

namespace {

constexpr double kPlayerMark = 60;
constexpr double kSwordReach = 16;
constexpr double kSwordEnergy = 0.25;
// Percent of the void sword's swings that throw a fireball.
constexpr double kVoidFireballChance = 30;
constexpr int kCleaveFeat = 17;
constexpr int kCleaveKills = 3;

}  // namespace

void objSwordCollision::OnCreate() { SetAlarm(0, 1); }

void objSwordCollision::OnAlarm(int index) {
  if (index == 0) DestroyInstance(*this);
}

void objSwordCollision::OnDestroy() {
  // The count is complete only once the swing ends, so the feat is judged here and not at the
  // third kill.
  if (enemiesKilled_ >= kCleaveKills && !FeatDone(kCleaveFeat)) FeatSet(kCleaveFeat, 100);
}

void objSwordCollision::OnCollision(Instance& other) {
  // The same instance may be reported more than once during a swing; remembering its id keeps it
  // from being hit or counted twice.
  if (std::ranges::find(touched_, other.Id()) != touched_.end()) return;
  touched_.push_back(other.Id());
  auto* target = dynamic_cast<GameObject*>(&other);
  if (!target) return;
  // This runs before the family checks, so a strike target reacts to any sword, even where the
  // branches below deal no hit.
  if (auto* trigger = dynamic_cast<StrikeTarget*>(target)) trigger->OnStruckBy(*this);
  if (other.Is<parEnemy>()) {
    if (other.KindName() == "objSpikes") return;
    // The kill is foreseen from the health before the blow, so this must come before OnHit: damage
    // 5 against 5 health counts, against 6 it does not.
    if (const objPlayer* player = LocalPlayer(); player && player->dmg >= target->hp) ++enemiesKilled_;
    target->OnHit();
    target->killedByPlayer = kPlayerMark;
    if (HoldsGear(Item::CrystalSword) && Random(100) < 30) {
      target->freeze = 240;
      SoundPlay(sndFreeze, {.pitch = CosmeticRange(0.9, 1.1)});
    }
    if (HoldsGear(Item::DemonSword)) {
      target->burn = 300;
      target->blend = Color{255, 255, 0};
      HitBurst(target->x, target->y - 2, Color{90, 90, 90}, 8);
    }
    return;
  }
  const bool cosmic = HoldsGear(Item::CosmicSword);
  if (auto* object = dynamic_cast<parObject*>(&other)) {
    if (cosmic && !object->crafted) {
      object->OnHit();
      object->killedByPlayer = kPlayerMark;
    }
    // Returns with or without the cosmic sword, so an object never reaches the plant and livestock
    // checks.
    return;
  }
  if (other.Is<parHerb>()) {
    if (cosmic) {
      target->OnHit();
      target->killedByPlayer = kPlayerMark;
    }
    return;
  }
  if (other.Is<parCritter>() && IsLivestock(other)) target->OnHit();
}

bool UseSword(int) {
  PlaySwing(0.9, 1.1);
  objPlayer* player = LocalPlayer();
  if (!player) return false;
  player->EnergyDmg(kSwordEnergy);
  double atX = player->x + kSwordReach * player->facing;
  double atY = player->y;
  // Without the mouse this stays 0 for either facing; only the position of the box is mirrored, 16
  // pixels left when facing is -1.
  double angle = 0;
  if (GameOptions().inputMethod == InputMethod::KeyboardMouse) {
    const Vec2 pointer = PointerInRoom();
    angle = PointDirection(player->x, player->y, pointer.x, pointer.y);
    atX = player->x + LengthDirX(kSwordReach, angle);
    atY = player->y + LengthDirY(kSwordReach, angle);
  }
  if (Ref<objSwordCollision> swing = Create<objSwordCollision>(atX, atY, player->depth)) swing->angle = angle;
  // The void sword throws a fireball now and then, the way the blow goes.
  if (HasGear(Item::VoidSword) && Random(100) <= kVoidFireballChance) {
    if (Ref<objFireball> fireball = Create<objFireball>(player->x, player->y)) {
      fireball->owner = Ref<Instance>(*player);
      // The fireball needs its own direction without the mouse, because the angle above is then 0
      // on both sides: facing left gives 180.
      fireball->fireDirection = GameOptions().inputMethod == InputMethod::KeyboardMouse ? angle
                                : player->facing < 0                                    ? 180
                                                                                        : 0;
    }
  }
  VenomVolleyIfVenomous();
  return false;
}
