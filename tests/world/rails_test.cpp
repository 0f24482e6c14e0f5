#include "world/rails.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/paths/path.h"
#include "world/floors.h"

namespace {

constexpr double kCell = 16;
constexpr int kRail = static_cast<int>(FloorKind::Railroad);

double At(int cell) { return cell * kCell + 8; }

void Lay(Floors& floors, int column, int row) {
  floors.Create(At(column), At(row), kRail);
  floors.EndFrame();
}

int PieceAt(const Floors& floors, int column, int row) { return floors.Piece(kRail, At(column), At(row)); }

// A rectangle of track with its corners at (left, top) and (right, bottom).
void LayLoop(Floors& floors, int left, int top, int right, int bottom) {
  for (int c = left; c <= right; ++c) {
    Lay(floors, c, top);
    Lay(floors, c, bottom);
  }
  for (int r = top + 1; r < bottom; ++r) {
    Lay(floors, left, r);
    Lay(floors, right, r);
  }
}

std::vector<int> Points(const Path& path) {
  std::vector<int> cells;
  for (const PathPoint& point : path.Points())
    cells.push_back(static_cast<int>(point.x) / 16 * 100 + static_cast<int>(point.y) / 16);
  return cells;
}

// Every set of neighbours, laid before the middle rail, gives the middle its piece; junctions take the
// first curve their row names.
TEST(RailsTest, ARailTakesItsPieceFromTheRailsAroundIt) {
  struct Case {
    bool right, above, left, below;
    int piece;
  };
  const Case cases[] = {
      {false, false, false, false, kRailAcross}, {false, false, true, false, kRailAcross},
      {true, false, false, false, kRailAcross},  {true, false, true, false, kRailAcross},
      {false, true, false, false, kRailUpDown},  {false, false, false, true, kRailUpDown},
      {false, true, false, true, kRailUpDown},   {true, true, false, false, kRailUpRight},
      {true, true, true, false, kRailUpRight},   {true, true, false, true, kRailUpRight},
      {true, true, true, true, kRailUpRight},    {false, true, true, false, kRailUpLeft},
      {false, true, true, true, kRailUpLeft},    {true, false, false, true, kRailDownRight},
      {true, false, true, true, kRailDownRight}, {false, false, true, true, kRailDownLeft},
  };
  for (const Case& c : cases) {
    Floors floors;
    if (c.right) Lay(floors, 11, 10);
    if (c.above) Lay(floors, 10, 9);
    if (c.left) Lay(floors, 9, 10);
    if (c.below) Lay(floors, 10, 11);
    Lay(floors, 10, 10);
    EXPECT_EQ(PieceAt(floors, 10, 10), c.piece) << c.right << c.above << c.left << c.below;
  }
}

// Laying a rail re-pieces its neighbours; lifting one leaves them as they are. The drawn tiles follow.
TEST(RailsTest, LayingRepiecesTheNeighboursAndLiftingDoesNot) {
  Floors floors;
  Lay(floors, 10, 10);
  Lay(floors, 11, 10);
  Lay(floors, 10, 11);
  EXPECT_EQ(PieceAt(floors, 10, 10), kRailDownRight);
  EXPECT_EQ(PieceAt(floors, 11, 10), kRailAcross);
  EXPECT_EQ(PieceAt(floors, 10, 11), kRailUpDown);
  Lay(floors, 10, 9);
  EXPECT_EQ(PieceAt(floors, 10, 10), kRailUpRight) << "a rail above turns the curve";
  EXPECT_TRUE(floors.Remove(At(10), At(9), kRail));
  EXPECT_EQ(PieceAt(floors, 10, 10), kRailUpRight);
  // Saved and laid back, the pieces are kept; an unknown piece is kept as a straight rail.
  std::vector<double> saved = floors.Saved(kRail);
  saved.push_back(static_cast<double>((30 << 8 | 30) | (12 << 16)));
  Floors restored;
  restored.Restore(kRail, saved);
  EXPECT_EQ(PieceAt(restored, 10, 10), kRailUpRight);
  EXPECT_EQ(PieceAt(restored, 30, 30), kRailAcross);
}

TEST(RailsTest, APieceRefusesTheWaysItDoesNotRunAndACurveStartsOnItsNeighbour) {
  Floors floors;
  Lay(floors, 10, 10);
  Path path;
  for (int way : {kRailUp, kRailDown}) {
    BuildRailroadPath(floors, path, way, At(10), At(10));
    EXPECT_EQ(path.PointCount(), 1) << way;
  }
  // A curve up and right refuses down and left.
  Floors curve;
  LayLoop(curve, 20, 20, 23, 23);
  ASSERT_EQ(PieceAt(curve, 20, 23), kRailUpRight);
  for (int way : {kRailDown, kRailLeft}) {
    BuildRailroadPath(curve, path, way, At(20), At(23));
    EXPECT_EQ(path.PointCount(), 1) << way;
  }
  // Left on the curve down and left begins on the cell to its left, and goes round from there.
  ASSERT_EQ(PieceAt(curve, 23, 20), kRailDownLeft);
  BuildRailroadPath(curve, path, kRailLeft, 370, 330);
  ASSERT_GT(path.PointCount(), 2);
  EXPECT_EQ(path.Point(0), (PathPoint{370, 330, 100})) << "the route starts where the caller stands";
  EXPECT_EQ(Points(path)[1], 2220);
}

// Round an oval the route ends as it comes back to the first cell walked, either way round.
TEST(RailsTest, ALoopIsWalkedOnceRound) {
  Floors floors;
  LayLoop(floors, 10, 10, 14, 13);
  Path path;
  BuildRailroadPath(floors, path, kRailRight, At(12), At(13));
  const std::vector<int> right = Points(path);
  ASSERT_EQ(right.size(), 1u + 14u);
  EXPECT_EQ(right[1], 1213);
  EXPECT_EQ(right[3], 1413) << "along the bottom to the corner";
  EXPECT_EQ(right[4], 1412) << "then up";
  EXPECT_EQ(right.back(), 1113) << "the last cell before the first";
  BuildRailroadPath(floors, path, kRailLeft, At(12), At(13));
  const std::vector<int> left = Points(path);
  ASSERT_EQ(left.size(), 15u);
  EXPECT_EQ(left[3], 1013);
  EXPECT_EQ(left[4], 1012);
  EXPECT_TRUE(RailRouteOpen(path));
}

TEST(RailsTest, DeadEndsJunctionsAndLongTracks) {
  // At the end of the line the route holds the caller and its own cell: no way on.
  Floors line;
  for (int c = 10; c <= 12; ++c) Lay(line, c, 10);
  Path path;
  BuildRailroadPath(line, path, kRailRight, At(12), At(10));
  EXPECT_EQ(path.PointCount(), 2);
  EXPECT_FALSE(RailRouteOpen(path));
  BuildRailroadPath(line, path, kRailLeft, At(12), At(10));
  EXPECT_EQ(Points(path), (std::vector<int>{1210, 1210, 1110, 1010}));

  // A train that meets the curve of a T from its side stands there for the rest of the walk.
  Floors tee;
  for (int c = 10; c <= 12; ++c) Lay(tee, c, 10);
  Lay(tee, 11, 11);
  ASSERT_EQ(PieceAt(tee, 11, 10), kRailDownRight);
  BuildRailroadPath(tee, path, kRailRight, At(10), At(10));
  EXPECT_EQ(path.PointCount(), 101);
  EXPECT_EQ(Points(path).back(), 1110);

  // A loop longer than 100 cells is walked 100 cells at a time.
  Floors big;
  LayLoop(big, 1, 1, 30, 30);
  BuildRailroadPath(big, path, kRailRight, At(5), At(1));
  EXPECT_EQ(path.PointCount(), 101);
}

}  // namespace
