/*
 * Raises skeletons out of the ground, lets them hunt once they stand fully visible, and sinks them
 * at daybreak by playing the rise backwards. SkeletonBody runs that cycle, and the comparison of
 * the current sprite with sprRise tells which part of it shows. The step decides where to go, and
 * the end step then moves the body against solids, blockers and water. The archer attacks through
 * a separate arrow object, which flies straight and ends at its first valid hit.
 */
#include "enemies/objSkeleton.h"

#include <algorithm>
#include <cmath>

#include "assets/art/effects.h"
#include "assets/art/enemies.h"
#include "assets/art/resources.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "combat/damage.h"
#include "combat/gear_held.h"
#include "content/gear.h"
#include "core/easing.h"
#include "core/sound_throttle.h"
#include "enemies/enemy_frame.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "inventory/game_room.h"
#include "net/session/roles.h"
#include "objects/creatures/parAlly.h"
#include "objects/creatures/parFamiliar.h"
#include "objects/placed/parSolid.h"
#include "objects/placed/parStructure.h"
#include "objects/world_flags.h"
#include "player/objPlayer.h"
#include "resources/objTreasureChest.h"
#include "ui/effects/objDissolveKill.h"
#include "world/time_control.h"

TILLWICK_KIND(objSkeleton, {.parent = "parEnemy", .sprite = sprSkeletonUnburrow});
TILLWICK_KIND(objSkeletonArcher, {.parent = "parEnemy", .sprite = sprSkeletonArcherUnburrow});
TILLWICK_KIND(objSkeletonArrow, {.parent = "parZOZavObject", .sprite = sprSkeletonArrow});
TILLWICK_KIND(objSkellieCollision, {.sprite = sprSkellieCollision});

namespace {

constexpr double kFadeIn = 0.05;
constexpr double kArcherReach = 50;
constexpr double kArrowSpeed = 5;
constexpr double kArrowDamage = 2;
constexpr double kBlockerReach = 32;
constexpr Color kArcherTint{255, 0, 0};
// The bow is drawn a little smaller than the body that holds it.
constexpr double kBowScale = 0.7;

double Pitch() { return CosmeticRange(0.9, 1.1); }

}  // namespace

// --- Both ---------------------------------------------------------------------------------------------

void SkeletonBody::OnCreate() {
  parEnemy::OnCreate();
  behaviourEngagementDistance = 96;
  behaviourAttackTime = 50;
  movementMaximum = RandomRange(0.2, 0.3);
  // Both rates follow the random top speed: at 0.24 the acceleration is 0.04, six steps to full
  // speed, and the friction 0.06, four steps to a stop.
  movementAcceleration = movementMaximum / 6;
  movementFriction = movementMaximum / 4;
  movementOverride = true;
  alpha = 0;
  // The derived OnCreate must have chosen sprRise before it calls this one.
  SetSprite(sprRise);
  imageIndex = 0;
  imageSpeed = 1;
}

void SkeletonBody::OnBeginStep() {
  parEnemy::OnBeginStep();
  // Waits for the first begin step because a creator can set bigSkeleton only after Create has
  // returned, as the skeleton king does.
  if (init) return;
  init = true;
  FirstBeginStep();
}

void SkeletonBody::OnStep() {
  // A client's copy is kept at 1 hit point or more, so its own count does not bring it to zero.
  if (isClient() && hp < 1) hp = 1;
  if (IsDay() && !survivesDay) {
    behaviourEngage = false;
    // Starts the sinking once. Without the flag each step would put the animation back to its last
    // frame and it would never end.
    if (!disappear) {
      disappear = true;
      SetSprite(sprRise);
      imageIndex = ImageNumber() - 1;
      // The negative speed runs from the last frame to the first; OnAnimationEnd then removes the
      // body.
      imageSpeed = -RandomRange(0.6, 0.8);
    }
    if (OwningMachine()) {
      h = Approach(h, 0, fric / 2);
      v = Approach(v, 0, fric / 2);
    }
    return;
  }
  // Sets the reach before parEnemy::OnStep, further down, searches and attacks with it.
  BeforePathfinding();
  // A worn skeleton mask keeps ordinary skeletons from engaging; a big one skips this line and is
  // not fooled.
  if (!bigSkeleton) behaviourEngage = WornGear(Gear::SkeletonMask) < 0;
  alpha = std::min(1.0, alpha + kFadeIn);
  // Both must be over: the fade takes 20 steps at 0.05 each, while the rise lasts as long as its
  // animation.
  if (alpha < 1 || Rising()) return;
  if (DecidesHere()) parEnemy::OnStep();
}

void SkeletonBody::OnAnimationEnd() {
  if (!Rising()) return;
  // The same sprite serves both ways, so the flag tells a finished sinking from a finished rise.
  if (disappear) {
    DestroyInstance(*this);
    return;
  }
  SetSprite(sprIdle);
  imageIndex = 0;
  imageSpeed = 1;
}

void SkeletonBody::OwnMotion() {
  if (!collisionEnabled) return;
  const KindId blocker = KindOf<objSkellieCollision>();
  const WaterTest& water = TheWaterTest();
  // Answers whether a place is blocked. The water test may be unset, and then water stops nothing;
  // its third argument is true for a step that stays on the same row.
  SlideMotion(*this, [&](double atX, double atY) {
    return PlaceMeeting(*this, atX, atY, KindOf<parSolid>()) || PlaceMeeting(*this, atX, atY, blocker) ||
           (water && water(atX, atY, atY == y, 0));
  });
}

// --- The skeleton ------------------------------------------------------------------------------------

void objSkeleton::OnCreate() {
  enemy = int(Enemy::Skeleton);
  sprRise = sprSkeletonUnburrow;
  sprIdle = sprSkeletonIdle;
  sprWalk = sprSkeletonWalk;
  sprWeapon = sprSkeletonBone;
  SkeletonBody::OnCreate();
  behaviourAttackDistance = kSkeletonReach;
  selectionSize = 1;
  // Set before the creator gets the object back, so a creator that wants another answer must write
  // it after Create.
  survivesDay = !InGameRoom();
}

void objSkeleton::FirstBeginStep() {
  if (!bigSkeleton) return;
  // Read before sprRise changes: Rising compares with sprRise, and after the swap the small rise
  // would no longer match.
  const bool wasRising = Rising();
  sprRise = sprSkeletonBigUnburrow;
  sprIdle = sprSkeletonBigIdle;
  sprWalk = sprSkeletonBigWalk;
  sprWeapon = sprSkeletonSword;
  // Carries the current stage over to the big sprite of the same stage, leaving the frame where it
  // is.
  if (wasRising)
    SetSprite(sprRise);
  else if (Sprite() == sprSkeletonIdle)
    SetSprite(sprIdle);
  else if (Sprite() == sprSkeletonWalk)
    SetSprite(sprWalk);
  // 30 hit points, or 37.5 in hard mode.
  const double full = IsHardMode() ? kBigSkeletonHp * 1.25 : kBigSkeletonHp;
  // A big skeleton loaded from a save keeps the hit points it had.
  if (hpMax != full) {
    hp = hpMax = hpLast = full;
    xp = double(IRandomRange(30, 60));
  }
  dmg = 2;
  selectionSize = 2;
}

bool objSkeleton::HoldsSword() const { return sprWeapon == sprSkeletonSword; }

bool objSkeleton::DecidesHere() const { return OwningMachine(); }

void objSkeleton::BeforePathfinding() {
  // Chosen anew each step, since the sword comes only after OnCreate has set the bone's reach.
  behaviourAttackDistance = HoldsSword() ? kSkeletonSwordReach : kSkeletonReach;
}

void objSkeleton::OnAttack() {
  if (behaviourTarget) SoundPlay(sndSkeletonAttack, {.pitch = Pitch()});
  parEnemy::OnAttack();
}

void objSkeleton::OnEndStep() {
  parEnemy::OnEndStep();
  // The parent's end step may have removed the skeleton, and a removed one must not move.
  if (!Exists()) return;
  OwnMotion();
  depth = -y;
}

void objSkeleton::OnDestroy() {
  // Sinking at daybreak also ends in a destroy, but it is no kill: it leaves no loot, sound or
  // chest.
  if (disappear) return;
  parEnemy::OnDestroy();
  if (noDrops) return;
  PlaySoundBalanced(sndSkeletonDestroyed);
  // The bone carrier's numbers are 1 and 2, the sword carrier's 3 and 4.
  DropByRule(Item::Bone, 1 + (HoldsSword() ? 2 : 0), 2 + (HoldsSword() ? 2 : 0));
  if (bigSkeleton) DropByRule(Item::GreatSkull, 1, 1);
  // Only the owning machine makes the chest, so two machines do not each leave one.
  if (dropsChest && OwningMachine()) {
    if (Ref<objTreasureChestSmall> chest = Create<objTreasureChestSmall>(x, y)) {
      chest->spawnAnimation = false;
      chest->SetSprite(sprTreasureChestSkull);
    }
  }
}

void objSkeleton::OnDraw() {
  DustEntityDraw(dustParticles);
  DrawSelectionCursor();
  DrawGameObject(*this);
  if (!Rising() && sprWeapon) {
    const bool sword = HoldsSword();
    const double offset = (sword ? -30 : -8) * facing;
    const double reach = (sword ? 10 : 8) * facing;
    // The swing turns the weapon by its full angle but shifts it by 4 pixels at most: a swing of
    // 50 turns it 50 degrees and moves it 4.
    DrawSpriteExt(sprWeapon, 0, x + reach - std::clamp(toolSwing, -4.0, 4.0), y - 1 + floatY,
                  (xscale + weaponScale) * facing, yscale + weaponScale, angle + offset + toolSwing, blend,
                  alpha);
  }
  const double below = GetSprite(Sprite()).height / 2.0 + 2;
  DrawHealthBar(below, below - 2);
}

// --- The archer --------------------------------------------------------------------------------------

void objSkeletonArcher::OnCreate() {
  enemy = int(Enemy::SkeletonArcher);
  sprRise = sprSkeletonArcherUnburrow;
  sprIdle = sprSkeletonArcherIdle;
  sprWalk = sprSkeletonArcherWalk;
  sprWeapon = sprSkeletonArcherBow;
  SkeletonBody::OnCreate();
  // Written after SkeletonBody::OnCreate, which would otherwise put the engagement distance back
  // to 96.
  behaviourAttackDistance = kArcherReach;
  behaviourEngagementDistance = 100;
  selectionSize = 1;
  survivesDay = true;
}

void objSkeletonArcher::OnAttack() {
  Instance* target = behaviourTarget.Get();
  // The target can vanish between the decision and the shot; the archer then goes idle and forgets
  // it.
  if (!target) {
    PathfindSetState(this, kIdle);
    behaviourTarget = {};
    return;
  }
  // Holds fire at an objClientPlayer, and at a target that has moved beyond 75 pixels, one and a
  // half times the reach of 50.
  if (target->KindName() == "objClientPlayer" ||
      PointDistance(x, y, target->x, target->y) > 1.5 * behaviourAttackDistance)
    return;
  xscale = 1.15 * scale;
  yscale = 0.85 * scale;
  blend = kArcherTint;
  SoundPlay(sndSkeletonAttack, {.pitch = Pitch()});
  // Restarts the bow's recoil, which OnEndStep plays.
  swingAnim = 0;
  if (Ref<objSkeletonArrow> arrow = Create<objSkeletonArrow>(x, y - 6, depth - 1)) {
    // The direction is taken once at the shot; the arrow does not follow a target that moves away.
    arrow->arrowDirection = PointDirection(x, y, target->x, target->y);
  }
}

void objSkeletonArcher::OnHit() { StandardHit({}); }

void objSkeletonArcher::OnEndStep() {
  swingAnim = std::min(100.0, swingAnim + 1);
  // The recoil starts 10 degrees against the facing and settles to 0 over 50 frames; the counter
  // stops at 100.
  toolSwing = EaseBetweenValues(-10 * facing, 0, swingAnim, 50, Ease::ExpoOut, true);
  if (!EnemyStatusLook(*this, {.zaps = false})) return;
  OwnMotion();
  depth = -y;
}

void objSkeletonArcher::OnDestroy() {
  if (disappear) return;
  parEnemy::OnDestroy();
  if (noDrops) return;
  SoundPlay(sndSkeletonDestroyed, {.pitch = Pitch()});
  DropByRule(Item::Bone, 1, 2);
}

void objSkeletonArcher::OnDraw() {
  DustEntityDraw(dustParticles);
  DrawSelectionCursor();
  DrawGameObject(*this);
  if (!Rising()) {
    const Instance* target = behaviourTarget.Get();
    const double aim = target ? PointDirection(x, y, target->x, target->y) : (facing > 0 ? 0 : 180);
    // The bow is not mirrored by facing, because its aim already turns it the right way round.
    DrawSpriteExt(sprWeapon, 0, x + facing * 4, y - 7 + floatY, kBowScale * (xscale + weaponScale),
                  kBowScale * (yscale + weaponScale), aim + toolSwing, blend, alpha);
  }
  if (freeze > 0) {
    DrawSpriteExt(sprFreezeEffect, 0, x, y, xscale, yscale, 0, colors::kWhite, freeze / 180);
  }
  const double below = GetSprite(Sprite()).height / 2.0 + 2;
  DrawHealthBar(below, below - 2);
}

// --- The arrow ---------------------------------------------------------------------------------------

void objSkeletonArrow::OnCreate() {
  parZOZavObject::OnCreate();
  flash = 15;
  xscale = yscale = 0;
}

void objSkeletonArrow::OnStep() {
  x += LengthDirX(kArrowSpeed, arrowDirection);
  y += LengthDirY(kArrowSpeed, arrowDirection);
  angle = arrowDirection;
  scaleAnim += 1;
  // Grows from nothing to full size over 60 steps.
  xscale = yscale = ElasticEaseOutShortcut(0, 1, scaleAnim, 60);
  depth = -y - 2;
  if (OutsideRoom(*this)) {
    DestroyInstance(*this);
    return;
  }
  std::vector<Instance*> touched;
  InstancePlaceList(*this, x, y, KindOf<parEntity>(), touched);
  for (Instance* creature : touched) {
    GameObject* thing = EnemyShotTarget(*creature);
    if (!thing) continue;
    if (auto* player = dynamic_cast<objPlayer*>(creature)) {
      // The arrow passes through a player who cannot be hurt just now and may still hit something
      // behind.
      if (player->invulFrames > 0) continue;
      DmgPlayer(kArrowDamage);
    } else {
      TheWorld().RunUserEvent(*creature, GameObject::kHit);
    }
    DestroyInstance(*this);
    // One arrow spends itself on one creature; the buildings below are tried only when no creature
    // took it.
    return;
  }
  if (Instance* building = InstancePlace(*this, x, y, KindOf<parStructure>())) {
    TheWorld().RunUserEvent(*building, GameObject::kHit);
    DestroyInstance(*this);
  }
}

void objSkeletonArrow::OnDestroy() { DissolveKill(*this); }

void objSkeletonArrow::OnDraw() {
  DrawSpriteExt(sprShadow, 0, x, y + 8, 0.5 * xscale, 0.5 * yscale, 0, colors::kWhite, 0.5 * alpha);
  if (flash > 0) flash -= 1;
  DrawShot(sprSkeletonArrow, x, y, xscale, yscale, angle, kArcherTint, alpha, flash);
}

// --- The blocker -------------------------------------------------------------------------------------

void objSkellieCollision::OnCreate() { visible = false; }

// Once removed it does not come back, so the ground stays open to skeletons after the player has
// been near. Without a local player it stays.
void objSkellieCollision::OnStep() {
  const objPlayer* player = LocalPlayer();
  if (player && PointDistance(x, y, player->x, player->y) <= kBlockerReach) DestroyInstance(*this);
}
