// Point queries through the spatial grid and the shapes' own test, as the runtime makes them: the cost
// should follow the things near the point, not the number of things in the room.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/runtime/collision/mask.h"
#include "engine/runtime/collision/spatial_grid.h"

namespace {

struct Scene {
  SpatialGrid grid;
  std::vector<CollisionShape> shapes;
  std::vector<Vec2> probes;
};

// `count` things of 16 px scattered over a square room of `side` px, and points to ask about in it.
// Placed `onTiles`, they stand on the 16 px tiles as rocks, trees and buildings do; otherwise anywhere,
// as creatures do.
Scene MakeScene(int count, double side, bool onTiles = false) {
  Scene scene;
  std::uint64_t state = 2024;
  const auto next = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  const Mask mask{.width = 16, .height = 16, .originX = 8, .originY = 8, .box = {0, 0, 15, 15}};
  for (int i = 0; i < count; ++i) {
    double x = next() * side, y = next() * side;
    if (onTiles) {
      x = std::floor(x / 16) * 16 + 8;
      y = std::floor(y / 16) * 16 + 8;
    }
    scene.shapes.emplace_back(mask, MaskTransform{.x = x, .y = y});
    scene.grid.Insert(static_cast<std::uint32_t>(i), static_cast<std::uint64_t>(i),
                      scene.shapes.back().Bounds());
  }
  for (int i = 0; i < 1024; ++i) scene.probes.push_back({next() * side, next() * side});
  return scene;
}

void PointQuery(benchmark::State& state, Scene scene) {
  std::size_t probe = 0;
  std::size_t hits = 0;
  for (auto _ : state) {
    const Vec2 point = scene.probes[probe++ & 1023];
    const int px = Floor(point.x), py = Floor(point.y);
    scene.grid.Query({px, py, px, py}, [&](std::uint32_t handle) {
      if (HitsPoint(scene.shapes[handle], point.x, point.y)) {
        ++hits;
        return false;
      }
      return true;
    });
  }
  benchmark::DoNotOptimize(hits);
  state.counters["candidates"] = static_cast<double>(scene.grid.LastCandidates());
}

// 10,000 things in the game's room of 84 x 84 tiles of 16 px, against 100 in the same room (the grid
// nearly empty) and 100 at the same crowding in a tenth of the width.
void BM_PointQuery10000InRoom(benchmark::State& state) { PointQuery(state, MakeScene(10000, 1344)); }
void BM_PointQuery100InRoom(benchmark::State& state) { PointQuery(state, MakeScene(100, 1344)); }
void BM_PointQuery100AsCrowded(benchmark::State& state) { PointQuery(state, MakeScene(100, 134.4)); }

// The same, standing on tiles.
void BM_PointQuery10000OnTiles(benchmark::State& state) { PointQuery(state, MakeScene(10000, 1344, true)); }
void BM_PointQuery100OnTiles(benchmark::State& state) { PointQuery(state, MakeScene(100, 1344, true)); }

BENCHMARK(BM_PointQuery10000InRoom);
BENCHMARK(BM_PointQuery100InRoom);
BENCHMARK(BM_PointQuery100AsCrowded);
BENCHMARK(BM_PointQuery10000OnTiles);
BENCHMARK(BM_PointQuery100OnTiles);

}  // namespace
