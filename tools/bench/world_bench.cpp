#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/drive/drive_runner.h"
#include "app/drive/drive_script.h"
#include "app/game_host.h"
#include "content/item_ids.h"
#include "crafting/machine_tick.h"
#include "crafting/machines/objFishTrap.h"
#include "crafting/machines/objQuarry.h"
#include "crafting/station.h"
#include "enemies/objBoar.h"
#include "enemies/objSlime.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/runtime/world.h"
#include "objects/creatures/companions.h"
#include "objects/game_object.h"
#include "objects/placed/parNatural.h"
#include "objects/placed/parResource.h"
#include "objects/solid_grid.h"
#include "player/objPlayer.h"
#include "resources/objRock.h"
#include "resources/objTree.h"
#include "world/game_world.h"
#include "world/land_grid.h"
#include "world/time_control.h"
#include "world/world_camera.h"
#include "world/world_control.h"

// What a late game costs, played by the real game: a new classic game whose island has every land
// bought, about 900 resource nodes, 500 working structures, 2,000 items on the ground, 100 enemies and
// 20 droids. All the events of a frame must take at most 1 ms on average and 3 ms at the 99th
// percentile without drawing pixels; drawn at 1280x720 on the software rasteriser the frame must keep
// 60 a second by day and by night in at most 50 draw calls. The first frame comes within half a second
// of launch, the process stays under 250 MB, and 50 returns to the title and back leave it no bigger.

namespace {

constexpr int kNodes = 900;
constexpr int kStructures = 500;
constexpr int kGroundItems = 2000;
constexpr int kEnemies = 100;
constexpr int kDroids = 20;

// What the allocator has handed out and not had back, which unlike the resident size leaves out the
// pages it keeps for later.
double HeapMegabytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024 * 1024);
}

double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word == "VmRSS:") {
      double kilobytes = 0;
      status >> kilobytes;
      return kilobytes / 1024;
    }
  }
  return 0;
}

struct LateGame {
  std::unique_ptr<GameHost> host;
  std::unique_ptr<DriveRunner> runner;
  double launchSeconds = 0;
  double residentAfterLaunch = 0;
  double residentLateGame = 0;
  int nodes = 0;
  bool begun = false;  // a new game is being played
  bool ready = false;  // and filled as a late game

  bool Drive(const std::string& line) {
    auto parsed = ParseDriveLine(line, 1);
    const auto* command = std::get_if<DriveCommand>(&parsed);
    return command && runner->Run(*command);
  }
};

// A free cell of owned dry ground, or false after many tries.
bool FreeSpot(std::uint64_t& seed, double& x, double& y) {
  const GameWorld& game = TheGameWorld();
  for (int attempt = 0; attempt < 400; ++attempt) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    const int cx = static_cast<int>((seed >> 33) % kRoomCells);
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    const int cy = static_cast<int>((seed >> 33) % kRoomCells);
    x = cx * kCellSize + 8.0;
    y = cy * kCellSize + 8.0;
    if (!game.terrain.lands.HasIsland(LandOf(x), LandOf(y))) continue;
    if (WorldSolidGrid().Get(cx, cy) != kFreeCell || game.terrain.WaterCollision(x, y)) continue;
    return true;
  }
  return false;
}

int CountNodes() {
  int nodes = 0;
  TheWorld().ForEachInstance([&nodes](Instance& instance) {
    if (dynamic_cast<parNatural*>(&instance)) ++nodes;
  });
  return nodes;
}

// Buys every land through the world's own spawning and fills the island up to the late game's counts.
void FillLateGame(LateGame& game) {
  GameWorld& world = TheGameWorld();
  for (int row = 0; row < kLandsAcross; ++row) {
    for (int column = 0; column < kLandsAcross; ++column) {
      if (world.terrain.lands.HasIsland(column, row)) continue;
      SpawnOwnedLand(LandCentre(column), LandCentre(row), LayoutBiome(column, row));
    }
  }
  std::uint64_t seed = 99;
  double x = 0, y = 0;
  for (int nodes = CountNodes(), i = 0; nodes < kNodes && FreeSpot(seed, x, y); ++nodes, ++i) {
    if (i % 2) {
      Create<objRock>(x, y);
    } else {
      Create<objTree>(x, y);
    }
  }
  game.nodes = CountNodes();
  for (int i = 0; i < kStructures && FreeSpot(seed, x, y); ++i) {
    switch (i % 5) {
      case 0:
      case 1: {
        auto furnace = Create<objFurnace>(x, y);
        if (furnace) furnace->crafting = {ToId(Item::IronIngot), 9999};
        break;
      }
      case 2: {
        auto forge = Create<objForge>(x, y);
        if (forge) forge->crafting = {ToId(Item::Coin), 9999};
        break;
      }
      case 3: Create<objSprinkler>(x, y); break;
      default: Create<objQuarry>(x, y); break;
    }
  }
  for (int i = 0; i < kGroundItems && FreeSpot(seed, x, y); ++i) {
    auto ground = Create<parResource>(x, y);
    if (!ground) continue;
    ground->item = i % 3 ? Item::Stone : Item::Wood;
    ground->stack = 1 + i % 4;
  }
  for (int i = 0; i < kEnemies && FreeSpot(seed, x, y); ++i) {
    if (i % 2) {
      Create<objSlime>(x, y);
    } else {
      Create<objBoar>(x, y);
    }
  }
  for (int droid = 1; droid <= kDroids; ++droid) SpawnDroid(droid);
}

// The game every benchmark here plays: opened once, a new classic game begun. The late game fills it
// when first asked for.
LateGame& TheGame() {
  static LateGame game = [] {
    LateGame made;
    setenv("ALSOFT_DRIVERS", "null", 0);
    LaunchOptions options;
    options.seed = 1;
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    made.host = GameHost::Open(Program::Drive, options, error);
    if (!made.host) {
      std::fprintf(stderr, "world bench: %s\n", error.c_str());
      return made;
    }
    made.host->Step();
    made.launchSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    made.residentAfterLaunch = ResidentMegabytes();
    made.runner = std::make_unique<DriveRunner>(*made.host, 1, false, stdout, stderr);
    made.begun = made.Drive("new-game");
    return made;
  }();
  return game;
}

LateGame& TheLateGame() {
  LateGame& game = TheGame();
  if (game.begun && !game.ready) {
    FillLateGame(game);
    // Let the new things settle: culling, the first jobs, the enemies' first moves.
    game.Drive("wait 120");
    game.residentLateGame = ResidentMegabytes();
    game.ready = true;
  }
  return game;
}

// Pixels are drawn from the first benchmark that asks on, at 1280x720 on the software rasteriser.
bool Drawing() {
  static const bool drawing = StartHeadlessRenderer(1280, 720);
  return drawing;
}

void SetNight(bool night) {
  if (TimeControl* clock = TheTimeControl()) {
    clock->lightState = static_cast<int>(night ? LightState::Night : LightState::Day);
    clock->timer = clock->timerMax[clock->lightState] / 2;
  }
}

// Frames stepped one by one, each timed; the mean and the 99th percentile go out as counters.
void StepFrames(benchmark::State& state, bool draw) {
  LateGame& game = TheLateGame();
  if (!game.ready) return state.SkipWithError("the late game could not be set up");
  std::vector<double> times;
  int drawCalls = 0;
  // The player walks to and fro, so the view moves across the island and culling works.
  int frame = 0;
  for (auto _ : state) {
    if (frame % 240 == 0) game.Drive(frame % 480 ? "key up D" : "key down D");
    if (frame % 240 == 120) game.Drive(frame % 480 > 240 ? "key up A" : "key down A");
    const auto start = std::chrono::steady_clock::now();
    game.host->Step();
    if (draw) benchmark::DoNotOptimize(SurfaceGetPixel(ApplicationSurface(), 0, 0));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    times.push_back(seconds * 1000);
    drawCalls = std::max(drawCalls, DrawCallCount());
    ++frame;
  }
  game.Drive("key up A");
  game.Drive("key up D");
  std::sort(times.begin(), times.end());
  double sum = 0;
  for (const double t : times) sum += t;
  state.counters["mean ms"] = times.empty() ? 0 : sum / static_cast<double>(times.size());
  state.counters["p99 ms"] = times.empty() ? 0 : times[times.size() * 99 / 100];
  state.counters["instances"] = TheWorld().InstanceCount();
  state.counters["nodes"] = game.nodes;
  if (draw) state.counters["draw calls"] = drawCalls;
}

void LateGameEvents(benchmark::State& state) {
  SetNight(state.range(0) != 0);
  StepFrames(state, false);
}
BENCHMARK(LateGameEvents)->Arg(0)->Arg(1)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

void LateGameDrawn(benchmark::State& state) {
  LateGame& game = TheLateGame();
  if (!game.ready) return state.SkipWithError("the late game could not be set up");
  const bool drawing = Drawing();
  if (!drawing) return state.SkipWithError("no headless GL context");
  SetNight(state.range(0) != 0);
  StepFrames(state, true);
}
BENCHMARK(LateGameDrawn)->Arg(0)->Arg(1)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

// The launch, the memory, and 50 returns to the title and back into the saved game.
void LateGameMemory(benchmark::State& state) {
  LateGame& game = TheLateGame();
  if (!game.ready) return state.SkipWithError("the late game could not be set up");
  double before = 0, after = 0, afterOne = 0, afterTen = 0, heapBefore = 0, heapAfter = 0, heapOne = 0,
         heapTen = 0, settledAfter = 0, heapSettled = 0, settledTrimmed = 0;
  RendererHoldings heldBefore, heldAfter, heldSettled;
  for (auto _ : state) {
    game.Drive("do SaveGame()");
    before = ResidentMegabytes();
    heldBefore = HeldByRenderer();
    heapBefore = HeapMegabytes();
    for (int round = 0; round < 50; ++round) {
      game.Drive("do RestartGame()");
      game.Drive("wait 30");
      if (!game.Drive("continue 0")) return state.SkipWithError("the saved game did not continue");
      if (round == 0) {
        afterOne = ResidentMegabytes();
        heapOne = HeapMegabytes();
      }
      if (round == 9) {
        afterTen = ResidentMegabytes();
        heapTen = HeapMegabytes();
      }
    }
    heapAfter = HeapMegabytes();
    after = ResidentMegabytes();
    heldAfter = HeldByRenderer();
    // The first frames of a loaded island draw everything on it, before culling puts away what is out
    // of sight; ten seconds of play later the game stands as it did before the returns.
    game.Drive("wait 600");
    settledAfter = ResidentMegabytes();
    heapSettled = HeapMegabytes();
    heldSettled = HeldByRenderer();
    // What of the resident growth is only pages the allocator keeps for later: handed back, they go.
    malloc_trim(0);
    settledTrimmed = ResidentMegabytes();
  }
  state.counters["launch s"] = game.launchSeconds;
  state.counters["MB at launch"] = game.residentAfterLaunch;
  state.counters["MB late game"] = game.residentLateGame;
  state.counters["MB before returns"] = before;
  // The first return reads the saved game for the first time, and the allocator keeps the height it
  // reached then; the returns after it show whether anything grows.
  state.counters["MB after 1 return"] = afterOne;
  state.counters["MB after 10 returns"] = afterTen;
  state.counters["MB after 50 returns"] = after;
  state.counters["heap MB before"] = heapBefore;
  state.counters["heap MB after 1 return"] = heapOne;
  state.counters["heap MB after 10 returns"] = heapTen;
  state.counters["heap MB after"] = heapAfter;
  state.counters["MB 10 s after"] = settledAfter;
  state.counters["heap MB 10 s after"] = heapSettled;
  state.counters["MB 10 s after, free pages handed back"] = settledTrimmed;
  // What the GL side holds before and after the returns: surfaces and the megabytes of all its pixels.
  state.counters["surfaces before"] = heldBefore.surfaces;
  state.counters["surfaces after"] = heldAfter.surfaces;
  state.counters["GL MB before"] = heldBefore.megabytes;
  state.counters["GL MB after"] = heldAfter.megabytes;
  state.counters["vertex MB before"] = heldBefore.vertexMegabytes;
  state.counters["vertex MB after"] = heldAfter.vertexMegabytes;
  state.counters["vertex MB 10 s after"] = heldSettled.vertexMegabytes;
}
BENCHMARK(LateGameMemory)->Iterations(1)->Unit(benchmark::kSecond);

// The island's size must not weigh on a frame: with the same things in view, a frame of an island of
// 49 full lands costs at most twice one of an island of one. Full is the late game's density, a
// 49th of its nodes, structures, ground items and enemies on each land; the player stands still on the
// starting land, and the lands bought for the second half keep the view as it was.
struct ViewBox {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool Holds(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// A free cell of dry ground on one land, outside `avoid`, or false after many tries.
bool FreeSpotOn(std::uint64_t& seed, int column, int row, const ViewBox* avoid, double& x, double& y) {
  const GameWorld& game = TheGameWorld();
  for (int attempt = 0; attempt < 400; ++attempt) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    const int cx = column * kLandCells + static_cast<int>((seed >> 33) % kLandCells);
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    const int cy = row * kLandCells + static_cast<int>((seed >> 33) % kLandCells);
    x = cx * kCellSize + 8.0;
    y = cy * kCellSize + 8.0;
    if (avoid && avoid->Holds(x, y)) continue;
    if (WorldSolidGrid().Get(cx, cy) != kFreeCell || game.terrain.WaterCollision(x, y)) continue;
    return true;
  }
  return false;
}

void FillLand(std::uint64_t& seed, int column, int row, const ViewBox* avoid) {
  constexpr int kLands = kLandsAcross * kLandsAcross;
  double x = 0, y = 0;
  for (int i = 0; i < kNodes / kLands && FreeSpotOn(seed, column, row, avoid, x, y); ++i) {
    if (i % 2) {
      Create<objRock>(x, y);
    } else {
      Create<objTree>(x, y);
    }
  }
  for (int i = 0; i < kStructures / kLands && FreeSpotOn(seed, column, row, avoid, x, y); ++i) {
    if (i % 2) {
      Create<objQuarry>(x, y);
    } else if (auto furnace = Create<objFurnace>(x, y)) {
      furnace->crafting = {ToId(Item::IronIngot), 9999};
    }
  }
  for (int i = 0; i < kGroundItems / kLands && FreeSpotOn(seed, column, row, avoid, x, y); ++i) {
    if (auto ground = Create<parResource>(x, y)) {
      ground->item = i % 3 ? Item::Stone : Item::Wood;
      ground->stack = 1 + i % 4;
    }
  }
  for (int i = 0; i < kEnemies / kLands && FreeSpotOn(seed, column, row, avoid, x, y); ++i) {
    Create<objSlime>(x, y);
  }
}

// The processor time of the game's own thread so far, in milliseconds: what a busy machine's other work
// does not add to, unlike the wall clock.
double GameThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The game thread's processor time of each frame in milliseconds, sorted. The view is the same in every
// frame compared here, so what the rasteriser's own threads do for it is left out.
std::vector<double> TimedFrames(LateGame& game, int frames, bool draw) {
  std::vector<double> times;
  for (int frame = 0; frame < frames; ++frame) {
    const double start = GameThreadMilliseconds();
    game.host->Step();
    if (draw) benchmark::DoNotOptimize(SurfaceGetPixel(ApplicationSurface(), 0, 0));
    times.push_back(GameThreadMilliseconds() - start);
  }
  std::sort(times.begin(), times.end());
  return times;
}

double Median(const std::vector<double>& sorted) { return sorted.empty() ? 0 : sorted[sorted.size() / 2]; }

void LandsInView(benchmark::State& state) {
  LateGame& game = TheGame();
  if (game.ready || !game.begun) {
    // Another benchmark filled this game: begin a fresh one.
    game.Drive("do RestartGame()");
    game.Drive("wait 30");
    game.begun = game.Drive("new-game");
    game.ready = false;
  }
  if (!game.begun) return state.SkipWithError("no new game could be begun");
  const bool drawing = Drawing();
  const int frames = static_cast<int>(state.range(0));
  double one = 0, all = 0;
  for (auto _ : state) {
    std::uint64_t seed = 7;
    FillLand(seed, kStartLandColumn, kStartLandRow, nullptr);
    game.Drive("wait 240");
    const CameraRect& camera = TheCameraRect();
    // What the view holds and a glow's reach about it stay as they are.
    const ViewBox view{camera.left - 128, camera.top - 128, camera.right + 128, camera.bottom + 128};
    one = Median(TimedFrames(game, frames, drawing));

    std::vector<int> before;
    TheWorld().ForEachInstance([&](Instance& instance) { before.push_back(instance.Id()); });
    std::sort(before.begin(), before.end());
    for (int row = 0; row < kLandsAcross; ++row) {
      for (int column = 0; column < kLandsAcross; ++column) {
        if (TheGameWorld().terrain.lands.HasIsland(column, row)) continue;
        SpawnOwnedLand(LandCentre(column), LandCentre(row), LayoutBiome(column, row));
      }
    }
    std::vector<Ref<GameObject>> inView;
    TheWorld().ForEachInstance([&](Instance& instance) {
      auto* object = dynamic_cast<GameObject*>(&instance);
      if (!object || object == LocalPlayer() || !view.Holds(instance.x.Get(), instance.y.Get())) return;
      if (!std::binary_search(before.begin(), before.end(), instance.Id())) inView.emplace_back(*object);
    });
    for (const Ref<GameObject>& object : inView) {
      if (object) DestroyInstance(*object, false);
    }
    for (int row = 0; row < kLandsAcross; ++row) {
      for (int column = 0; column < kLandsAcross; ++column) {
        if (column != kStartLandColumn || row != kStartLandRow) FillLand(seed, column, row, &view);
      }
    }
    game.Drive("wait 240");
    all = Median(TimedFrames(game, frames, drawing));
  }
  state.counters["drawn"] = drawing;
  state.counters["one land cpu ms"] = one;
  state.counters["49 lands cpu ms"] = all;
  state.counters["ratio"] = one > 0 ? all / one : 0;
  state.counters["instances"] = TheWorld().InstanceCount();
  if (one > 0 && all > 2 * one)
    state.SkipWithError("a frame of 49 full lands costs more than twice one of a single land");
}
BENCHMARK(LandsInView)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
