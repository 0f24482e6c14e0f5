#pragma once

#include "engine/runtime/instance.h"
#include "engine/runtime/ref.h"
#include "objects/placed/parStructure.h"

// The ballista: a great crossbow on a wooden stand that turns towards the first enemy that comes near
// and shoots a bolt at it, with the player's damage. Spikes and training dummies are never its target.
// Upgraded to nuclear it shoots twice as fast at best and needs fuel.
class objBallista : public parStructure {
 public:
  static constexpr double kAttackSpeed = 60;

  double aoe = 256;
  double atkSpd = kAttackSpeed;
  double cooldown = 0;
  double bowAngle = 0;
  double bowAnim = 100;
  double bowScale = 1;

  void OnCreate() override;
  void OnStep() override;
  void OnHit() override;
  void OnUse() override;
  void OnDraw() override;
  void OnMachineTick() override;

  TILLWICK_FIELDS(objBallista, parStructure, aoe, atkSpd, cooldown, bowAngle, bowAnim, bowScale)
};

// The ballista's tick: fuel, countdown, then a shot at the first enemy in range; true when it shot.
bool HandleBallistas(objBallista& ballista);

// The frames until the next shot.
double BallistaPeriod(double atkSpd, double efficiency, bool builder, double droid, bool electrified,
                      bool nuclear);

// The ballista's bolt. It flies straight from the bow; the first enemy it touches takes the player's
// damage. Shot at an enemy that sleeps off screen, it homes on the point where the enemy stands and
// strikes it there.
class objBallistaArrow : public Instance {
 public:
  double speed = 8;
  // Drawn small at first, springing to full size, with a white flash as it leaves the bow.
  double scale = 0;
  double scaleAnim = 0;
  double flash = 15;
  Ref<Instance> target;
  bool targetMode = false;
  double targetX = 0;
  double targetY = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnDestroy() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objBallistaArrow, Instance, speed, scale, scaleAnim, flash, target, targetMode, targetX,
                  targetY)
};
