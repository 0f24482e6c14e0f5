#include "world/game_world.h"

#include <memory>

namespace {

std::unique_ptr<GameWorld>& Held() {
  static std::unique_ptr<GameWorld> world = std::make_unique<GameWorld>();
  return world;
}

}  // namespace

GameWorld& TheGameWorld() { return *Held(); }

// In place: the player and the spawn rules keep pointers to the terrain and its lands.
void ResetGameWorld() {
  auto fresh = std::make_unique<GameWorld>();
  *Held() = std::move(*fresh);
}
