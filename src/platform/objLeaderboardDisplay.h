#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/instance.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/reflection.h"
#include "platform/result_screen.h"

class objExitButton;

// The end of a single-island or speed run, over the finished island: the time of the run, or, where
// the store keeps boards, the best ten of the mode's board (iOS) or a button to the store's own boards
// (Android). The exit button leaves the player on the island; the Menu input leaves the game. While it
// stands the player does not move and the HUD shows no portrait, coins or clock.
class objLeaderboardDisplay : public Instance {
 public:
  bool kill = false;
  double opacity = 0;
  // None until the store answers.
  std::optional<std::vector<BoardRow>> topScoreList;
  Ref<objExitButton> instanceExitButton;
  bool init = false;
  bool openLeaderboards = false;

  void OnCreate() override;
  void OnBeginStep() override;
  void OnAsync(const AsyncEvent& event) override;
  void OnStep() override;
  void OnGui() override;

  TILLWICK_FIELDS(objLeaderboardDisplay, Instance, kill, opacity, init, openLeaderboards)
};

// The board of the mode being played on the store of the running platform; empty where there is none.
std::string TimedBoardId();

// The world loop's end of a timed run, in the frame the goal is met: the run is marked complete and
// saved; a pure game without cheats that beats the mode's best time posts it and keeps it as the new
// best; then the result screen opens.
void CompleteTimedRun();
// The goal of the mode being played is met: single island, every tool at its last tier (feat 79);
// speed run, every other feat (feat 83). Other modes have none.
bool TimedRunGoalMet();

// The GUI y of the top of the board's row `index` (from 0) on the iOS result screen; the rows are
// drawn at twice the base scale.
double BoardRowTop(int index);
