/*
 * Runs PathGrid's searches, blocking calls and rebuild hook on small hand-drawn rooms, then on
 * sixty random ones. GridOf turns rows of text into a grid, and Centre turns a cell number into
 * the room coordinate that FindPath takes. For the random rooms ShortestLength searches the same
 * text with its own Dijkstra, so the lengths are compared with a result that uses no grid code.
 * Both searches must follow the same move rules, or that comparison means nothing.
 */
#include "engine/runtime/paths/path_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <queue>
#include <string>
#include <vector>

#include "engine/runtime/seeded_draws.h"

namespace {

// A grid of 16 px cells at the room's corner, from rows of '#' (blocked) and '.'.
PathGrid GridOf(const std::vector<std::string>& rows) {
  // The width comes from the first row alone, so there must be at least one row and the others
  // must be just as long.
  PathGrid grid(0, 0, static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), 16, 16);
  for (int row = 0; row < grid.Rows(); ++row) {
    for (int column = 0; column < grid.Columns(); ++column)
      grid.SetBlocked(column, row, rows[row][column] == '#');
  }
  return grid;
}

// Serves columns and rows alike, because cells are square and the grid starts at 0: cell 0 gives 8
// and cell 4 gives 72.
double Centre(int cell) { return cell * 16 + 8; }

TEST(PathGrid, FindsTheShortestWayAcrossOrAlsoDiagonally) {
  PathGrid grid = GridOf({".....", ".....", ".....", ".....", "....."});
  Path path;
  ASSERT_TRUE(grid.FindPath(Centre(0), Centre(0), Centre(4), Centre(4), true, path));
  // Four diagonal steps of 16 * sqrt(2) through five cells. Without diagonals the same trip takes
  // eight steps of 16, which is 128.
  EXPECT_NEAR(path.Length(), 64 * std::sqrt(2.0), 1e-9);
  EXPECT_EQ(path.PointCount(), 5);
  ASSERT_TRUE(grid.FindPath(Centre(0), Centre(0), Centre(4), Centre(4), false, path));
  EXPECT_NEAR(path.Length(), 128, 1e-9);
  EXPECT_FALSE(path.Smooth());
  EXPECT_FALSE(path.Closed());
  // The path starts and ends on the exact points, with cell centres between.
  ASSERT_TRUE(grid.FindPath(3, 5, 70, 2, false, path));
  EXPECT_EQ(path.Point(0), (PathPoint{3, 5}));
  // The exact start replaces its own cell's centre (8, 8), so the second point is already the
  // centre of column 1: 16 + 8 = 24.
  EXPECT_EQ(path.Point(1), (PathPoint{24, 8}));
  EXPECT_EQ(path.Point(path.PointCount() - 1), (PathPoint{70, 2}));
  // Start and goal in one cell.
  ASSERT_TRUE(grid.FindPath(1, 1, 9, 9, true, path));
  // Both points fall in cell (0, 0), so the path is the two ends with no centre between them.
  EXPECT_EQ(path.PointCount(), 2);
}

TEST(PathGrid, DiagonalsMayNotCutABlockedCorner) {
  PathGrid oneCorner = GridOf({".#", ".."});
  Path path;
  ASSERT_TRUE(oneCorner.FindPath(Centre(0), Centre(0), Centre(1), Centre(1), true, path));
  // The direct diagonal would be about 22.6, but it brushes the blocked cell (1, 0). The way round
  // goes down and then right, 16 + 16.
  EXPECT_NEAR(path.Length(), 32, 1e-9);
  EXPECT_EQ(path.Point(1), (PathPoint{Centre(0), Centre(1)}));
  PathGrid bothCorners = GridOf({".#", "#."});
  EXPECT_FALSE(bothCorners.FindPath(Centre(0), Centre(0), Centre(1), Centre(1), true, path));
}

TEST(PathGrid, RefusesBlockedOrOutsideEndsAndUnreachableGoals) {
  PathGrid grid = GridOf({"..#..", "..#..", "..#.."});
  Path path({{1, 1}, {2, 2}});
  // A refused search must leave the caller's path alone. Starting with two points of its own makes
  // a cleared or half-written result show up as a difference.
  const Path before = path;
  const struct {
    const char* what;
    double x1, y1, x2, y2;
  } cases[] = {
      {"goal behind the wall", Centre(0), Centre(0), Centre(4), Centre(2)},
      {"start on the wall", Centre(2), Centre(1), Centre(0), Centre(0)},
      {"goal outside the grid", Centre(0), Centre(0), -5, Centre(0)},
      {"start below the grid", Centre(0), Centre(3), Centre(0), Centre(0)},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(grid.FindPath(c.x1, c.y1, c.x2, c.y2, true, path)) << c.what;
    EXPECT_EQ(path, before) << c.what;
    // The grid has 5 * 3 = 15 cells, so a failed search may not expand more than that.
    EXPECT_LE(grid.LastExpanded(), 15) << c.what;
  }
  EXPECT_FALSE(PathGrid().FindPath(0, 0, 0, 0, true, path));
  // A size that would take gigabytes is refused rather than tried.
  PathGrid huge(0, 0, 100000, 100000, 16, 16);
  // The refused grid has no columns, so even a search from a point to itself fails.
  EXPECT_EQ(huge.Columns(), 0);
  EXPECT_FALSE(huge.FindPath(8, 8, 8, 8, true, path));
}

TEST(PathGrid, RectanglesIncludeBothCornersAndShapesBlockWhatTheyCover) {
  PathGrid grid(0, 0, 6, 6, 16, 16);
  // Pixels 16 to 31 are exactly cell 1, as 31 / 16 rounds down to 1.
  grid.AddRectangle(16, 16, 31, 31);
  EXPECT_TRUE(grid.Blocked(1, 1));
  EXPECT_FALSE(grid.Blocked(2, 2));
  // The far edge counts: 48 / 16 is 3, so one pixel line is enough to block column 3 and row 3.
  grid.AddRectangle(32, 32, 48, 48);
  EXPECT_TRUE(grid.Blocked(3, 3));
  EXPECT_TRUE(grid.Blocked(2, 3));
  // The corners come in reverse order and must still mean 32 to 40, which is cell 2 and leaves
  // cell 3 blocked.
  grid.ClearRectangle(40, 40, 32, 32);
  EXPECT_FALSE(grid.Blocked(2, 2));
  EXPECT_TRUE(grid.Blocked(3, 3));
  // Cells outside the grid read as blocked.
  EXPECT_TRUE(grid.Blocked(-1, 0));
  EXPECT_TRUE(grid.Blocked(0, 6));
  // Lies wholly above the grid, y from -100 to -1, so there is no cell to mark and the call must
  // simply return.
  grid.AddRectangle(-100, -100, 1000, -1);
  grid.ClearAll();
  EXPECT_FALSE(grid.Blocked(3, 3));

  // A round thing 36 px across: its bounding box touches 16 cells, its pixels all but the four corners.
  const CollisionShape round({.width = 36, .height = 36, .box = {0, 0, 35, 35}, .shape = MaskShape::Ellipse},
                             {.x = 14, .y = 14});
  // With true the ellipse's own pixels decide, with false its whole box. Placed at 14 the box
  // spans 14 to 49, cells 0 to 3 each way, and cell (0, 0) gets just its corner pixels 14 and 15.
  grid.AddShape(round, true);
  int blocked = 0;
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 6; ++column) blocked += grid.Blocked(column, row);
  }
  EXPECT_EQ(blocked, 12);
  EXPECT_FALSE(grid.Blocked(0, 0));
  EXPECT_TRUE(grid.Blocked(0, 1));
  grid.AddShape(round, false);
  EXPECT_TRUE(grid.Blocked(0, 0));
  EXPECT_TRUE(grid.Blocked(3, 3));
  EXPECT_FALSE(grid.Blocked(4, 4));
}

TEST(PathGrid, RebuildsOnceWhenDirtyBeforeItIsRead) {
  PathGrid grid(0, 0, 4, 1, 16, 16);
  int rebuilds = 0;
  bool wall = false;
  grid.SetRebuilder([&](PathGrid& g) {
    ++rebuilds;
    g.ClearAll();
    // Reading the grid from inside its rebuild does not start another.
    EXPECT_FALSE(g.Blocked(1, 0));
    if (wall) g.SetBlocked(2, 0, true);
  });
  Path path;
  EXPECT_TRUE(grid.FindPath(8, 8, 56, 8, false, path));
  // Setting a rebuilder does not make the grid dirty, so the first search uses the cells as they
  // are.
  EXPECT_EQ(rebuilds, 0);
  wall = true;
  grid.MarkDirty();
  grid.MarkDirty();
  EXPECT_TRUE(grid.Dirty());
  // The search itself triggers the rebuild. The wall in column 2 closes the single row, so failure
  // proves that the new cells were used.
  EXPECT_FALSE(grid.FindPath(8, 8, 56, 8, false, path));
  EXPECT_TRUE(grid.Blocked(2, 0));
  // Two marks, a search and a read add up to one rebuild.
  EXPECT_EQ(rebuilds, 1);
  EXPECT_FALSE(grid.Dirty());
}

// Plain Dijkstra with the same moves, for checking the search's lengths.
double ShortestLength(const std::vector<std::string>& rows, int fromColumn, int fromRow, int toColumn,
                      int toRow, bool diagonal) {
  const int columns = static_cast<int>(rows[0].size()), count = columns * static_cast<int>(rows.size());
  const auto free = [&](int c, int r) {
    return c >= 0 && r >= 0 && c < columns && r < static_cast<int>(rows.size()) && rows[r][c] == '.';
  };
  // Cells that are never reached stay infinite, and the caller reads that as "no way".
  std::vector<double> best(count, INFINITY);
  using Item = std::pair<double, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  best[fromRow * columns + fromColumn] = 0;
  open.push({0, fromRow * columns + fromColumn});
  while (!open.empty()) {
    const auto [cost, cell] = open.top();
    open.pop();
    // An improved cell is queued again and its older entry stays behind, so entries dearer than
    // the best known cost are skipped.
    if (cost > best[cell]) continue;
    const int c = cell % columns, r = cell / columns;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx == 0 && dy == 0) || (!diagonal && dx != 0 && dy != 0) || !free(c + dx, r + dy)) continue;
        // A diagonal needs both cells beside it free, the same corner rule the grid keeps.
        if (dx != 0 && dy != 0 && (!free(c + dx, r) || !free(c, r + dy))) continue;
        const double next = cost + (dx != 0 && dy != 0 ? 16 * std::sqrt(2.0) : 16);
        const int to = (r + dy) * columns + c + dx;
        if (next < best[to]) {
          best[to] = next;
          open.push({next, to});
        }
      }
    }
  }
  return best[toRow * columns + toColumn];
}

TEST(PathGrid, LengthsAreOptimalAndTheChoiceIsTheSameEveryTime) {
  SeededDraws next(99);
  int found = 0;
  for (int round = 0; round < 60; ++round) {
    std::vector<std::string> rows(18, std::string(22, '.'));
    for (std::string& row : rows) {
      for (char& cell : row) cell = next() < 0.3 ? '#' : '.';
    }
    // Both ends are opened, so a failed search can only mean that no way exists.
    rows[0][0] = rows[17][21] = '.';
    const bool diagonal = round % 2 == 0;
    PathGrid grid = GridOf(rows);
    Path path;
    const bool ok = grid.FindPath(Centre(0), Centre(0), Centre(21), Centre(17), diagonal, path);
    const double expected = ShortestLength(rows, 0, 0, 21, 17, diagonal);
    ASSERT_EQ(ok, std::isfinite(expected)) << "round " << round;
    if (!ok) continue;
    ++found;
    EXPECT_NEAR(path.Length(), expected, 1e-6) << "round " << round;
    // Every point lies on a free cell.
    for (const PathPoint& point : path.Points()) EXPECT_FALSE(grid.BlockedAt(point.x, point.y));
    Path again;
    grid.FindPath(Centre(0), Centre(0), Centre(21), Centre(17), diagonal, again);
    // Many routes tie in length, so comparing the points checks that ties are settled the same way
    // each time.
    EXPECT_EQ(again, path);
    EXPECT_LE(grid.LastExpanded(), 22 * 18);
  }
  // Rounds without a way skip the length check; this keeps the test from passing with hardly any
  // lengths compared.
  EXPECT_GT(found, 10);
}

}  // namespace
