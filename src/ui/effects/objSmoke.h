#pragma once

#include "engine/runtime/instance.h"

// A puff of smoke that swells, rises with a slight drift to the right, spins and fades: chimneys,
// furnaces, burning things, a demon pick's strike. A puff made while the room already holds a crowd of
// them takes itself away after its first step.
class objSmoke : public Instance {
 public:
  // A puff that finds this many of its kind alive one step after it was made removes itself.
  static constexpr int kCrowd = 24;

  // Rise a step; it drifts right by a quarter of it.
  double spd = 0;
  // Degrees of turn a step (the instance's own `angle` is the turn so far).
  double spin = 0;
  double scaleAnim = 0;
  double maxScale = 0.5;
  // Opacity lost a step.
  double fade = 0.01;

  void OnCreate() override;
  void OnAlarm(int index) override;
  void OnStep() override;
  // Stays on the last frame of the puff.
  void OnAnimationEnd() override;

  TILLWICK_FIELDS(objSmoke, Instance, spd, spin, scaleAnim, maxScale, fade)
};

// Eight small puffs flying out from (x, y), one every 45 degrees, that fade fast: what a blow of the
// demon pickaxe, or a blast, leaves on the thing it sets alight. Drawn just in front of `depth`.
void SmokeRing(double x, double y, double depth);
