#pragma once

#include "resources/field_plant.h"

// Lavender, a wild herb of the snow lands.
class objLavender : public FieldPlant {
 protected:
  const Harvest& Yield() const override;
};
