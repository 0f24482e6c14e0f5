// Named game events as the game fires them every frame: with no mod listening, and with one mod whose
// handler does a little work.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/io/files.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "mods/mod_control.h"
#include "mods/mod_events.h"

namespace {

// The argument list is built anew on each pass, so its cost is part of the figure along with the
// call itself.
void BM_EventWithNoModListening(benchmark::State& state) {
  // Clears any listener an earlier benchmark may have left, so that the events find nobody to
  // call.
  SetModEventListener({});
  for (auto _ : state) {
    ModEventFire("OnItemGet", {{"item", 3}, {"quantity", 1}});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EventWithNoModListening);

void BM_EventToOneMod(benchmark::State& state) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "tillwick-mod-bench";
  // Starts from an empty folder, so that nothing left by an earlier run is loaded beside the mod
  // written here.
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data / "mods" / "count");
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the mod is loaded.
  std::ofstream(data / "mods" / "count" / "modConfig.json")
      << R"({"name": "Count", "author": "Bench", "targetAPIVersion": "1.0.1", "dependencies": []})";
  std::ofstream(data / "mods" / "count" / "main.vexl")
      << "global got = 0;\nfunction Main() {}\nfunction OnItemGet(item, quantity) { got += item * quantity; "
         "}\n";
  if (!FilesOpen(data, data / "assets")) {
    state.SkipWithError("no data folder");
    return;
  }
  WriteLoadOrder({"mods/count"});
  ModControlCreate();
  ModControl& control = *TheModControl();
  control.RequestRecompile();
  while (control.Compiling()) control.CompileStage();
  // Without this check a mod that failed to load would leave the loop timing events that nobody
  // handles.
  if (control.ActiveMods().size() != 1) {
    state.SkipWithError("the mod did not load");
    return;
  }
  for (auto _ : state) ModEventFire("OnItemGet", {{"item", 3}, {"quantity", 1}});
  SetModEventListener({});
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_EventToOneMod);

}  // namespace
