/*
 * Works out the biome of a land from its place in the grid and finds the lands next to those the
 * player owns.
 */
#include "world/land_grid.h"

// The order of the tests settles the overlaps: the corner (0, 0) is Snow, while (1, 1) misses the
// middle columns and falls through to Graveyard.
Biome LayoutBiome(int column, int row) {
  const bool middleColumns = column >= 2 && column <= 4;
  if (row == 0 || (row == 1 && middleColumns)) return Biome::Snow;
  if (row == 6 || (row == 5 && middleColumns)) return Biome::Volcano;
  const bool innerRows = row >= 1 && row <= 5;
  if (innerRows && (column == 0 || column == 1)) return Biome::Graveyard;
  if (innerRows && (column == 5 || column == 6)) return Biome::Desert;
  return Biome::Grass;
}

Biome LandGrid::GetBiome(double x, double y) const {
  if (biomeOverride) return *biomeOverride;
  return LayoutBiome(LandOf(x), LandOf(y));
}

int LandGrid::GetLandsOwned() const {
  int count = 0;
  for (int row = 0; row < kLandsAcross; ++row) {
    for (int column = 0; column < kLandsAcross; ++column) count += owned.Get(column, row) ? 1 : 0;
  }
  return count;
}

std::vector<std::array<int, 2>> BuyableLands(const LandGrid& lands) {
  std::vector<std::array<int, 2>> buyable;
  for (int row = 0; row < kLandsAcross; ++row) {
    for (int column = 0; column < kLandsAcross; ++column) {
      if (lands.HasIsland(column, row)) continue;
      // One condition joins the four sides, so a land with several owned neighbours is listed
      // once. With (3, 3) alone owned the result is (3, 2), (2, 3), (4, 3), (3, 4).
      if (lands.HasIsland(column - 1, row) || lands.HasIsland(column + 1, row) ||
          lands.HasIsland(column, row - 1) || lands.HasIsland(column, row + 1)) {
        buyable.push_back({column, row});
      }
    }
  }
  return buyable;
}
