#pragma once

#include "engine/runtime/reflection.h"

// Flags of the world that the object parents read: a zone being loaded (objects then leave their
// solid-grid cells to the loader's own pass), a room ending (nothing rebuilds the path grid while
// everything is being removed), and the game switch that keeps enemies off the animals and buildings.
// The world loop, the loaders and the switches file set them.
struct WorldFlags {
  bool loading = false;
  bool roomEnd = false;
  bool invulnerableAnimals = false;
  TILLWICK_FIELDS(WorldFlags, NoFields, loading, roomEnd, invulnerableAnimals)
};

WorldFlags& TheWorldFlags();
