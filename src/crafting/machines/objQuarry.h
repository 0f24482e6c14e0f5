#pragma once

#include "objects/placed/parStructure.h"

// The quarry: a stone pit with a crane that makes the rocks of its land grow back. Its progress moves
// by its efficiency, an assigned droid, the thunder rod's charge and a builder's scroll; every ten
// minutes at efficiency 1 the whole land is seeded with rocks of every biome at once. The first
// regrowth comes five seconds after it is built; the save keeps the progress.
class objQuarry : public parStructure {
 public:
  static constexpr double kSpawnLimit = 600 * 60;
  static constexpr double kSpawnStart = 595 * 60;

  double spawnCount = kSpawnStart;
  double spawnLimit = kSpawnLimit;

  void OnCreate() override;
  void OnStep() override;
  void OnHit() override;
  void OnMachineTick() override;

  TILLWICK_FIELDS(objQuarry, parStructure, spawnCount, spawnLimit)
};

// The quarry's tick; true when this tick regrew the land.
bool HandleQuarries(objQuarry& quarry);
