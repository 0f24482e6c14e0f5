#pragma once

#include "resources/field_plant.h"

// The rerudubloom, the volcano's ember flower. It glows a little in the dark.
class objRerudubloom : public FieldPlant {
 public:
  void OnCreate() override;

 protected:
  const Harvest& Yield() const override;
};
