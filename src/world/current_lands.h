#pragma once

#include "world/land_grid.h"

// The lands of the game being played. The world loop points this at its terrain's lands when the game
// room opens. Without lands every point is grass and nothing is owned.

void SetCurrentLands(const LandGrid* lands);
const LandGrid* CurrentLands();

// The biome under a room point, or the spawn override while one is set.
Biome GetBiome(double x, double y);
int GetLandsOwned();
