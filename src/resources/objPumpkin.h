#pragma once

#include "resources/field_plant.h"

// Pumpkins of the graveyard lands, the slowest crop: two stages of 100 seconds.
class objPumpkin : public FieldPlant {
 protected:
  const Harvest& Yield() const override;
};
