#pragma once

#include "engine/base/math.h"
#include "engine/runtime/ref.h"
#include "objects/creatures/parBoss.h"
#include "objects/game_object.h"
#include "objects/placed/parObject.h"

// The island boss of the toxic sigil: a stone golem grown through with green crystal, run by a small
// state machine. It climbs out of its pool, idles half a second, then throws four crystals, sweeps its
// eye's beam after the player, dashes at the player, or, once enraged below a quarter of its hit
// points, raises a ring of crystals and fires aimed globs from the middle of it.
class objToxicGuardian : public parBoss {
 public:
  enum State { kAppearing = -1, kIdle = 0, kToss = 1, kLaser = 2, kDash = 3, kRing = 4 };
  static constexpr double kLogicTime = 30;

  // The player's deaths when the guardian came; five more and it leaves the island.
  double deaths = 0;
  int logicState = kAppearing;
  double logicTick = 0;
  double logicTime = kLogicTime;
  bool logicEnraged = false;
  int logicAttackCount = 0;
  bool logicAttack = false;
  bool playedThrowSound = false;
  Ref<Instance> target;

  void OnCreate() override;
  void OnStep() override;
  void OnAnimationEnd() override;
  void OnHit() override;
  void OnDestroy() override;
  void OnCleanUp() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objToxicGuardian, parBoss, deaths, logicState, logicTick, logicTime, logicEnraged,
                  logicAttackCount, logicAttack, playedThrowSound, target)

 private:
  void Enter(int state);
  void BackToIdle();
  void Toss();
  void Laser();
  void Dash();
  void Ring();
  double AimAtTarget() const;
};

// A crystal in flight: it picks a landing cell near its target, arcs there in a second and takes root
// as a toxic crystal.
class objToxicCrystalThrow : public GameObject {
 public:
  double z = 0;
  double tossTick = 0;
  double tossTime = 60;
  Ref<Instance> targetInstance;
  Vec2 targetPosition;
  bool targetCalculated = false;
  Vec2 startPosition;
  double shadowScale = 0.75;

  void OnCreate() override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objToxicCrystalThrow, GameObject, z, tossTick, tossTime, targetInstance, targetCalculated,
                  shadowScale)
};

// A crystal standing in the world: a few blows break it, and left alone it swells and bursts into a
// ring of toxic globs.
class objToxicCrystal : public parObject {
 public:
  double explodeTick = 0;
  double explodeTime = 120;
  int explodeState = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnHit() override;
  void OnDestroy() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objToxicCrystal, parObject, explodeTick, explodeTime, explodeState)
};

// A glob of poison: straight over water and through creatures, stopped by natural things and solid
// structures; it poisons livestock and the player.
class objToxicProjectile : public GameObject {
 public:
  double speed = 3;
  double heading = 0;
  double maxScale = 0.75;
  double scaleAnim = 0;
  double dist = 0;
  Vec2 start;

  void OnCreate() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnDestroy() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objToxicProjectile, GameObject, speed, heading, maxScale, scaleAnim, dist)
};

// The beam from the guardian's eye: its end eases after the player, the first tree or rock in its way
// takes the beam instead, and the player it crosses loses a heart each time its blink runs out.
class objToxicLaser : public Instance {
 public:
  Ref<objToxicGuardian> logicParent;
  double logicTime = objToxicGuardian::kLogicTime;
  bool logicEnraged = false;
  Vec2 logicTargetGoal;
  Vec2 logicTarget;

  void OnCreate() override;
  void OnStep() override;
  void OnDraw() override;
  void OnCleanUp() override;

  TILLWICK_FIELDS(objToxicLaser, Instance, logicParent, logicTime, logicEnraged)
};

// The crystals go when the player dies, without bursting.
void ClearToxicCrystals();
