#pragma once

#include <string>
#include <vector>

#include "engine/runtime/instance.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/reflection.h"
#include "platform/result_screen.h"

class objExitButton;

// The end of a void run, over the last level: the title, the level reached and, where the store keeps
// boards, the best ten of the void board. A pure game without cheats posts its level first. The exit
// button (or B on a pad) is the only way on: it leaves the void for the island, where the character
// stands as it was when the run ended. While it stands the player does not move and does not die again.
class objVoidLeaderboard : public Instance {
 public:
  bool kill = false;
  double opacity = 0;
  std::vector<BoardRow> leaderboardScores;
  bool leaderboardLoaded = false;
  Ref<objExitButton> instanceExitButton;
  bool openLeaderboards = false;

  void OnCreate() override;
  void OnAsync(const AsyncEvent& event) override;
  void OnStep() override;
  void OnGui() override;

  TILLWICK_FIELDS(objVoidLeaderboard, Instance, kill, opacity, leaderboardLoaded, openLeaderboards)

 private:
  void Leave();
};

// The board of the void on the store of the running platform; empty where there is none.
std::string VoidBoardId();
