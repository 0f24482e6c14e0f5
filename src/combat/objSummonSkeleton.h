#pragma once

#include "engine/runtime/instance.h"

// The mark of a skeleton called up out of the ground: a dark glow under a purple disc that snaps shut
// and fades within a third of a second, with a low rattling swell.
class objSummonSkeleton : public Instance {
 public:
  // Frames since it appeared; drives the shrinking disc and its colour.
  double anim = 0;
  double radius = 20;

  void OnCreate() override;
  void OnStep() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objSummonSkeleton, Instance, anim, radius)
};

// Raises a skeleton at (x, y) with its mark, both at `depth`: it stays through the day, and about one
// in seven rises big. Only the machine that decides spawns calls it; a partner asks the host instead.
void SummonSkeleton(double x, double y, double depth);
