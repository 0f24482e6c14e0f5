#include <chrono>
#include <cstdio>
#include <thread>

#include "app/dev_tools.h"
#include "app/game_host.h"
#include "app/launch_options.h"
#include "inventory/item_pop_up.h"
#include "save/load/game_save.h"

// The game: a window, real time, and frames at a fixed 60 a second. A frame that comes late is still
// run, never skipped; after a long stall (a debugger, a suspended laptop) the clock starts afresh
// rather than racing to catch up.
// NOLINTNEXTLINE(bugprone-exception-escape): one that gets here is a defect; terminate names it
int main(int argc, char** argv) {
  auto parsed = ParseLaunchOptions(Program::Game, argc, argv);
  if (const auto* exit = std::get_if<LaunchExit>(&parsed)) {
    std::fputs((exit->text + "\n").c_str(), exit->code == 0 ? stdout : stderr);
    return exit->code;
  }
  std::string error;
  const LaunchOptions& options = std::get<LaunchOptions>(parsed);
  auto host = GameHost::Open(Program::Game, options, error);
  if (!host) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (!options.devTool.empty()) {
    // The first frame builds the title's world, as a player's game would have it, before the tool runs.
    host->Step();
    RunDevTool(options.devTool);
    return 0;
  }
  using Clock = std::chrono::steady_clock;
  constexpr auto kStep = std::chrono::microseconds(16667);
  auto next = Clock::now();
  while (!host->QuitRequested()) {
    host->Step();
    next += kStep;
    const auto now = Clock::now();
    if (now < next) {
      std::this_thread::sleep_until(next);
    } else if (now - next > std::chrono::milliseconds(250)) {
      next = now;
    }
  }
  // Closing the window keeps the game, as players expect, with the rewards still waiting to be shown.
  SettleRewardQueue();
  SaveGame();
  return 0;
}
