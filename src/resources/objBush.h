#pragma once

#include "resources/wild_plant.h"

// The berry bush: berries by the handful once ripe. A planted one takes two minutes a stage.
class objBush : public WildPlant {
 public:
  void OnCreate() override;

 protected:
  void DropHarvest() override;
};
