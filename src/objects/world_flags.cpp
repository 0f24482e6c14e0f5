/*
 * Holds the one shared set of flags and water test.
 */
#include "objects/world_flags.h"

WorldFlags& TheWorldFlags() {
  static WorldFlags flags;
  return flags;
}

TILLWICK_GLOBALS(WorldFlags, TheWorldFlags());

WaterTest& TheWaterTest() {
  static WaterTest test;
  return test;
}
