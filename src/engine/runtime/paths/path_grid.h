#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/runtime/collision/mask.h"
#include "engine/runtime/paths/path.h"

// A grid of equal cells laid over a rectangle of the room, each cell free or blocked, on which
// creatures find their way: the search goes from the cell of the start to the cell of the goal through
// free cells, across or also diagonally, and the way found becomes a path from the exact start through
// the centres of the cells between to the exact goal.
//
// Moves across cost 1 and diagonal moves the square root of 2; a diagonal move may not cut the corner
// of a blocked cell, so both cells beside it must be free. Among ways of equal length the search always
// takes the same one. Its work is bounded by the number of cells.
//
// The grid can be rebuilt lazily: the game marks it dirty whenever what blocks it may have changed,
// and the rebuilder it set runs once, before the next search or cell read.
class PathGrid {
 public:
  // Mods choose sizes too, so a grid of more cells than this is refused (with a warning) as one of none.
  static constexpr long long kMaxCells = 1 << 22;

  PathGrid() = default;
  // A grid of no columns or rows blocks everything and finds no path.
  PathGrid(double left, double top, int columns, int rows, int cellWidth, int cellHeight);

  double Left() const { return left_; }
  double Top() const { return top_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int CellWidth() const { return cellWidth_; }
  int CellHeight() const { return cellHeight_; }

  // Cells outside the grid read as blocked; writes to them are dropped.
  bool Blocked(int column, int row);
  void SetBlocked(int column, int row, bool blocked);
  // The cell holding a room point; it may lie outside the grid.
  int ColumnAt(double x) const;
  int RowAt(double y) const;
  bool BlockedAt(double x, double y);

  void ClearAll();
  // Blocks or frees every cell that the rectangle from (x1, y1) to (x2, y2), corners in room pixels and
  // both included, touches.
  void AddRectangle(double x1, double y1, double x2, double y2);
  void ClearRectangle(double x1, double y1, double x2, double y2);
  // Blocks the cells a shape covers: with `precise`, those holding at least one of its pixels; without,
  // those its bounding box touches.
  void AddShape(const CollisionShape& shape, bool precise);

  // Fills `path` (made straight and open) and returns true when a way exists; on false the path is left
  // as it was. The start or the goal on a blocked cell, or outside the grid, gives false.
  bool FindPath(double startX, double startY, double goalX, double goalY, bool diagonal, Path& path);

  // Lazy rebuilding.
  void SetRebuilder(std::function<void(PathGrid&)> rebuild) { rebuild_ = std::move(rebuild); }
  void MarkDirty() { dirty_ = true; }
  bool Dirty() const { return dirty_; }
  // Runs the rebuilder now when the grid is dirty and one is set.
  void Refresh();

  // Cells the last search expanded, for tests and benchmarks.
  int LastExpanded() const { return lastExpanded_; }

 private:
  bool Inside(int column, int row) const {
    return column >= 0 && row >= 0 && column < columns_ && row < rows_;
  }
  void FillRectangle(double x1, double y1, double x2, double y2, bool blocked);

  double left_ = 0;
  double top_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  int cellWidth_ = 16;
  int cellHeight_ = 16;
  std::vector<std::uint8_t> cells_;
  std::function<void(PathGrid&)> rebuild_;
  // The search's own records, kept between searches: a cell's entries count only when its stamp is
  // the current search's, so a search costs the cells it reaches, not the whole grid.
  struct SearchCell {
    std::int64_t cost = 0;
    int from = -1;
    std::uint32_t stamp = 0;
    bool done = false;
  };
  std::vector<SearchCell> search_;
  std::uint32_t searchStamp_ = 0;
  bool dirty_ = false;
  bool rebuilding_ = false;
  int lastExpanded_ = 0;
};

// Free cells in one colour and blocked ones in another, translucent, for debugging and mods.
void DrawPathGrid(PathGrid& grid);
