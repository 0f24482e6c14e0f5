// A creature's search across the whole path grid of the island room, as the target scan makes it.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/runtime/paths/path_grid.h"

namespace {

void BM_GridPathAcrossRoom(benchmark::State& state) {
  PathGrid grid(0, 0, 84, 84, 16, 16);
  std::uint64_t seed = 7;
  for (int row = 0; row < 84; ++row) {
    for (int column = 0; column < 84; ++column) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      grid.SetBlocked(column, row, (seed >> 40) % 100 < 25);
    }
  }
  grid.SetBlocked(0, 0, false);
  grid.SetBlocked(83, 83, false);
  Path path;
  bool found = false;
  for (auto _ : state) found = grid.FindPath(8, 8, 1336, 1336, true, path);
  state.counters["found"] = found;
  state.counters["expanded"] = grid.LastExpanded();
}

BENCHMARK(BM_GridPathAcrossRoom);

}  // namespace
