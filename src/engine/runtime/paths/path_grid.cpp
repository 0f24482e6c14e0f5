/*
 * Keeps a grid of blocked and free cells and runs an A* search over it with whole-number costs.
 * Room coordinates become cells by flooring, cells lie row by row in one array, and the area
 * writers clamp their ranges to the grid first. Single-cell reads and the search let a pending
 * rebuild run before they look. The search keeps its per-cell records between calls, tells stale
 * ones by a stamp, and turns the chain of cells it finds into path points.
 */
#include "engine/runtime/paths/path_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>

#include "engine/base/log.h"

namespace {

// Whole-number costs keep the search exact and the same on every machine: 1393 / 985 is the square
// root of 2 to seven places.
constexpr std::int64_t kStraight = 985;
constexpr std::int64_t kDiagonal = 1393;

struct OpenCell {
  std::int64_t estimate;  // cost so far plus the least cost still to go
  std::int64_t remaining;
  int cell;
  // The queue pops the smallest estimate; among equals the one nearer the goal, then the lower cell.
  bool operator<(const OpenCell& other) const {
    // std::priority_queue pops its greatest element, so the comparisons are turned round: a larger
    // estimate counts as less.
    if (estimate != other.estimate) return estimate > other.estimate;
    if (remaining != other.remaining) return remaining > other.remaining;
    return cell > other.cell;
  }
};

}  // namespace

PathGrid::PathGrid(double left, double top, int columns, int rows, int cellWidth, int cellHeight)
    : left_(left),
      top_(top),
      columns_(std::max(columns, 0)),
      rows_(std::max(rows, 0)),
      cellWidth_(std::max(cellWidth, 1)),
      cellHeight_(std::max(cellHeight, 1)) {
  // Widened before the multiplication: 100000 by 100000 cells would overflow an int and could slip
  // under the limit.
  if (static_cast<long long>(columns_) * rows_ > kMaxCells) {
    LogWarning("A path grid of {} by {} cells is too large; it is made without cells", columns_, rows_);
    columns_ = rows_ = 0;
  }
  cells_.assign(static_cast<std::size_t>(columns_) * rows_, 0);
}

bool PathGrid::Blocked(int column, int row) {
  Refresh();
  if (!Inside(column, row)) return true;
  return cells_[static_cast<std::size_t>(row) * columns_ + column] != 0;
}

void PathGrid::SetBlocked(int column, int row, bool blocked) {
  if (!Inside(column, row)) return;
  cells_[static_cast<std::size_t>(row) * columns_ + column] = blocked ? 1 : 0;
}

// Flooring rather than truncating keeps points left of the grid out of column 0: with left 0 and
// cells 16 wide, x = -1 gives column -1.
int PathGrid::ColumnAt(double x) const { return Floor((x - left_) / cellWidth_); }
int PathGrid::RowAt(double y) const { return Floor((y - top_) / cellHeight_); }
bool PathGrid::BlockedAt(double x, double y) { return Blocked(ColumnAt(x), RowAt(y)); }

void PathGrid::ClearAll() { std::fill(cells_.begin(), cells_.end(), 0); }

void PathGrid::FillRectangle(double x1, double y1, double x2, double y2, bool blocked) {
  // The corners may come in either order. A rectangle wholly outside the grid ends up with first
  // greater than last, so the loops do nothing.
  const int firstColumn = std::max(ColumnAt(std::min(x1, x2)), 0);
  const int lastColumn = std::min(ColumnAt(std::max(x1, x2)), columns_ - 1);
  const int firstRow = std::max(RowAt(std::min(y1, y2)), 0);
  const int lastRow = std::min(RowAt(std::max(y1, y2)), rows_ - 1);
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) SetBlocked(column, row, blocked);
  }
}

void PathGrid::AddRectangle(double x1, double y1, double x2, double y2) {
  FillRectangle(x1, y1, x2, y2, true);
}

void PathGrid::ClearRectangle(double x1, double y1, double x2, double y2) {
  FillRectangle(x1, y1, x2, y2, false);
}

void PathGrid::AddShape(const CollisionShape& shape, bool precise) {
  if (shape.Empty()) return;
  const Box& box = shape.Bounds();
  const int firstColumn = std::max(ColumnAt(box.left), 0);
  const int lastColumn = std::min(ColumnAt(box.right), columns_ - 1);
  const int firstRow = std::max(RowAt(box.top), 0);
  const int lastRow = std::min(RowAt(box.bottom), rows_ - 1);
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const double left = left_ + static_cast<double>(column) * cellWidth_;
      const double top = top_ + static_cast<double>(row) * cellHeight_;
      // Both corners are included, so a cell 16 wide starting at 0 is tested from 0 to 15 and does
      // not reach into its neighbour.
      if (!precise || HitsRectangle(shape, left, top, left + cellWidth_ - 1, top + cellHeight_ - 1)) {
        SetBlocked(column, row, true);
      }
    }
  }
}

void PathGrid::Refresh() {
  if (!dirty_ || !rebuild_ || rebuilding_) return;
  // This flag keeps the rebuilder's own calls to Blocked from starting another rebuild. The dirty
  // mark is cleared before the call, so one set while the rebuilder runs survives for the next
  // refresh.
  rebuilding_ = true;
  dirty_ = false;
  rebuild_(*this);
  rebuilding_ = false;
}

bool PathGrid::FindPath(double startX, double startY, double goalX, double goalY, bool diagonal, Path& path) {
  Refresh();
  lastExpanded_ = 0;
  const int startColumn = ColumnAt(startX), startRow = RowAt(startY);
  const int goalColumn = ColumnAt(goalX), goalRow = RowAt(goalY);
  // Cells outside the grid read as blocked, so past this line both cells are valid indices.
  if (Blocked(startColumn, startRow) || Blocked(goalColumn, goalRow)) return false;

  const auto free = [&](int column, int row) {
    return Inside(column, row) && cells_[static_cast<std::size_t>(row) * columns_ + column] == 0;
  };
  const auto remaining = [&](int column, int row) {
    const std::int64_t dx = std::abs(column - goalColumn);
    const std::int64_t dy = std::abs(row - goalRow);
    if (!diagonal) return (dx + dy) * kStraight;
    // The least cost with nothing in the way: diagonals cover the shorter side, straight moves the
    // rest. For 5 across and 2 down, 5 * 985 + 2 * 408 = 5741, the same as 3 straight and 2
    // diagonal moves.
    return std::max(dx, dy) * kStraight + std::min(dx, dy) * (kDiagonal - kStraight);
  };

  if (search_.size() != cells_.size()) search_.assign(cells_.size(), {});
  if (++searchStamp_ == 0) {
    // After four billion searches the stamps wrap: start them over.
    for (SearchCell& cell : search_) cell.stamp = 0;
    // Stamp 0 marks a record that has not been used, so a running search must not carry it.
    searchStamp_ = 1;
  }
  const auto record = [&](int cell) -> SearchCell& {
    SearchCell& entry = search_[cell];
    // The huge cost stands for "not reached". It is compared but not added to, because a cell is
    // expanded after it has got a real cost.
    if (entry.stamp != searchStamp_) entry = {INT64_MAX, -1, searchStamp_, false};
    return entry;
  };
  std::priority_queue<OpenCell> open;
  const int start = startRow * columns_ + startColumn;
  const int goal = goalRow * columns_ + goalColumn;
  record(start).cost = 0;
  open.push({remaining(startColumn, startRow), remaining(startColumn, startRow), start});

  // Across first, then the diagonals, each clockwise from the right.
  static constexpr int kMoves[8][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  const int moves = diagonal ? 8 : 4;
  bool found = false;
  while (!open.empty()) {
    const OpenCell current = open.top();
    open.pop();
    SearchCell& here = record(current.cell);
    // A cheaper way to a cell pushes a second entry instead of changing the first; the outdated
    // one is dropped here.
    if (here.done) continue;
    here.done = true;
    ++lastExpanded_;
    if (current.cell == goal) {
      found = true;
      break;
    }
    const int column = current.cell % columns_;
    const int row = current.cell / columns_;
    for (int m = 0; m < moves; ++m) {
      const int dx = kMoves[m][0], dy = kMoves[m][1];
      const int nextColumn = column + dx, nextRow = row + dy;
      if (!free(nextColumn, nextRow)) continue;
      const bool across = dx == 0 || dy == 0;
      // A diagonal step may not squeeze past the corner of a blocked cell.
      if (!across && (!free(column + dx, row) || !free(column, row + dy))) continue;
      const int next = nextRow * columns_ + nextColumn;
      SearchCell& there = record(next);
      if (there.done) continue;
      const std::int64_t nextCost = here.cost + (across ? kStraight : kDiagonal);
      // Of equally cheap ways the first one found stays, which helps keep the result repeatable.
      if (nextCost >= there.cost) continue;
      there.cost = nextCost;
      there.from = current.cell;
      const std::int64_t rest = remaining(nextColumn, nextRow);
      open.push({nextCost + rest, rest, next});
    }
  }
  if (!found) return false;

  std::vector<int> cells;
  // The start's record keeps -1 as its `from`, which ends the walk back from the goal.
  for (int cell = goal; cell != -1; cell = search_[cell].from) cells.push_back(cell);
  std::reverse(cells.begin(), cells.end());
  std::vector<PathPoint> points;
  points.reserve(cells.size() + 1);
  points.push_back({startX, startY});
  // The first and last cells are left out, as the exact start and goal stand in for them. With
  // both in one cell the path is just those two points.
  for (std::size_t i = 1; i + 1 < cells.size(); ++i) {
    const int column = cells[i] % columns_, row = cells[i] / columns_;
    points.push_back({left_ + (column + 0.5) * cellWidth_, top_ + (row + 0.5) * cellHeight_});
  }
  points.push_back({goalX, goalY});
  path = Path(std::move(points));
  return true;
}
