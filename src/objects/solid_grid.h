#pragma once

#include "core/grid.h"

class GameObject;

// Which instance occupies each 16-pixel cell of the 84 by 84 cell island, so that building, spawning
// and throwing can ask whether a spot is taken without searching instances. A cell holds the id of its
// occupant, or kFreeCell. Solids and plants mark their cells when made and clear them when they go;
// walking never looks here.
using SolidGrid = Grid<int>;

inline constexpr int kSolidGridCells = 84;
inline constexpr int kSolidCellSize = 16;
inline constexpr int kFreeCell = 0;

// The island's grid, made empty with the process.
SolidGrid& WorldSolidGrid();
// Every cell free again; the world loop calls it as a room ends.
void ClearSolidGrid(SolidGrid& grid = WorldSolidGrid());

// Marks the cells under the instance's box with its id and remembers the rectangle. A plant takes only
// its bottom row.
void SolidInit(GameObject& self, SolidGrid& grid = WorldSolidGrid());
// Frees those of the remembered cells that still hold the instance, except where a bridge other than
// the instance covers the cell's centre.
void SolidClean(GameObject& self, SolidGrid& grid = WorldSolidGrid());
// True when a cell under the instance's current box holds someone else.
bool GridCollision(const GameObject& self, const SolidGrid& grid = WorldSolidGrid());
