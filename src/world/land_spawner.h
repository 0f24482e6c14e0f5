#pragma once

#include <functional>
#include <string>
#include <vector>

#include "content/zone.h"
#include "engine/base/math.h"
#include "engine/runtime/random.h"
#include "world/land_templates.h"
#include "world/terrain.h"

// Spawning a land: it becomes owned, takes a template of its biome's pool, gets that template's ground,
// landmarks and resources, and then its biome's terrain is autotiled and dressed with details. The
// ground goes straight into the terrain; everything else of the stamp is handed, in stamping order, to
// `place`, which destroys and creates the world's objects. Runs offline and on the host only.

struct LandSpawner {
  Terrain& terrain;
  LandPools& pools;
  const LandTemplates& templates;
  bool singleIsland = false;
  // The texts of the signpost keys in the current language.
  std::string signpost0;
  std::string signpost1;
  // Carries out the Clear, Create, Resource and Appear steps; may be empty.
  std::function<void(const StampStep&)> place;
};

struct SpawnedLand {
  int templateNumber = 0;
  // Top-left corners of the water cells that get a water-edge sprite, each judged by its own biome.
  std::vector<Vec2> waterEdges;
  // Water cells left in the room, for the waterproof feat.
  int waterCells = 0;
};

// (x, y) is the centre of the land. Callers pass lands not owned yet.
SpawnedLand SpawnLand(LandSpawner& spawner, double x, double y, Biome biome, RandomSource& rng);

// Lays a ready-made island on land (column, row) of a zone other than the main one: a full square of
// 13 by 13 cells (reaching into the first column and row of the next lands), its border left ragged
// for a generated island, then shore-tiled. Tiles already there are never removed.
void ZoneUnlockIsland(Terrain& terrain, int column, int row, IslandKind kind, RandomSource& rng);
