#pragma once

#include "engine/runtime/reflection.h"

// Flags of the world's lifecycle that the object parents read: a zone being loaded (objects then leave
// their solid-grid cells to the loader's own pass) and a room ending (nothing rebuilds the path grid
// while everything is being removed). The world loop and the loaders set them.
struct WorldFlags {
  bool loading = false;
  bool roomEnd = false;
  TILLWICK_FIELDS(WorldFlags, NoFields, loading, roomEnd)
};

WorldFlags& TheWorldFlags();
