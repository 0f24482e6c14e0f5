#pragma once

#include <string>
#include <vector>

#include "engine/runtime/instance.h"

// The screen that follows the player's death: the screen darkens and counts 3, 2, 1, 0, a second
// each, and then the player gets up where it fell with one heart. Only one exists at a time; the
// player's death check waits while it does. Under the count, each island boss still about says how many
// more deaths it will wait for before it leaves.
class objPlayerDeath : public Instance {
 public:
  int countDownNum = 3;
  double fade = 0;
  // Frames into the current number's pop-in, up to 100.
  double popFrames = 0;
  std::vector<std::string> bossNotifications;

  void OnCreate() override;
  void OnStep() override;
  void OnAlarm(int index) override;
  void OnGui() override;
  void OnDraw() override {}

  TILLWICK_FIELDS(objPlayerDeath, Instance, countDownNum, fade, popFrames)
};

// The look of the death screen, which the game-over screen shares: the GUI darkened as far as `fade`
// goes, `title` popping in at the middle `popFrames` into its pop, and the boss lines under it. A
// `countdown` has the tip that the player comes back above it where the font is not the Latin one.
void DrawDeathScreen(double fade, double popFrames, const std::string& title,
                     const std::vector<std::string>& bossLines, bool countdown);
