#pragma once

#include "objects/placed/parHerb.h"

// A wild flower, the land templates' and the meadows' own. Wild ones stand in bloom in one of their
// colours; a planted one grows and opens into a colour chosen as it blooms.
class objFlower : public parHerb {
 public:
  double first = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnDestroy() override;

  TILLWICK_FIELDS(objFlower, parHerb, first)
};
