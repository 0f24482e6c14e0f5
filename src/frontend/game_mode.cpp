#include "frontend/game_mode.h"

GameMode& TheGameMode() {
  static GameMode mode;
  return mode;
}
