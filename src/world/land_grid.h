#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/grid.h"

// The island room: one square of 84 by 84 cells of 16 pixels, cut into 7 by 7 lands of 12 by 12
// cells. Each land belongs to one of five biomes fixed by its place in the grid; the player owns a
// growing set of lands, starting with the middle one.

enum class Biome : int {
  Grass = 0,
  Desert = 1,
  Graveyard = 2,
  Snow = 3,
  Volcano = 4,
  Dungeon = 5,
  Count = 6
};

inline constexpr int kCellSize = 16;
inline constexpr int kRoomCells = 84;
inline constexpr int kRoomSize = kRoomCells * kCellSize;
inline constexpr int kLandCells = 12;
inline constexpr int kLandSize = kLandCells * kCellSize;
inline constexpr int kLandsAcross = 7;
inline constexpr int kLandBiomes = 5;
inline constexpr int kStartLandColumn = 3;
inline constexpr int kStartLandRow = 3;

// The biome of land (column, row) by the layout. Columns and rows outside 0..6 are taken as they
// come: right of the room is Snow on row 0, Volcano on row 6 and Grass between; below it is Grass.
Biome LayoutBiome(int column, int row);

// Pixel to land: the division cuts toward zero, so a point a little left of or above the room still
// counts as column or row 0.
inline int LandOf(double pixel) { return static_cast<int>(pixel) / kLandSize; }
inline double LandCentre(int land) { return land * kLandSize + kLandSize / 2.0; }

// Which lands are owned, and the biome that every biome question answers while a land or a resource
// is being spawned.
struct LandGrid {
  Grid<bool> owned{kLandsAcross, kLandsAcross, false};
  std::optional<Biome> biomeOverride;

  // The biome under a room point, or the override while one is set.
  Biome GetBiome(double x, double y) const;
  // Only meaningful while an override is set; Grass otherwise.
  Biome GetBiome() const { return biomeOverride.value_or(Biome::Grass); }
  int GetLandsOwned() const;
  bool HasIsland(int column, int row) const { return owned.Get(column, row); }
  void Reset() { *this = LandGrid{}; }
};

// The lands that can be bought next: not owned, with an owned land directly beside them, in row order.
std::vector<std::array<int, 2>> BuyableLands(const LandGrid& lands);
