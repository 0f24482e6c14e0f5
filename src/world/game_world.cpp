#include "world/game_world.h"

#include <memory>

namespace {

std::unique_ptr<GameWorld>& Held() {
  static std::unique_ptr<GameWorld> world = std::make_unique<GameWorld>();
  return world;
}

}  // namespace

GameWorld& TheGameWorld() { return *Held(); }

void ResetGameWorld() { Held() = std::make_unique<GameWorld>(); }
