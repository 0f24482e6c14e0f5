#pragma once

#include "engine/runtime/instance.h"

// A short burst of light where a bolt lands or something blows up. By day it shows nothing; at night
// the light controller draws its glow, which dies away in a third of a second. Its sprite's box is the
// spot it covers, so a bolt landing there again makes no second one.
class objLightUpSfx : public Instance {
 public:
  // The size of its glow in the light pass.
  double lightRadius = 0.3;

  void OnStep() override;
  // Only its glow is ever seen.
  void OnDraw() override {}

  TILLWICK_FIELDS(objLightUpSfx, Instance, lightRadius)
};
