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

// Eight small quick puffs blown out from a point 2 pixels above `at`, one every 45 degrees: what is set
// alight gives them off.
void SmokeRing(const Instance& at);
