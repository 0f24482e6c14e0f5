#pragma once

#include "resources/field_plant.h"

// Hot peppers of the desert and the fields. Two stages of 75 seconds.
class objHotPepper : public FieldPlant {
 protected:
  const Harvest& Yield() const override;
};
