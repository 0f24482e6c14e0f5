/*
 * Moves the game from one void level to the next and finds places for things inside a level.
 * gameModifier in the shared game state holds the level number: VoidLoad raises it before the
 * travel, and VoidZoneFollow sets it to the number it is given. Both zone functions create a
 * VoidControl and set flags that tell it whether to start the level or to follow one. VoidSpawn
 * floods the path grid from a target point and tests random spots around the camera against the
 * result.
 */
#include "resources/void/void_mode.h"

#include <algorithm>
#include <cmath>

#include "assets/art/terrain.h"
#include "core/game_state.h"
#include "core/grid.h"
#include "engine/runtime/camera.h"
#include "engine/runtime/paths/path_grid.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "objects/game_object.h"
#include "objects/path_rebuild.h"
#include "objects/placed/parObject.h"
#include "player/feats.h"
#include "resources/void/VoidControl.h"
#include "world/game_world.h"
#include "world/zone_travel.h"

namespace {

constexpr int kSpawnTries = 60;
constexpr double kKeepInside = 48;

struct DepthFeat {
  int level;
  int feat;
};
constexpr DepthFeat kDepthFeats[] = {{5, 84}, {10, 85}, {20, 86}, {30, 87}};

// Rounds to the nearest multiple of 16, halves going away from zero: 39 gives 32 and 40 gives 48.
double Snap(std::int64_t value) { return std::round(static_cast<double>(value) / 16) * 16; }

// The cells that can be walked to from (x, y): ground that no solid blocks, joined side to side or
// corner to corner. The void between the islands joins nothing.
Grid<bool> ReachableFrom(double x, double y, PathGrid& grid, const Terrain& terrain) {
  Grid<bool> reached(grid.Columns(), grid.Rows(), false);
  // Open means not yet reached as well as free to walk, so each cell enters the frontier once and
  // the flood ends. The Contains test comes first to keep the others off cells outside the grid.
  const auto open = [&](int column, int row) {
    return reached.Contains(column, row) && !reached.Get(column, row) && !grid.Blocked(column, row) &&
           !terrain.WaterCollision(column * kPathCellSize + 8, row * kPathCellSize + 8);
  };
  std::vector<std::pair<int, int>> frontier;
  const int startColumn = static_cast<int>(std::floor(x / kPathCellSize));
  const int startRow = static_cast<int>(std::floor(y / kPathCellSize));
  // The start cell counts as reached without a test, so the flood still spreads from a target
  // standing on a blocked cell.
  reached.Set(startColumn, startRow, true);
  frontier.emplace_back(startColumn, startRow);
  while (!frontier.empty()) {
    const auto [column, row] = frontier.back();
    frontier.pop_back();
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        // A corner is cut only where both sides beside it are open too.
        if (dx != 0 && dy != 0 && (!open(column + dx, row) && !reached.Get(column + dx, row))) continue;
        // open is false for a cell already reached, so the second test is needed to let a corner
        // pass beside one.
        if (dx != 0 && dy != 0 && (!open(column, row + dy) && !reached.Get(column, row + dy))) continue;
        if (!open(column + dx, row + dy)) continue;
        reached.Set(column + dx, row + dy, true);
        frontier.emplace_back(column + dx, row + dy);
      }
    }
  }
  return reached;
}

void CompleteDepthFeats(int level) {
  for (const DepthFeat& depth : kDepthFeats) {
    // All thresholds up to the level are met at once: level 12 sets feats 84 and 85.
    if (level >= depth.level) FeatSet(depth.feat, 100);
  }
}

}  // namespace

void VoidLoad() {
  GameState& game = TheGame();
  // Kept before the reset below, so a refused travel restores the number from before the call,
  // even outside the void.
  const int level = game.gameModifier;
  // From another zone the count drops to 0 and the next line makes it 1; inside the void, level 4
  // simply becomes 5.
  if (!IsVoidZone()) game.gameModifier = 0;
  game.gameModifier += 1;
  CompleteDepthFeats(game.gameModifier);
  // A way down that could not be saved is not taken, and the level stays the one being played.
  if (!ZoneGoTo(Zone::Void)) game.gameModifier = level;
}

void VoidZoneStart() {
  if (Ref<VoidControl> control = Create<VoidControl>(0, 0)) control->init = true;
}

void VoidZoneFollow(int level, double timerCurrent, double timerMax, bool levelIsComplete) {
  TheGame().gameModifier = level;
  CompleteDepthFeats(level);
  if (Ref<VoidControl> control = Create<VoidControl>(0, 0)) {
    control->follower = true;
    control->generated = true;
    control->timerMax = timerMax;
    control->timerCurrent = timerCurrent;
    control->levelIsComplete = levelIsComplete;
  }
}

BiomeTilesets VoidTilesets() { return {tsVoid, tsVoidCliff, tsVoidDetail}; }

Instance* VoidSpawn(double x, double y, KindId kind, double minDistance) {
  if (!IsVoidZone() || !kind) return nullptr;
  // The rebuild has to come before the flood, which reads blocked cells from the path grid.
  PathRebuildWorld();
  World& world = TheWorld();
  const Camera& camera = world.GetCamera();
  // The instance is made before a spot is known and moved later; if creation fails, no search is
  // run.
  Instance* made = world.Create(kind, camera.x, camera.y, -(camera.y + 8));
  if (!made) return nullptr;
  const double width = world.RoomWidth(), height = world.RoomHeight();
  const Terrain& terrain = TheGameWorld().terrain;
  PathGrid& grid = WorldPathGrid();
  const Grid<bool> reachable = ReachableFrom(x, y, grid, terrain);
  bool found = false;
  for (int i = 0; i < kSpawnTries && !found; ++i) {
    // The draw covers the view plus 32 pixels on each side, so a spot can lie just out of sight.
    const double px = std::clamp(Snap(IRandomRange(static_cast<std::int64_t>(camera.x - 32),
                                                   static_cast<std::int64_t>(camera.x + camera.width + 32))),
                                 32.0, width - 32);
    const double py = std::clamp(Snap(IRandomRange(static_cast<std::int64_t>(camera.y - 32),
                                                   static_cast<std::int64_t>(camera.y + camera.height + 32))),
                                 32.0, height - 32);
    // A spot exactly minDistance away is refused too.
    if (std::hypot(px - x, py - y) <= minDistance) continue;
    // The way there is over ground: the void between the islands is no way at all.
    if (!reachable.Get(static_cast<int>(px) / kPathCellSize, static_cast<int>(py) / kPathCellSize)) continue;
    made->x = px;
    made->y = py;
    found = true;
  }
  if (!found) {
    made->x = x;
    made->y = y;
    if (auto* object = dynamic_cast<parObject*>(made)) object->movementCollide = false;
  }
  // The inner max keeps the upper bound from falling below the lower one in a room under 96
  // pixels, which std::clamp does not allow.
  made->x = std::clamp(made->x.Get(), kKeepInside, std::max(kKeepInside, width - kKeepInside));
  made->y = std::clamp(made->y.Get(), kKeepInside, std::max(kKeepInside, height - kKeepInside));
  // Set last, so the start position is the final spot and not the camera corner used at creation.
  made->xstart = made->x;
  made->ystart = made->y;
  return made;
}

bool VoidLevelPending() {
  const VoidControl* control = TheVoidControl();
  return control && control->init;
}
