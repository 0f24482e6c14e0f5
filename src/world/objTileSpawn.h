#pragma once

#include "engine/runtime/instance.h"

// A white tile that rises into its cell of a newly spawned land and fades as it settles, so that the
// new ground seems to come up out of the sea cell by cell. It lives twenty steps.
class objTileSpawn : public Instance {
 public:
  // The cell centre it rises to.
  double targetY = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objTileSpawn, Instance, targetY)
};
