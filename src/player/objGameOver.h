#pragma once

#include <string>
#include <vector>

#include "engine/runtime/instance.h"

// The game-over screen. No rule of the game raises it; mods may. It darkens the screen like the death
// screen and, in place of the count, says the game is over, or in a dungeon that the dungeon is lost.
// Six seconds on, or half a second after the player presses on, the island's game starts again from
// the title, and a lost dungeon leads back to the island at the spot where the player went in.
class objGameOver : public Instance {
 public:
  double fade = 0;
  double popFrames = 0;
  // The press that ends it has come; the screen goes 30 frames later.
  bool ending = false;
  std::vector<std::string> bossNotifications;

  void OnCreate() override;
  void OnStep() override;
  void OnAlarm(int index) override;
  void OnGui() override;
  void OnDraw() override {}

  TILLWICK_FIELDS(objGameOver, Instance, fade, popFrames, ending)
};
