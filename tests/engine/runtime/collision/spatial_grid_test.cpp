#include "engine/runtime/collision/spatial_grid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

Box Square(int x, int y, int size = 16) { return {x, y, x + size - 1, y + size - 1}; }

std::vector<std::uint32_t> Found(const SpatialGrid& grid, const Box& box) {
  std::vector<std::uint32_t> handles;
  grid.Query(box, [&](std::uint32_t handle) {
    handles.push_back(handle);
    return true;
  });
  return handles;
}

using Handles = std::vector<std::uint32_t>;

TEST(SpatialGrid, QueriesGiveEachOverlappingEntryOnceInCreationOrder) {
  SpatialGrid grid;
  // Handles and orders disagree on purpose; 7 spans four cells.
  grid.Insert(7, 30, Square(56, 56, 20));
  grid.Insert(3, 10, Square(60, 60));
  grid.Insert(9, 20, Square(100, 100));
  grid.Insert(1, 40, Square(200, 200));
  EXPECT_EQ(Found(grid, {0, 0, 127, 127}), (Handles{3, 9, 7}));
  // Edges belong to boxes: 9 covers 100 to 115.
  EXPECT_EQ(Found(grid, {115, 115, 150, 150}), (Handles{9}));
  EXPECT_EQ(Found(grid, {116, 116, 150, 150}), Handles{});
  EXPECT_EQ(Found(grid, {}), Handles{});
}

TEST(SpatialGrid, MovesAndRemovalsAreSeenAtOnce) {
  SpatialGrid grid;
  grid.Insert(1, 1, Square(0, 0));
  grid.Insert(2, 2, Square(10, 0));
  grid.Update(1, Square(5000, 5000));
  EXPECT_EQ(Found(grid, {0, 0, 63, 63}), (Handles{2}));
  EXPECT_EQ(Found(grid, Square(5000, 5000)), (Handles{1}));
  grid.Update(2, Square(20, 0));
  EXPECT_EQ(Found(grid, {0, 0, 63, 63}), (Handles{2}));
  grid.Remove(2);
  grid.Remove(99);
  grid.Update(99, Square(0, 0));
  EXPECT_EQ(Found(grid, {0, 0, 63, 63}), Handles{});
  EXPECT_FALSE(grid.Contains(2));
  EXPECT_EQ(grid.Size(), 1u);
  // An entry without a box is kept but found nowhere until it has one.
  grid.Insert(3, 3, {});
  EXPECT_EQ(Found(grid, {-100000, -100000, 100000, 100000}), (Handles{1}));
  grid.Update(3, Square(0, 0));
  EXPECT_EQ(Found(grid, {0, 0, 10, 10}), (Handles{3}));
}

TEST(SpatialGrid, VisitorsMayStopChangeTheGridAndQueryAgain) {
  SpatialGrid grid;
  for (std::uint32_t i = 1; i <= 5; ++i) grid.Insert(i, i, Square(i * 4, 0));
  Handles seen;
  grid.Query({0, 0, 63, 63}, [&](std::uint32_t handle) {
    seen.push_back(handle);
    if (handle == 2) {
      grid.Remove(4);
      grid.Insert(6, 0, Square(0, 0));
      // A nested query has its own walk.
      EXPECT_EQ(Found(grid, {0, 0, 63, 63}), (Handles{6, 1, 2, 3, 5}));
    }
    return handle != 3;
  });
  EXPECT_EQ(seen, (Handles{1, 2, 3}));
}

TEST(SpatialGrid, QueriesCostWhatTheyTouch) {
  SpatialGrid grid;
  // 10,000 things of 16 px in a 1600 px square, and a few far outside it.
  for (std::uint32_t handle = 0; handle < 10000; ++handle) {
    grid.Insert(handle, handle, Square(handle % 100 * 16, handle / 100 * 16));
  }
  grid.Insert(20000, 20000, Square(-3'000'000, 2'000'000));
  EXPECT_EQ(Found(grid, {800, 800, 800, 800}).size(), 1u);
  EXPECT_LE(grid.LastCandidates(), 16u);
  EXPECT_EQ(Found(grid, Square(-3'000'000, 2'000'000, 1)), (Handles{20000}));
  EXPECT_EQ(grid.LastCandidates(), 1u);
  // A query over the whole plane reads the occupied cells, not the empty ones.
  EXPECT_EQ(Found(grid, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}).size(), 10001u);

  // Something as large as the room lies on a list of its own and does not fill thousands of cells.
  grid.Insert(30000, 30000, {0, 0, 1599, 1599});
  const Handles hits = Found(grid, {800, 800, 800, 800});
  EXPECT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits.back(), 30000u);
  EXPECT_LE(grid.LastCandidates(), 17u);
  EXPECT_EQ(Found(grid, {1700, 1700, 1800, 1800}), Handles{});
}

TEST(SpatialGrid, NearestSearchesOutwardAndBreaksTiesByCreation) {
  SpatialGrid grid;
  EXPECT_EQ(grid.Nearest(0, 0), std::nullopt);
  grid.Insert(1, 5, Square(300, 0));
  grid.Insert(2, 1, Square(-316, 0));
  grid.Insert(3, 9, Square(100, 100));
  EXPECT_EQ(grid.Nearest(0, 8), 3u);
  // 1 and 2 both lie 284 px away on either side; 2 was made first.
  const auto skipThree = [](std::uint32_t handle) -> std::optional<double> {
    if (handle == 3) return std::nullopt;
    return 284.0;
  };
  EXPECT_EQ(grid.Nearest(8, 8, skipThree), 2u);
  // Alone and far away, it is still found.
  SpatialGrid sparse;
  sparse.Insert(4, 1, Square(1'000'000, -1'000'000));
  EXPECT_EQ(sparse.Nearest(0, 0), 4u);
  EXPECT_LE(sparse.LastCandidates(), 1u);
}

TEST(SpatialGrid, NearestWithSlackLooksFarEnoughForOffsetOrigins) {
  SpatialGrid grid;
  // Measured from points that may lie far from their boxes, as origins may.
  std::vector<double> originX = {0, 400, 150};
  grid.Insert(1, 1, Square(600, 0));
  grid.Insert(2, 2, Square(130, 0));
  const auto fromOrigin = [&](std::uint32_t handle) -> std::optional<double> {
    return std::abs(originX[handle] - 0.0);
  };
  EXPECT_EQ(grid.Nearest(0, 8, fromOrigin, 0), 2u);
  originX[1] = 100;  // entry 1's origin is now the nearer one, though its box is far
  EXPECT_EQ(grid.Nearest(0, 8, fromOrigin, 500), 1u);
}

}  // namespace
