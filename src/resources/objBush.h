#pragma once

#include "objects/placed/parHerb.h"

// The berry bush. A wild one stands ripe from the start and does not grow; one set as a seed grows
// through a sprout and a young bush, drawn smaller, before its berries come. Only a ripe bush gives
// berries.
class objBush : public parHerb {
 public:
  // Steps taken; 0 before the first, when the bush learns whether it was planted.
  double first = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnDestroy() override;

  TILLWICK_FIELDS(objBush, parHerb, first)
};
