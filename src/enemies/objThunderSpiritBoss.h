#pragma once

#include "enemies/objThunderSpirit.h"

// The dungeon boss of the ancient tomb: a great thunder spirit whose dash combos grow longer and whose
// rests grow shorter as it is hurt, in three phases at two thirds and one third of its hit points. From
// the second phase its dashes call watchers and thunder spirits to its side. Neither frost nor a
// cutscene holds it back.
class objThunderSpiritBoss : public objThunderSpirit {
 public:
  // 1, 2 or 3 by the hit points left; it never goes back.
  int phase = 1;
  // Summons made during the current combo.
  int enemySpawned = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnHit() override;
  void OnDestroy() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objThunderSpiritBoss, objThunderSpirit, phase, enemySpawned)

 protected:
  Enemy Row() const override { return Enemy::ThunderSpiritBoss; }

 private:
  void Decide();
  void NextDash(Instance* room);
  void Summon();
};
