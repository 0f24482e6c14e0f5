#pragma once

#include "resources/field_plant.h"

// Cotton: a ripe plant gives up to four fibres. Two stages of 75 seconds.
class objCotton : public FieldPlant {
 protected:
  const Harvest& Yield() const override;
};
