#pragma once

#include <functional>

#include "engine/runtime/reflection.h"

// Flags of the world that the object parents read: a zone being loaded (objects then leave their
// solid-grid cells to the loader's own pass), a room ending (nothing rebuilds the path grid while
// everything is being removed), and the game switch that keeps enemies off the animals and buildings.
// The world loop, the loaders and the switches file set them.
struct WorldFlags {
  bool loading = false;
  bool roomEnd = false;
  bool invulnerableAnimals = false;
  // Frames until the next wave of resources grows back; a destruction that leaves fewer natural
  // resources than owned lands sets it to 0 so that the wave comes at once.
  double spawnResource = 1800;
  // Frames since the last falling star; every falling star sets it back to 0.
  double starfallTimer = 0;
  TILLWICK_FIELDS(WorldFlags, NoFields, loading, roomEnd, invulnerableAnimals, spawnResource, starfallTimer)
};

WorldFlags& TheWorldFlags();

// The island room's water as creatures meet it: true when (x, y) is water with no bridge there nor a
// look-ahead further along the axis of the step. Unset outside the island room, where only solids,
// gates and tunnels stop a creature.
using WaterTest = std::function<bool(double x, double y, bool horizontal, double lookAhead)>;
WaterTest& TheWaterTest();
