#pragma once

#include "crafting/structures/furniture.h"

// The bed: at night the player lies down in it and the clock runs fast until the day begins, then the
// player stands up where they lay down. In the void there is no sleeping.
class objBed : public Furniture {
 public:
  bool using_ = false;
  double xOld = 0;
  double yOld = 0;

  void OnStep() override;
  void OnUse() override;
  void OnDestroy() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objBed, Furniture, using_, xOld, yOld)

 protected:
  Traits Describe() const override;
};
