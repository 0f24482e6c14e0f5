#include "world/landfill.h"

#include <cmath>

#include "assets/art/items.h"
#include "assets/sound/effects.h"
#include "engine/audio/audio.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "inventory/drop_item.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "net/session/session_globals.h"
#include "objects/player_find.h"
#include "player/objPlayer.h"
#include "ui/effects/objDissolveKill.h"
#include "world/floors.h"
#include "world/game_world.h"
#include "world/open_water.h"
#include "world/world_control.h"

namespace {

constexpr double kEnergy = 0.35;
constexpr double kAttackLock = 15;
constexpr int kVibrationFrames = 12;

// What every landfill action costs and how it feels.
void ActionFeedback(objPlayer& player, SoundId sound) {
  player.EnergyDmg(kEnergy);
  player.atkCd = kAttackLock;
  SoundPlay(sound, {.pitch = CosmeticRange(0.9, 1.1)});
  WorldControl* control = TheWorldControl();
  if (control) control->shake = IRandom(2) == 0 ? -1 : 1;
  PadRumble(1, 1, kVibrationFrames);
}

bool InGameRoom() { return TheGameWorld().terrain.inGameRoom; }

// The void zone of a single-island game is all the land that game has; removing it there gives none
// back. Everywhere else the landfill returns.
bool GivesLandfillBack() { return !(IsSingleIsland() && !TheGameWorld().terrain.mainZone); }

// Anything that grows on or is buried in the cell goes with it, dropping what it drops.
void ClearWhatLiesOn(double x, double y) {
  for (const char* name : {"objDigSpot", "parHerb", "objDirt"}) {
    const KindId kind = FindKind(name);
    if (!kind) continue;
    if (Instance* found = CollisionPoint(x, y, kind, false, nullptr)) DestroyInstance(*found);
  }
}

}  // namespace

void PlaceLandfillLocal(objPlayer& player, double x, double y) {
  ActionFeedback(player, sndPlantSeed);
  GameWorld& world = TheGameWorld();
  Terrain& terrain = world.terrain;
  terrain.AddTile(x, y, kFullTile, terrain.lands.GetBiome(x, y));
  world.waterEdges = terrain.RefreshTiles();
  FeatWaterproof();
}

void PlaceLandfill(objPlayer& player, double x, double y) {
  PlaceLandfillLocal(player, x, y);
  syncPlaceLandfill(x, y);
}

void RemoveLandfill(objPlayer& player, double x, double y) {
  ActionFeedback(player, sndHerbDestroyed);
  Ref<objDissolveKill> ghost = Create<objDissolveKill>(x, y, player.depth - 1);
  ghost->SetSprite(sprItemLandfill);
  ghost->facing = 1;
  if (GivesLandfillBack()) DropItem(player, Item::Landfill, 1, {.forced = true, .at = Vec2{x, y}});
  ClearWhatLiesOn(x, y);
  GameWorld& world = TheGameWorld();
  Terrain& terrain = world.terrain;
  terrain.ClearLand(x, y);
  RemoveTile(player, x, y);
  world.waterEdges = terrain.RefreshTiles();
  // Removal judges each water edge by its own biome's cliffs, and only on the main island.
  if (InGameRoom() && terrain.mainZone) world.waterEdges = terrain.WaterEdgesByOwnBiome();
  FeatWaterproof();
}

bool ReceivePartnerLandfill(double x, double y) {
  if (isHost() && !TheSession().ClientCanBuyIsland) return false;
  if (!std::isfinite(x) || !std::isfinite(y) || x < 0 || y < 0 || x >= kRoomSize || y >= kRoomSize)
    return false;
  if (!InGameRoom()) return false;
  const double cx = std::floor(x / kCellSize) * kCellSize + kCellSize / 2.0;
  const double cy = std::floor(y / kCellSize) * kCellSize + kCellSize / 2.0;
  if (!TheGameWorld().terrain.WaterCollision(cx, cy)) return false;
  auto* player = dynamic_cast<objPlayer*>(PlayerFind(0));
  if (!player) return false;
  PlaceLandfillLocal(*player, cx, cy);
  return true;
}
