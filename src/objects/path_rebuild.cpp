#include "objects/path_rebuild.h"

#include "engine/graphics/sprite.h"
#include "engine/runtime/collision/mask.h"
#include "engine/runtime/paths/path_grid.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "objects/creatures/parPathfind.h"
#include "objects/placed/parSolid.h"
#include "objects/solid_grid.h"
#include "objects/world_flags.h"

namespace {

constexpr int kNearestTries = 128;

void RebuildPathGrid(PathGrid& grid) {
  grid.ClearAll();
  TheWorld().ForEach<parSolid>([&](parSolid& solid) {
    // An open gate and its like let walkers through, so paths may go there too.
    if (solid.PassableFor(solid) == true) return;
    // The mask's own scale, not the drawn squash.
    const Instance& body = solid;
    if (body.BoundingBox().Empty()) return;
    grid.AddShape(CollisionShape(Mask::FromSprite(GetSprite(body.Mask())),
                                 {body.x, body.y, body.xscale, body.yscale, body.angle}),
                  true);
  });
  // A bridge frees the cell it spans, whatever stands in the water below.
  if (const KindId bridge = FindKind("objBridge")) {
    TheWorld().ForEach(bridge, [&](Instance& instance) {
      const int column = Floor((instance.x - 8) / kPathCellSize);
      const int row = Floor((instance.y - 8) / kPathCellSize);
      if (column >= 0 && row >= 0 && column < grid.Columns() && row < grid.Rows()) {
        grid.SetBlocked(column, row, false);
      }
    });
  }
}

PathGrid MakeGrid(int columns, int rows) {
  PathGrid grid(0, 0, columns, rows, kPathCellSize, kPathCellSize);
  grid.SetRebuilder(RebuildPathGrid);
  return grid;
}

}  // namespace

PathGrid& WorldPathGrid() {
  static PathGrid grid = MakeGrid(kSolidGridCells, kSolidGridCells);
  return grid;
}

void ResizePathGrid(double roomWidth, double roomHeight) {
  WorldPathGrid() = MakeGrid(Floor(roomWidth / kPathCellSize), Floor(roomHeight / kPathCellSize));
  WorldPathGrid().MarkDirty();
}

void PathRebuild() {
  // Once Windows has caught an error the ways stay as they stand: the frame ends in the error screen.
  if (GameInput().platform == Platform::Windows && TheWorld().Errors().Pending()) return;
  if (TheWorld().Any(KindOf<parPathfind>())) WorldPathGrid().MarkDirty();
}

void PathRebuildWorld() { WorldPathGrid().MarkDirty(); }

void PathRebuildAfterRemoval() {
  if (!TheWorldFlags().roomEnd) PathRebuild();
}

Vec2 PathNearest(double x, double y) {
  PathGrid& grid = WorldPathGrid();
  if (!grid.BlockedAt(x, y)) return {x, y};
  double distance = 16;
  double direction = 270;
  Vec2 point{x + LengthDirX(distance, direction), y + LengthDirY(distance, direction)};
  for (int move = 1; grid.BlockedAt(point.x, point.y); ++move) {
    direction += 90;
    if (direction >= 360) {
      direction -= 360;
      distance += 8;
    }
    point = {point.x + LengthDirX(distance, direction), point.y + LengthDirY(distance, direction)};
    if (move + 1 == kNearestTries) return {x, y};
  }
  return point;
}
