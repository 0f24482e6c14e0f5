#pragma once

#include "resources/field_plant.h"

// Beets, whose broad leaves a lighthouse reaches box to box. Two stages of 75 seconds.
class objBeet : public FieldPlant {
 protected:
  const Harvest& Yield() const override;
};
