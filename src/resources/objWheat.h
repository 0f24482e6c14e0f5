#pragma once

#include "resources/field_plant.h"

// Wheat, sown or wild on the grass: two stages of 75 seconds to golden ears.
class objWheat : public FieldPlant {
 protected:
  const Harvest& Yield() const override;
};
