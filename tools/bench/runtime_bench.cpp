#include <benchmark/benchmark.h>

#include "engine/graphics/sprite.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/world.h"

// What the object model costs when nothing happens, and what a spatial query costs as the room fills.
// A frame of 10,000 instances that handle no event must stay within 0.2 ms, and a point query among
// 10,000 instances within twice its cost among 100 laid out just as densely.

namespace {

class benchIdle : public Instance {};
TILLWICK_KIND(benchIdle, {});

class benchSolid : public Instance {};
TILLWICK_KIND(benchSolid, {.solid = true});

SpriteId BlockSprite() {
  if (SpriteId found = FindSprite("sprBenchBlock")) return found;
  SpriteInfo info;
  info.name = "sprBenchBlock";
  info.width = info.height = 16;
  info.frames.assign(1, SpriteFrame{.width = 16, .height = 16});
  info.box = {0, 0, 15, 15};
  return AddSprite(info);
}

void IdleFrame(benchmark::State& state) {
  ResetWorld();
  for (int i = 0; i < state.range(0); ++i) Create<benchIdle>((i % 100) * 16.0, (i / 100) * 16.0);
  for (auto _ : state) TheWorld().RunFrame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  ResetWorld();
}
BENCHMARK(IdleFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A square of `count` blocks 20 px apart, and point queries on and between them.
void PointQuery(benchmark::State& state) {
  ResetWorld();
  const int count = static_cast<int>(state.range(0));
  const int side = static_cast<int>(std::lround(std::sqrt(count)));
  const SpriteId sprite = BlockSprite();
  for (int i = 0; i < count; ++i) Create<benchSolid>((i % side) * 20.0, (i / side) * 20.0)->SetSprite(sprite);
  const double middle = side / 2 * 20.0;
  int found = 0;
  for (auto _ : state) {
    found += CollisionPoint(middle + 4, middle + 4, kAnyKind, true, nullptr) != nullptr;
    found += CollisionPoint(middle + 18, middle + 18, kAnyKind, true, nullptr) != nullptr;
  }
  benchmark::DoNotOptimize(found);
  ResetWorld();
}
BENCHMARK(PointQuery)->Arg(100)->Arg(10000);

}  // namespace
