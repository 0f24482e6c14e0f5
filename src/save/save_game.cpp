/*
 * Forwards each save call to an installed function held in one shared Savers; an empty one is
 * skipped, since calling it would throw.
 */
#include "save/save_game.h"

#include <utility>

namespace {

struct Savers {
  std::function<void()> game;
  std::function<void()> config;
};

Savers& TheSavers() {
  static Savers savers;
  return savers;
}

}  // namespace

void SaveGame() {
  if (TheSavers().game) TheSavers().game();
}

void SaveGameConfig() {
  if (TheSavers().config) TheSavers().config();
}

void SetGameSavers(std::function<void()> saveGame, std::function<void()> saveConfig) {
  TheSavers() = {std::move(saveGame), std::move(saveConfig)};
}
