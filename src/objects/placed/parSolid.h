#pragma once

#include "objects/parZOZavObject.h"

// Anything that stands in the way: it takes its cells in the solid grid while it exists. Structures
// built over water are `water` solids, which projectiles and beams pass.
class parSolid : public parZOZavObject {
 public:
  bool water = false;

  void OnCreate() override;
  void OnCleanUp() override;

  TILLWICK_FIELDS(parSolid, parZOZavObject, water)
};
