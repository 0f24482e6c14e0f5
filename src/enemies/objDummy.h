#pragma once

#include "objects/creatures/parEnemy.h"

// The training dummy the player builds to test damage. It never dies: each hit shows its damage as a
// floating number, tilts the dummy away from the player by an amount that grows with the damage, and
// then its hit points are topped up again. The player picks it up again as its item once the hits stop.
class objDummy : public parEnemy {
 public:
  // Frames left of the hurt pose; it keeps counting below 0, which times the pick-up prompt.
  double hurtTime = 0;
  double hurtAngle = 0;

  void OnCreate() override;
  // The dummy shows its own numbers, measured from its resting hit points; the creatures' general
  // damage numbers leave it alone.
  void OnBeginStep() override {}
  void OnStep() override;
  void OnHit() override;
  void OnUse() override;
  void OnDraw() override;
  void OnCleanUp() override;
  void OnPlaced() override;
  bool DiesOfHitPoints() const override { return false; }

  TILLWICK_FIELDS(objDummy, parEnemy, hurtTime, hurtAngle)
};

// The dummy keeps its hit points here after every hit, so that every hit reads from the same base.
inline constexpr double kDummyRestHp = 10000;
