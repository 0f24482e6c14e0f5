#pragma once

#include <optional>

#include "engine/base/math.h"
#include "objects/solid_grid.h"
#include "world/terrain.h"

// The waterproof feat asks how much of the island room is still open water: cells whose own biome has
// no land there and that nothing solid (a bridge, a building) covers.

struct OpenWater {
  int openCells = 0;
  int allCells = 0;
  // The centre of the open cell nearest `from`; the first visited wins a tie. None when no water is open.
  std::optional<Vec2> nearest;
};

// Visits the cells row by row from the top, each row from the left. A cell counts as covered when its
// solid-grid entry names an instance that still exists.
OpenWater MeasureOpenWater(const Terrain& terrain, const SolidGrid& solids, Vec2 from);

// Recomputes the waterproof feat (100 once no water is open) and the nearest open water, which the
// seeker's pointer follows. Only on the main island of the game room; elsewhere nothing changes. Once
// the feat is done the location stays empty. Called whenever the coast or what stands on it changes.
void FeatWaterproof();
