#pragma once

#include <vector>

#include "engine/base/math.h"
#include "world/floors.h"
#include "world/land_templates.h"
#include "world/terrain.h"

// The island of the running game: its terrain, its laid floors and land ownership, the templates still
// unused, the water edges the water shader draws, and where the player appears. It lives for the process; a
// new game starts it afresh.
struct GameWorld {
  Terrain terrain;
  // The floors laid on it.
  Floors floors;
  LandPools pools = NewLandPools();
  std::vector<Vec2> waterEdges;
  // The templates new lands are stamped from: the game's own unless a test brings smaller ones.
  const LandTemplates* templates = &GameLandTemplates();
  double spawnPlayerX = kRoomSize / 2.0;
  double spawnPlayerY = kRoomSize / 2.0;
};

GameWorld& TheGameWorld();
// Forgets the island, for a new game.
void ResetGameWorld();
