#pragma once

#include "resources/wild_plant.h"

// A wild flower, the land templates' and the meadows' own: in bloom in one of its colours, a flower a
// pick. A planted one takes seventy seconds a stage.
class objFlower : public WildPlant {
 public:
  void OnCreate() override;
  void OnStep() override;

 protected:
  void DropHarvest() override;
};
