#pragma once

#include <optional>

#include "engine/base/math.h"

class PathGrid;

// The grid of 16-pixel cells on which creatures find their way: a cell is blocked under a solid and
// free under a bridge. It is rebuilt lazily: a change of what blocks only marks it, and the rebuild
// runs once, before the next search or cell read.
inline constexpr int kPathCellSize = 16;

// The room's path grid, 84 by 84 cells until a room gives it its own size.
PathGrid& WorldPathGrid();
// A room start makes the grid afresh, one cell per 16 pixels of the room.
void ResizePathGrid(double roomWidth, double roomHeight);
// Marks the grid for rebuilding when a pathfinding creature is there to use it; the world loop calls
// it every 20 frames, and solids, structures and natural resources as they come and go.
void PathRebuild();
// The same whether or not a pathfinder is there yet, for spawners about to make some.
void PathRebuildWorld();
// The same for a blocker leaving, which while the room ends changes nothing worth rebuilding for.
void PathRebuildAfterRemoval();
// The point itself when its cell is free, else the first free point of a widening spiral around it,
// or the point itself after 128 tries.
Vec2 PathNearest(double x, double y);
