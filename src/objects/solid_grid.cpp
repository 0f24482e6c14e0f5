#include "objects/solid_grid.h"

#include <algorithm>

#include "engine/runtime/queries.h"
#include "objects/game_object.h"
#include "objects/placed/parHerb.h"

namespace {

struct CellRectangle {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  int Columns() const { return std::max(x2 - x1, 1); }
  int Rows() const { return std::max(y2 - y1, 1); }
};

// The first cells are clamped into the grid, the exclusive bounds to one past its last cell, so that
// an object in the last column or row marks and tests the same cells as anywhere else.
CellRectangle CellsUnder(const GameObject& self) {
  const int boundLimit = kSolidGridCells;
  Box box = self.BoundingBox();
  if (box.Empty()) box = {ToInt(self.x), ToInt(self.y), ToInt(self.x), ToInt(self.y)};
  const int last = kSolidGridCells - 1;
  CellRectangle cells;
  cells.x1 = std::clamp(Floor(box.left / double(kSolidCellSize)), 0, last);
  cells.y1 = std::clamp(Floor(box.top / double(kSolidCellSize)), 0, last);
  cells.x2 = std::clamp(Ceil(box.right / double(kSolidCellSize)), 0, boundLimit);
  cells.y2 = std::clamp(Ceil(box.bottom / double(kSolidCellSize)), 0, boundLimit);
  // A plant stands on its bottom row only; one in the top row keeps row 0.
  if (self.Is<parHerb>()) cells.y1 = std::max(cells.y2 - 1, 0);
  return cells;
}

KindId BridgeKind() {
  static const KindId bridge = FindKind("objBridge");
  return bridge;
}

bool UnderBridge(const GameObject& self, int column, int row) {
  const KindId bridge = BridgeKind();
  if (!bridge) return false;
  return CollisionPoint(column * kSolidCellSize + 8, row * kSolidCellSize + 8, bridge, true, &self) !=
         nullptr;
}

}  // namespace

SolidGrid& WorldSolidGrid() {
  static SolidGrid grid(kSolidGridCells, kSolidGridCells, kFreeCell);
  return grid;
}

void ClearSolidGrid(SolidGrid& grid) { grid.Fill(kFreeCell); }

void SolidInit(GameObject& self, SolidGrid& grid) {
  const CellRectangle cells = CellsUnder(self);
  self.solidX1 = cells.x1;
  self.solidY1 = cells.y1;
  self.solidX2 = cells.x2;
  self.solidY2 = cells.y2;
  for (int row = cells.y1; row < cells.y1 + cells.Rows(); ++row) {
    for (int column = cells.x1; column < cells.x1 + cells.Columns(); ++column)
      grid.Set(column, row, self.Id());
  }
}

void SolidClean(GameObject& self, SolidGrid& grid) {
  const CellRectangle cells{self.solidX1, self.solidY1, self.solidX2, self.solidY2};
  for (int row = cells.y1; row < cells.y1 + cells.Rows(); ++row) {
    for (int column = cells.x1; column < cells.x1 + cells.Columns(); ++column) {
      // A cell that a later solid took over stays that solid's.
      if (grid.Get(column, row) == self.Id() && !UnderBridge(self, column, row))
        grid.Set(column, row, kFreeCell);
    }
  }
}

bool GridCollision(const GameObject& self, const SolidGrid& grid) {
  const CellRectangle cells = CellsUnder(self);
  for (int row = cells.y1; row < cells.y1 + cells.Rows(); ++row) {
    for (int column = cells.x1; column < cells.x1 + cells.Columns(); ++column) {
      const int held = grid.Get(column, row);
      if (held != kFreeCell && held != self.Id()) return true;
    }
  }
  return false;
}
