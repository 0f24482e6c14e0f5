#pragma once

#include "resources/field_plant.h"

// The rerudubloom, the volcano's ember flower. It glows a little in the dark and sheds embers.
class objRerudubloom : public FieldPlant {
 public:
  void OnCreate() override;
  void OnEndStep() override;
  void OnDraw() override;

 protected:
  const Harvest& Yield() const override;
};
