#pragma once

#include "world/land_grid.h"

// What a land of the main island costs. Each land has a base price by its place in the grid, cheap
// beside the starting land and dear at the corners; its biome multiplies it, and hard mode, the
// colonist buff and the colonization skill adjust it in that order.

// The base price of land (column, row) in tens of coins; 0 outside the grid.
int LandBaseCost(int column, int row);
// Grass 1, Desert 4, Graveyard 6, Snow 10, Volcano 12; 1 for anything else.
double BiomeCostFactor(Biome biome);

struct LandCostModifiers {
  bool hardMode = false;
  // The colonist buff halves the price while it runs.
  bool colonist = false;
  // The colonization skill takes 30 % off.
  bool colonization = false;
};

// The price in whole coins, rounded up.
long long LandCost(int column, int row, Biome biome, const LandCostModifiers& modifiers);
