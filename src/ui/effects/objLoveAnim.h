#pragma once

#include "engine/runtime/instance.h"

// A heart that springs up over a fed animal or a petted pet, sways from side to side as it rises, and
// fades. Eight of them at once make the moment.
class objLoveAnim : public Instance {
 public:
  double anim = 0;
  double size = 1;
  double startAngle = 0;
  double xOffset = 0;

  void OnCreate() override;
  void OnStep() override;

  TILLWICK_FIELDS(objLoveAnim, Instance, anim, size, startAngle, xOffset)
};
