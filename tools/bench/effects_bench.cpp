#include <benchmark/benchmark.h>

#include "app/game_host.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "ui/effects/objCircle.h"
#include "ui/effects/objDust.h"
#include "ui/effects/objSmoke.h"

// What the effects of a whole row of rocks breaking at once cost: every frame `state.range(0)` breaks
// each throw a ring, a burst of twelve motes and a puff of smoke. The caps hold the bursts and puffs
// alive to about twenty each however many break; the rings, which are never refused, are what grows.

namespace {

class benchSpot : public Instance {};
TILLWICK_KIND(benchSpot, {});

void BreakingRocks(benchmark::State& state) {
  ResetWorld();
  const auto assets = FindAssetsFolder();
  if (assets.empty() || !LoadSpriteBank(assets.string())) {
    state.SkipWithError("no baked assets beside the program");
    return;
  }
  SetRandomSeed(5);
  const int breaks = int(state.range(0));
  Instance& spot = *Create<benchSpot>(0, 0, 0);
  for (auto _ : state) {
    for (int i = 0; i < breaks; ++i) {
      spot.x = RandomRange(0, 640);
      spot.y = RandomRange(0, 360);
      CircleSpawnPreset(spot);
      DustSpawn(spot.x, spot.y, 0, 12);
      Create<objSmoke>(spot.x, spot.y, 0);
    }
    TheWorld().RunFrame();
  }
  state.counters["bursts"] = TheWorld().Count(KindOf<objDust>());
  state.counters["puffs"] = TheWorld().Count(KindOf<objSmoke>());
  ResetWorld();
}
BENCHMARK(BreakingRocks)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
