#pragma once

#include "engine/runtime/instance.h"
#include "ui/effects/trail.h"

// The fairy let out of a bottle: it swings round the player as it climbs, trailing light and glitter,
// tints the player gold while it is there, and is gone once it has risen past the player's head.
class objFairyHealSfx : public Instance {
 public:
  double flash = 30;
  double anim = 0;
  double yOffset = 0;
  Trail trail;

  void OnCreate() override;
  void OnStep() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objFairyHealSfx, Instance, flash, anim, yOffset)

 private:
  void ShedGlitter();
};
