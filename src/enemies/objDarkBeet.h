#pragma once

#include "objects/creatures/parBoss.h"
#include "objects/game_object.h"

// The island boss of the beet sigil. It never walks: it stands and spits fans and long barrages of
// seeds at the player, and now and then sinks into the earth and bursts up again somewhere round the
// player with a full ring of seeds, sometimes with a word to say. Below a third of its hit points it
// turns red and its actions come twice as often. In a two-player game each machine runs its own copy
// against its own player; only the hit points are shared.
class objDarkBeet : public parBoss {
 public:
  // The player's deaths when the beet came; five more and it leaves the island.
  double deaths = 0;
  double burrowCd = 0;
  double novaCd = 0;
  double barrageCd = 0;
  // Shots left in the running fan series or barrage, one count for both.
  int attacks = 0;
  bool phaseChange = false;
  int funnyLine = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnAlarm(int index) override;
  void OnAnimationEnd() override;
  void OnHit() override;
  void OnDestroy() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objDarkBeet, parBoss, deaths, burrowCd, novaCd, barrageCd, attacks, phaseChange, funnyLine)

 private:
  void Fan();
  void BarrageShot();
  void Emerge();
  void MoveUnderground();
  void Speak();
  double AimAtPlayer() const;
};

// A dark beet's seed: three pixels a frame in a straight line over water, rocks and trees, popping on
// the first creature, structure or special object it meets.
class objDarkBeetProjectile : public GameObject {
 public:
  double speed = 3;
  double heading = 0;
  double scaleAnim = 0;
  bool kill = false;

  void OnCreate() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnAnimationEnd() override;
  void OnDestroy() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objDarkBeetProjectile, GameObject, speed, heading, scaleAnim, kill)

 private:
  void Pop();
};

// Fires one seed from (x, y) on a heading, in front of the beet.
void DarkBeetShot(double x, double y, double depth, double heading);
