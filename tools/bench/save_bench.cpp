#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "content/content_registry.h"
#include "content/gear.h"
#include "content/item_table.h"
#include "content/structure.h"
#include "core/localization.h"
#include "crafting/station.h"
#include "engine/base/format.h"
#include "engine/io/files.h"
#include "engine/runtime/world.h"
#include "objects/placed/parResource.h"
#include "objects/solid_grid.h"
#include "resources/objRock.h"
#include "resources/objTree.h"
#include "save/character_chunk.h"
#include "save/game_save_files.h"
#include "save/global_chunk.h"
#include "save/load/save_state.h"
#include "save/load/zone_chunk.h"
#include "save/save_container.h"
#include "save/save_files.h"
#include "world/game_world.h"
#include "world/instance_registry.h"

// What keeping the world costs. A full island (49 lands, about 900 resource nodes, 500 structures and
// 2,000 items on the ground) must be turned into its two files, packed, within 16 ms, and rebuilt from
// them within 100 ms; both grow in step with the world, measured here at a quarter, a half and all of it.

namespace {

// The data folder of the run, gone with it.
struct BenchFolder {
  std::string path = (std::filesystem::temp_directory_path() / "tillwick-bench-XXXXXX").string();
  BenchFolder() {
    if (!mkdtemp(path.data())) std::abort();
  }
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

const ContentRegistry& Content() {
  static ContentRegistry registry = [] {
    static const BenchFolder folder;
    if (!FilesOpen(folder.path, FindAssetsFolder())) std::abort();
    LoadLanguages(GameLanguages());
    SelectLanguage("english");
    ContentRegistry built;
    BuildItems(built);
    BuildGearCategories(built);
    BuildStructures(built);
    return built;
  }();
  SetGameContent(&registry);
  return registry;
}

void EmptyIsland() {
  ResetWorld();
  TheWorld().SetRoomSize(kRoomSize, kRoomSize);
  RegistryClear();
  ClearSolidGrid();
  ResetGameWorld();
}

// `quarters` of a full island: its lands owned and floored, and its share of nodes, buildings and items.
void FillIsland(int quarters) {
  EmptyIsland();
  Terrain& terrain = TheGameWorld().terrain;
  const int lands = 49 * quarters / 4;
  for (int land = 0; land < lands; ++land) {
    const int column = land % kLandsAcross, row = land / kLandsAcross;
    terrain.lands.owned.Set(column, row, true);
    for (int cy = 0; cy < kLandCells; ++cy) {
      for (int cx = 0; cx < kLandCells; ++cx) {
        const double x = column * kLandSize + cx * kCellSize + 8, y = row * kLandSize + cy * kCellSize + 8;
        terrain.AddTile(x, y, kFullTile, terrain.lands.GetBiome(x, y));
      }
    }
  }
  std::uint64_t seed = 7;
  const auto next = [&seed](int below) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>((seed >> 33) % static_cast<std::uint64_t>(below));
  };
  const auto spot = [&] { return next(kRoomCells) * kCellSize + 8; };
  for (int i = 0; i < 225 * quarters; ++i) {
    if (i % 2) {
      Create<objRock>(spot(), spot());
    } else {
      Create<objTree>(spot(), spot());
    }
  }
  for (int i = 0; i < 125 * quarters; ++i) {
    auto furnace = Create<objFurnace>(spot(), spot());
    furnace->crafting = {ToId(Item::IronIngot), 5};
  }
  for (int i = 0; i < 500 * quarters; ++i) {
    auto ground = Create<parResource>(next(kRoomSize), next(kRoomSize));
    ground->item = Item::Stone;
    ground->stack = 3;
  }
}

struct SlotBytes {
  std::vector<std::uint8_t> main;
  std::vector<std::uint8_t> zone;
};

SlotBytes Serialise(const ContentRegistry& content) {
  const GlobalSaveState global = GatherGlobalState();
  const CharacterSaveState character = GatherCharacterState();
  MainFileContents contents{.global = &global, .character = &character};
  contents.zoneCurrent = std::string(kMainZoneSaveId);
  contents.zoneMapping = {contents.zoneCurrent};
  SaveContainer zone(content);
  WriteZoneChunk(*zone.CreateChunk("DATA", true));
  ResleepCulled();
  return {*BuildMainFile(contents, content).Encode(), *zone.Encode()};
}

// Each pass timed by itself, in the processor time of this thread, so that other programs sharing the
// machine do not count. The whole island's fastest pass, the work without the slowdown that a busy
// machine's caches add to the others, must stay within its budget, or the run fails.
class PassTimes {
 public:
  void Start() { start_ = ThreadMilliseconds(); }
  void Stop() { times_.push_back(ThreadMilliseconds() - start_); }
  void Judge(benchmark::State& state, double budgetMs) {
    if (times_.empty()) return;
    std::sort(times_.begin(), times_.end());
    state.counters["median cpu ms"] = times_[times_.size() / 2];
    state.counters["fastest cpu ms"] = times_.front();
    if (state.range(0) == 4 && times_.front() > budgetMs) {
      state.SkipWithError(
          Format("the whole island takes {:.1f} ms, past its {} ms", times_.front(), budgetMs).c_str());
    }
  }

 private:
  static double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
  }
  double start_ = 0;
  std::vector<double> times_;
};

void SaveWorld(benchmark::State& state) {
  const ContentRegistry& content = Content();
  FillIsland(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  PassTimes times;
  for (auto _ : state) {
    times.Start();
    const SlotBytes files = Serialise(content);
    times.Stop();
    bytes = files.main.size() + files.zone.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["file bytes"] = static_cast<double>(bytes);
  EmptyIsland();
  times.Judge(state, 16);
}
BENCHMARK(SaveWorld)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void LoadWorld(benchmark::State& state) {
  const ContentRegistry& content = Content();
  FillIsland(static_cast<int>(state.range(0)));
  const SlotBytes files = Serialise(content);
  PassTimes times;
  for (auto _ : state) {
    state.PauseTiming();
    EmptyIsland();
    state.ResumeTiming();
    times.Start();
    // The main file is read and checked whole before the island, as a continue does.
    auto main = SaveContainer::Load(files.main, content);
    if (!main || !main->Validate()) std::abort();
    auto fields = ReadZoneFile(files.zone, content);
    if (!fields) std::abort();
    ApplyZoneChunk(*fields);
    times.Stop();
  }
  EmptyIsland();
  times.Judge(state, 100);
}
BENCHMARK(LoadWorld)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
