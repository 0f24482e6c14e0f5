#include "player/selection.h"

#include <cmath>

#include "content/content_registry.h"
#include "content/item_ids.h"
#include "core/game_options.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/world.h"
#include "objects/creatures/parAlly.h"
#include "objects/creatures/parEntity.h"
#include "objects/creatures/parFamiliar.h"
#include "objects/placed/parHerb.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parSpecialObject.h"
#include "objects/placed/parStructure.h"
#include "player/objPlayer.h"
#include "quests/dungeons/dungeon_doors.h"
#include "quests/dungeons/dungeon_rooms.h"
#include "world/dirt.h"
#include "world/terrain.h"

namespace {

constexpr double kReach = 28;
constexpr double kReachCreature = 36;
constexpr double kSelCell = 16;

int WornShovel(const objPlayer& player) {
  const int category = ToId(Gear::Shovel);
  return category < static_cast<int>(player.gearCurrent.size()) ? player.gearCurrent[category] : -4;
}

bool HoldsWorn(const objPlayer& player, Gear gear) {
  const int category = ToId(gear);
  const int held = player.HeldItem();
  return held != -4 && category < static_cast<int>(player.gearCurrent.size()) &&
         player.gearCurrent[category] == held;
}

const ItemRecord* HeldRecord(const objPlayer& player) {
  const ContentRegistry* registry = ThePlayerWorld().registry;
  return registry ? ItemGet(*registry, player.HeldItem()) : nullptr;
}

bool HoldsPlaceable(const objPlayer& player) {
  const ItemRecord* record = HeldRecord(player);
  return record && (record->subType == ItemSubType::Structure || record->subType == ItemSubType::Tile);
}

bool HoldsSeed(const objPlayer& player) {
  const ItemRecord* record = HeldRecord(player);
  return record && record->subType == ItemSubType::Seed;
}

bool BoxesMeet(const Box& a, const Box& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// A creature or bridge under the probe that the tool may not take: a capturable critter, unless the
// empty bottle is held to catch it; a bridge the pad player stands on, or one under a building at the
// probe point, which the building's own selection answers for.
bool Refused(const objPlayer& player, const Instance& found, Vec2 probe, bool mouse) {
  if (found.Kind() == FindKind("objBridge")) {
    if (!mouse && BoxesMeet(player.BoundingBox(), found.BoundingBox())) return true;
    return InstancePosition(probe.x, probe.y, KindOf<parStructure>()) ||
           InstancePosition(probe.x, probe.y, KindOf<parSpecialObject>());
  }
  const auto* creature = dynamic_cast<const parEntity*>(&found);
  if (!creature) return false;
  // The fairy can also be used where it floats, so it is always there to aim at.
  if (creature->isBug && player.HeldItem() != ToId(Item::Bottle) && found.KindName() != "objFairy")
    return true;
  return false;
}

// A dungeon key under the probe that lies free, not trailing anyone.
Instance* LyingKeyAt(Vec2 probe, double half) {
  Instance* found = nullptr;
  TheWorld().ForEach<objBossKey>([&](objBossKey& candidate) {
    if (found || !candidate.Exists() || candidate.following) return;
    const Box box = candidate.BoundingBox();
    if (box.right < probe.x - half || box.left > probe.x + half || box.bottom < probe.y - half ||
        box.top > probe.y + half)
      return;
    found = &candidate;
  });
  return found;
}

Vec2 CellCentre(Vec2 point) {
  return {std::floor(point.x / kSelCell) * kSelCell + kSelCell / 2,
          std::floor(point.y / kSelCell) * kSelCell + kSelCell / 2};
}

// A built floor under the probe: the railroad takes the pickaxe, the shovel and the locomotive; any
// other floor the pickaxe, the obliterator, the shovel and whatever places.
bool SelectFloor(objPlayer& player, Vec2 cell) {
  const PlayerWorld& world = ThePlayerWorld();
  if (!world.inGameRoom || !world.floorAt) return false;
  const Vec2 centre = CellCentre(cell);
  const int floor = world.floorAt(centre.x, centre.y);
  const bool pickOrShovel = HoldsWorn(player, Gear::Pickaxe) || HoldsWorn(player, Gear::Shovel);
  if (floor == 1) {
    if (!pickOrShovel && player.HeldItem() != ToId(Item::Locomotive)) return false;
    player.selectionData = {-10, objPlayer::kSelFloor};
    return true;
  }
  if (floor == 0) return false;
  if (!pickOrShovel && !HoldsWorn(player, Gear::Obliterator) && !HoldsPlaceable(player)) return false;
  player.selectionData = {-4, objPlayer::kSelFloor};
  return true;
}

Vec2 BoxCentre(const Instance& instance) {
  const Box box = instance.BoundingBox();
  return {(box.left + box.right + 1) / 2.0, (box.top + box.bottom + 1) / 2.0};
}

}  // namespace

Instance* SelectionGet(const Instance& self, Vec2 point, std::initializer_list<KindId> kinds,
                       const std::vector<KindId>& excluded, double half) {
  for (KindId kind : kinds) {
    if (Instance* found = EntityRectangle(self, point.x - half, point.y - half, point.x + half,
                                          point.y + half, kind, excluded)) {
      if (found->Exists()) return found;
    }
  }
  return nullptr;
}

namespace {

// The rune hint lies flat on the ground: what stands on it, such as the chest that its ring pays
// at the same spot, is what the player points at.
Instance* ObjectUnder(const objPlayer& player, Vec2 probe, const std::vector<KindId>& familiars,
                      double half) {
  Instance* object =
      SelectionGet(player, probe, {KindOf<parObject>(), FindKind("objDoorBackToGame")}, familiars, half);
  const KindId hint = FindKind("objRunicHint");
  if (!object || !hint || object->Kind() != hint) return object;
  std::vector<KindId> below = familiars;
  below.push_back(hint);
  Instance* standing = SelectionGet(player, probe, {KindOf<parObject>()}, below, half);
  return standing ? standing : object;
}

}  // namespace

int GetSelectionData(int index) {
  const objPlayer* player = LocalPlayer();
  if (!player || index < 0 || index > 1) return -4;
  return player->selectionData[index];
}

bool GetSelectionWater() { return GetSelectionData(1) == objPlayer::kSelWater; }
double GetSelectionDistance(const objPlayer& player) {
  const int shovel = WornShovel(player);
  if (shovel != -4 && player.HeldItem() == shovel) {
    if (shovel == ToId(Item::WaterShovel)) return 80;
    if (shovel == ToId(Item::NomadShovel)) return 100;
    if (shovel == ToId(Item::RoyalShovel)) return 120;
    if (shovel == ToId(Item::RoboticShovel)) return 140;
    return 40;
  }
  if (HoldsSeed(player)) return 40;
  return player.selectionData[1] == objPlayer::kSelCreature ? kReachCreature : kReach;
}

void SelectTarget(objPlayer& player) {
  player.selectionData = {-4, objPlayer::kSelNothing};
  if (!player.canMove) return;

  const double reach = GetSelectionDistance(player);
  const bool mouse = GameOptions().inputMethod == InputMethod::KeyboardMouse;
  const bool shovelHeld = HoldsWorn(player, Gear::Shovel);
  const double half = mouse ? 5 : 6;
  const int probes = mouse ? 1 : (shovelHeld ? 1 : static_cast<int>(reach));
  const double aim = PointDirection(player.x, player.y, player.hitScanX, player.hitScanY);
  // Pets and the partner's figure stand about the player but are never what it aims at: a chest or a
  // rock under them is.
  std::vector<KindId> familiars{KindOf<parFamiliar>()};
  if (const KindId partner = FindKind("objClientPlayer")) familiars.push_back(partner);

  Vec2 last{};
  for (int i = 0; i < probes; ++i) {
    const Vec2 probe =
        mouse ? PointerInRoom() : Vec2{player.x + LengthDirX(i + 1, aim), player.y + LengthDirY(i + 1, aim)};
    last = probe;
    // A key lying in a dungeon comes before anything else the probe meets, a creature beside it too.
    if (Instance* key = LyingKeyAt(probe, half)) {
      player.selectionData = {key->Id(), objPlayer::kSelCreature};
      break;
    }
    // A bridge is struck like a creature, so the pickaxe that wears it down reaches it as one.
    Instance* creature =
        SelectionGet(player, probe, {KindOf<parEntity>(), FindKind("objBridge")}, familiars, half);
    if (creature && !Refused(player, *creature, probe, mouse)) {
      player.selectionData = {creature->Id(), objPlayer::kSelCreature};
      break;
    }
    // A dungeon's exit door is no world object, but the player aims at it as at one.
    if (Instance* object = ObjectUnder(player, probe, familiars, half)) {
      player.selectionData = {object->Id(), objPlayer::kSelObject};
      break;
    }
    if (Instance* structure = SelectionGet(player, probe, {KindOf<parStructure>()}, familiars, half)) {
      player.selectionData = {structure->Id(), objPlayer::kSelStructure};
      break;
    }
    if (Instance* herb = SelectionGet(player, probe, {KindOf<parHerb>()}, familiars, half)) {
      player.selectionData = {herb->Id(), objPlayer::kSelHerb};
      break;
    }
    if (mouse && SelectFloor(player, probe)) break;
  }
  // With a pad or a finger the floor is the cell beside the player, the first probe's; it is taken only
  // when nothing stands along the aim, so that a rock or a machine on a laid floor is struck, not lifted.
  if (!mouse && probes > 0 && player.selectionData[1] == objPlayer::kSelNothing) {
    const Vec2 first{player.x + LengthDirX(1, aim), player.y + LengthDirY(1, aim)};
    if (SelectFloor(player, {player.x + player.facing * kSelCell, double(player.y)})) last = first;
  }

  if (player.selectionData[1] == objPlayer::kSelNothing) {
    // A ground cell for digging, wiping or placing: under the pointer, or beside the player on the
    // side it faces.
    const Vec2 cell = mouse ? PointerInRoom() : Vec2{player.x + player.facing * kSelCell, double(player.y)};
    const Vec2 corner{std::floor(cell.x / kSelCell) * kSelCell, std::floor(cell.y / kSelCell) * kSelCell};
    last = corner;
    const bool cellTool = shovelHeld || HoldsWorn(player, Gear::Obliterator) ||
                          (HoldsPlaceable(player) && player.HeldItem() != ToId(Item::Landfill));
    if (cellTool) {
      const bool occupied = CollisionRectangle(corner.x, corner.y, corner.x + kSelCell - 1,
                                               corner.y + kSelCell - 1, KindOf<parAlly>(), false, nullptr);
      if ((!mouse && shovelHeld) || !occupied) player.selectionData = {-4, objPlayer::kSelFreeCell};
    }
    // Bottled water is poured on tilled soil.
    if (player.HeldItem() == ToId(Item::BottledWater) && DirtAt(corner.x, corner.y) != kNoDirt) {
      if (Instance* soil = CheckDirt(corner.x + kSelCell / 2, corner.y + kSelCell / 2))
        player.selectionData = {soil->Id(), objPlayer::kSelSoil};
    }
    const Terrain* terrain = ThePlayerWorld().terrain;
    if (terrain && terrain->WaterCollision(corner.x, corner.y))
      player.selectionData = {-4, objPlayer::kSelWater};
  }

  const Vec2 centre = BoxCentre(player);
  if (PointDistance(centre.x, centre.y, last.x, last.y) > reach)
    player.selectionData = {-4, objPlayer::kSelNothing};
}
