#pragma once

#include "resources/field_plant.h"

// The void rose, a wild bloom that grows only on the islands of the void.
class objVoidRose : public FieldPlant {
 protected:
  const Harvest& Yield() const override;
};
