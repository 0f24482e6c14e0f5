#pragma once

#include <array>
#include <functional>
#include <optional>
#include <variant>

#include "core/grid.h"
#include "resources/spawn_rules.h"

class Instance;

// Placing what grows back. A placement looks for a free cell on the owned lands (or in a box, or at one
// cell), draws the kind there when the caller names none, refuses points too close to buildings or the
// player, on tilled soil, on water or floors, or on anything already standing, and creates the kind.
// It works on an occupancy snapshot taken once for a whole wave and updated by each placement, so the
// things of one wave never overlap.

// A cell of the snapshot: free, the id of what covers it, or blocked by water or a floor tile.
inline constexpr int kSnapshotFree = 0;
inline constexpr int kSnapshotBlocked = -1;

struct OccupancySnapshot {
  Grid<int> cells;
};

// What a placement reads of the room it places in.
struct SpawnGround {
  const LandGrid* lands = nullptr;
  // A zone of one open area instead of the grid of lands, and its size in pixels.
  bool singleZone = false;
  double zoneWidth = 0;
  double zoneHeight = 0;
  double roomWidth = kRoomSize;
  double roomHeight = kRoomSize;
  std::function<bool(double x, double y)> water;
  // A floor tile on any floor layer: roads, floors, rails.
  std::function<bool(double x, double y)> floor;
  // Tilled soil.
  std::function<bool(double x, double y)> dirt;
  // The rules' facts other than the biome, which each attempt sets from its own point.
  SpawnFacts facts;
};

// The ground of the running game: the world loop hands its terrain's tests in through the source.
// Without a source only the lands and the rules' facts are known, and no ground blocks.
void SetSpawnGroundSource(std::function<SpawnGround()> source);
SpawnGround CurrentSpawnGround();

// The solid grid, every creature's cells, and water and (with `tilemaps`) floors blocked.
OccupancySnapshot ResourceSnapshot(const SpawnGround& ground, bool tilemaps = true);

// Anywhere on the owned lands (the zone, for a single zone); a box [x1, y1, x2, y2]; one cell by its
// top-left corner.
struct SpawnBox {
  double x1, y1, x2, y2;
};
struct SpawnCell {
  double x, y;
};
using SpawnArea = std::variant<std::monostate, SpawnBox, SpawnCell>;

// One placement; the new instance, or nullptr when no point within the attempts would do. Without a
// kind, each attempt draws one at its own point.
Instance* ResourceSpawn(OccupancySnapshot& snapshot, SpawnGround& ground, std::optional<int> spawn,
                        const SpawnArea& area = {}, bool avoids = true);
// One placement on a snapshot of its own; true when something was made.
bool ResourceSpawnSingle(SpawnGround& ground, std::optional<int> spawn, const SpawnArea& area = {},
                         bool avoids = false, bool tilemaps = true);

// The snapshot a mod takes for a wave of its placements: the game holds the latest one under a handle
// number, which the mod passes back with each placement. A handle that is not the latest (or no handle)
// finds nothing.
int HoldModSnapshot(const SpawnGround& ground, bool tilemaps);
OccupancySnapshot* HeldModSnapshot(double handle);

// The random resource of a cell of a land being stamped: a kind drawn for the land's biome (the
// override that the stamp holds), created at the point with no search. Nothing when the drawn kind has
// no object yet.
Instance* SpawnStampResource(const LandGrid& lands, double x, double y);
