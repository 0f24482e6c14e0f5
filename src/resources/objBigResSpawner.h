#pragma once

#include "engine/runtime/instance.h"

// Fills every free cell of one land at once with one family of resources, then goes: the druid's
// scroll plants trees and the biome's plants, the miner's scroll and the quarry raise rocks of every
// biome, the excavator's boon digs spots. It is made at the land's top-left corner and lives one step.
class objBigResSpawner : public Instance {
 public:
  enum Family { kPlants = 99, kRocks = 101, kDigSpots = 120 };
  int type = kPlants;

  void OnStep() override;

  TILLWICK_FIELDS(objBigResSpawner, NoFields, type)
};
