#pragma once

#include "resources/field_plant.h"

// Nightshade, a wild herb of the graveyard lands; a lighthouse reaches it box to box.
class objNightshade : public FieldPlant {
 protected:
  const Harvest& Yield() const override;
};
