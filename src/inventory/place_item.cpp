#include "inventory/place_item.h"

#include <algorithm>
#include <cmath>

#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/structure.h"
#include "content/use_script.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "crafting/placement_ghost.h"
#include "crafting/structures/objFence.h"
#include "enemies/objSpikes.h"
#include "engine/audio/audio.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/world.h"
#include "inventory/tools.h"
#include "net/session/roles.h"
#include "net/session/session_globals.h"
#include "objects/creatures/parEntity.h"
#include "objects/placed/parStructure.h"
#include "objects/solid_grid.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/selection.h"
#include "ui/draw_message.h"
#include "world/floors.h"
#include "world/game_world.h"
#include "world/landfill.h"
#include "world/world_control.h"

namespace {

constexpr double kCell = 16;
constexpr double kPlacingEnergy = 0.35;
constexpr double kAttackLock = 15;
constexpr int kPlacingRumbleFrames = 12;
constexpr double kFlashFrames = 5;
constexpr int kAtomicAgeFeat = 101;
constexpr int kReactorRowFeat = 102;
constexpr int kReactorRowBuildings = 100;

struct NuclearStep {
  Structure from;
  Structure to;
};
constexpr NuclearStep kNuclearUpgrades[] = {
    {Structure::Furnace, Structure::NuclearFurnace},
    {Structure::Forge, Structure::NuclearForge},
    {Structure::SewingStation, Structure::NuclearSewingStation},
    {Structure::MiningRod, Structure::NuclearMiningRod},
    {Structure::OffshoreDrill, Structure::NuclearOffshoreDrill},
    {Structure::FlowerPress, Structure::NuclearFlowerPress},
    {Structure::Factory, Structure::NuclearFactory},
    {Structure::PowerPlant, Structure::NuclearPowerPlant},
    {Structure::Ballista, Structure::NuclearBallista},
    {Structure::CarpentryStation, Structure::NuclearCarpentryStation},
    {Structure::MasonryTable, Structure::NuclearMasonryTable},
};

// The energy, the pause before the next action, the sound and the jolt of every placement.
void PlacementEffects(objPlayer& player) {
  player.EnergyDmg(kPlacingEnergy);
  player.atkCd = kAttackLock;
  SoundPlay(sndPlantSeed, {.pitch = CosmeticRange(0.9, 1.1)});
  if (WorldControl* control = TheWorldControl()) control->shake = IRandom(2) == 0 ? -1 : 1;
  PadRumble(1, 1, kPlacingRumbleFrames);
}

// The top-left cell of the footprint: under the mouse, or at the aim point.
Vec2 AimedCell(const objPlayer& player) {
  const Vec2 aim = GameOptions().inputMethod == InputMethod::KeyboardMouse
                       ? PointerInRoom()
                       : Vec2{player.hitScanX, player.hitScanY};
  return {std::floor(aim.x / kCell), std::floor(aim.y / kCell)};
}

// A floor's cell: under the mouse, or beside the player on the side it faces.
Vec2 TargetCell(const objPlayer& player) {
  if (GameOptions().inputMethod == InputMethod::KeyboardMouse) return AimedCell(player);
  return {std::floor((player.x + player.facing * kCell) / kCell), std::floor(player.y / kCell)};
}

// A cell of the footprint is taken by an instance standing inside the room; one left outside it by a
// spawn gone wrong does not block.
bool CellTaken(int column, int row) {
  const int occupant = WorldSolidGrid().Get(column, row);
  if (occupant == kFreeCell) return false;
  const Instance* found = TheWorld().Find(occupant);
  if (!found) return false;
  const double size = kSolidGridCells * kSolidCellSize;
  return found->x > 0 && found->x < size && found->y > 0 && found->y < size;
}

// A bridge or a dig spot under the player's box moved to the point.
bool TouchesUnderBox(const objPlayer& player, double px, double py, std::string_view kindName) {
  const KindId kind = FindKind(kindName);
  if (!kind) return false;
  const Box box = player.BoundingBox();
  const double dx = px - player.x;
  const double dy = py - player.y;
  return CollisionRectangle(box.left + dx, box.top + dy, box.right + dx, box.bottom + dy, kind, false,
                            nullptr) != nullptr;
}

// A floor goes on dry land that has no floor yet, no bridge and no dig spot.
bool LayFloor(objPlayer& player, int kind) {
  const Vec2 cell = TargetCell(player);
  const double px = cell.x * kCell + kCell / 2;
  const double py = cell.y * kCell + kCell / 2;
  if (TheGameWorld().terrain.WaterCollision(px, py) || CheckTilemap(px, py)) return false;
  if (TouchesUnderBox(player, px, py, "objBridge") || TouchesUnderBox(player, px, py, "objDigSpot"))
    return false;
  CreateTile(px, py, kind);
  PlacementEffects(player);
  return true;
}

}  // namespace

bool UsePlaceableItem(int item) {
  PlaySwing(0.8, 1.0);
  objPlayer* player = LocalPlayer();
  const ContentRegistry* content = GameContent();
  const ItemRecord* record = content ? ItemGet(*content, item) : nullptr;
  if (!player || !record) return false;
  const int selection = GetSelectionData(1);
  const bool onRailroad = selection == objPlayer::kSelFloor && GetSelectionData(0) == -10;
  if (item == ToId(Item::Locomotive)
          ? !onRailroad
          : selection != objPlayer::kSelFreeCell && selection != objPlayer::kSelFloor) {
    return false;
  }
  if (record->tilemap) return LayFloor(*player, *record->tilemap);
  if (!record->structure) return false;
  if (!GuestMayBuild()) return false;
  const int structure = *record->structure;
  const StructureRecord* placed = StructureGet(*content, structure);
  const KindId kind = placed ? FindKind(placed->object) : KindId{};
  if (!kind) return false;
  const int size = std::max(1, placed->size);
  const Vec2 cell = AimedCell(*player);
  const double px = cell.x * kCell + kCell / 2 * size;
  const double py = cell.y * kCell + kCell / 2 * size;

  if (TheGameWorld().terrain.WaterCollision(px, py)) return false;
  if (TouchesUnderBox(*player, px, py, "objBridge")) return false;
  for (int i = 0; i < size; ++i)
    for (int j = 0; j < size; ++j)
      if (CellTaken(static_cast<int>(cell.x) + i, static_cast<int>(cell.y) + j)) return false;

  Instance* made = TheWorld().Create(kind, px, py);
  auto* built = dynamic_cast<parStructure*>(made);
  if (built) built->structure = structure;
  // Nothing may be built on top of a creature; the structure goes again before anyone sees it. A fence
  // first lets go of its neighbours.
  if (EntityPlace(*made, px, py, FindKind("parEntity"), {FindKind("parFamiliar")})) {
    if (auto* fence = dynamic_cast<objFence*>(made)) {
      fence->type = static_cast<int>(placed->type);
      fence->isDestroyed = true;
      fence->UpdateConnections();
    }
    DestroyInstance(*made, false);
    return false;
  }
  if (built) {
    built->type = static_cast<int>(placed->type);
    built->selectionSize = size;
    if (KindName(kind) == "objGate") built->facedir = player->x > px ? 1 : -1;
    // A sign the player puts down is its own, to be written once.
    if (KindName(kind) == "objSignpost") FindField(*built, "placed").SetBool(true);
  }
  // A spike trap from the bag is the player's: it rises for enemies too, stays off the graveyard and
  // comes back as its item.
  if (auto* spikes = dynamic_cast<objSpikes*>(made)) spikes->OnUserEvent(objSpikes::kBecomePlaced);
  AnnounceGuestBuilding(*made);
  PlacementEffects(*player);
  return true;
}

bool UseLandfill(int) {
  objPlayer* player = LocalPlayer();
  if (!player) return false;
  if (!isNotConnect() && isClient() && !TheSession().ClientCanBuyIsland) {
    DrawMessage(Localize("client_can_not_build_island"));
    return false;
  }
  const Vec2 cell = AimedCell(*player);
  const double px = cell.x * kCell + kCell / 2;
  const double py = cell.y * kCell + kCell / 2;
  if (!TheGameWorld().terrain.WaterCollision(px, py)) return false;
  PlaySwing(0.8, 1.0);
  if (!GetSelectionWater()) return false;
  PlaceLandfill(*player, px, py);
  return true;
}

bool UseNuclearMachinery(int) {
  PlaySwing(0.8, 1.0);
  objPlayer* player = LocalPlayer();
  auto* target = dynamic_cast<parStructure*>(TheWorld().Find(GetSelectionData(0)));
  const ContentRegistry* content = GameContent();
  if (!player || !target || !target->Exists() || target->isNuclear || !content) return false;
  const NuclearStep* step = nullptr;
  for (const NuclearStep& candidate : kNuclearUpgrades)
    if (ToId(candidate.from) == target->structure) step = &candidate;
  if (!step) return false;
  target->structure = ToId(step->to);
  if (const StructureRecord* record = StructureGet(*content, target->structure)) {
    if (const SpriteId sprite = FindSprite(record->sprite)) target->SetSprite(sprite);
  }
  target->isNuclear = true;
  target->xscale = target->xscale * 1.2;
  target->yscale = target->yscale * 0.8;
  target->imageIndex = 0;
  target->flash = kFlashFrames;
  player->EnergyDmg(kPlacingEnergy);
  SoundPlay(sndNuclearUpgrade, {.pitch = CosmeticRange(0.9, 1.1)});
  FeatSet(kAtomicAgeFeat, 100);
  if (Feats().progress[kReactorRowFeat] != 100) {
    // Every nuclear building counts, culled ones too: a hundred make the row.
    int nuclear = 0;
    TheWorld().ForEachInstance([&](Instance& instance) {
      const auto* structure = dynamic_cast<const parStructure*>(&instance);
      if (structure && structure->Exists() && structure->isNuclear) ++nuclear;
    });
    FeatSet(kReactorRowFeat, std::min(nuclear, kReactorRowBuildings) * 100.0 / kReactorRowBuildings);
  }
  return true;
}

void RegisterPlacingUses() {
  SetUseScriptFunction(UseScript::PlaceableItem, UsePlaceableItem);
  SetUseScriptFunction(UseScript::NuclearMachinery, UseNuclearMachinery);
  SetUseScriptFunction(UseScript::Landfill, UseLandfill);
}
