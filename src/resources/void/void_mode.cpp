#include "resources/void/void_mode.h"

#include <algorithm>
#include <cmath>

#include "assets/art/terrain.h"
#include "core/game_state.h"
#include "engine/runtime/camera.h"
#include "engine/runtime/paths/path.h"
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

double Snap(std::int64_t value) { return std::round(static_cast<double>(value) / 16) * 16; }

}  // namespace

void VoidLoad() {
  GameState& game = TheGame();
  if (!IsVoidZone()) game.gameModifier = 0;
  game.gameModifier += 1;
  for (const DepthFeat& depth : kDepthFeats) {
    if (game.gameModifier >= depth.level) FeatSet(depth.feat, 100);
  }
  ZoneGoTo(Zone::Void);
}

void VoidZoneStart() {
  if (Ref<VoidControl> control = Create<VoidControl>(0, 0)) control->init = true;
}

BiomeTilesets VoidTilesets() { return {tsVoid, tsVoidCliff, tsVoidDetail}; }

Instance* VoidSpawn(double x, double y, KindId kind, double minDistance) {
  if (!IsVoidZone() || !kind) return nullptr;
  PathRebuildWorld();
  World& world = TheWorld();
  const Camera& camera = world.GetCamera();
  Instance* made = world.Create(kind, camera.x, camera.y, -(camera.y + 8));
  if (!made) return nullptr;
  const double width = world.RoomWidth(), height = world.RoomHeight();
  const Terrain& terrain = TheGameWorld().terrain;
  PathGrid& grid = WorldPathGrid();
  bool found = false;
  for (int i = 0; i < kSpawnTries && !found; ++i) {
    const double px = std::clamp(Snap(IRandomRange(static_cast<std::int64_t>(camera.x - 32),
                                                   static_cast<std::int64_t>(camera.x + camera.width + 32))),
                                 32.0, width - 32);
    const double py = std::clamp(Snap(IRandomRange(static_cast<std::int64_t>(camera.y - 32),
                                                   static_cast<std::int64_t>(camera.y + camera.height + 32))),
                                 32.0, height - 32);
    if (std::hypot(px - x, py - y) <= minDistance) continue;
    // The way there is over ground: the void between the islands is no way at all.
    if (terrain.WaterCollision(px, py)) continue;
    Path path;
    if (!grid.FindPath(px, py, x, y, true, path)) continue;
    made->x = px;
    made->y = py;
    found = true;
  }
  if (!found) {
    made->x = x;
    made->y = y;
    if (auto* object = dynamic_cast<parObject*>(made)) object->movementCollide = false;
  }
  made->x = std::clamp(made->x.Get(), kKeepInside, std::max(kKeepInside, width - kKeepInside));
  made->y = std::clamp(made->y.Get(), kKeepInside, std::max(kKeepInside, height - kKeepInside));
  made->xstart = made->x;
  made->ystart = made->y;
  return made;
}
