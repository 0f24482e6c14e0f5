/*
 * Finds a point for a new thing and creates it there, keeping a grid of taken cells in step.
 * ResourceSnapshot builds that grid; ResourceSpawn tries points against it and marks what it
 * makes, so one snapshot can serve many calls. AttemptPoint proposes each point, MakerOf turns a
 * kind's number into an object or mod enemy, and the probe box is judged before anything exists.
 * Instances woken or set aside on the way stay so until ResourceSpawn ends. SpawnStampResource
 * goes around the search and creates straight at its point.
 */
#include "resources/resource_spawn.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "content/content_registry.h"
#include "content/enemy.h"
#include "core/box_gap.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "mods/objModEnemy.h"
#include "objects/creatures/parEntity.h"
#include "objects/placed/parHerb.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "objects/solid_grid.h"
#include "world/current_lands.h"
#include "world/instance_registry.h"

namespace {

constexpr int kAttempts = 60;
// A one-cell area is tried twice, the count starting this far in.
constexpr int kCellAttemptsStart = 58;
constexpr double kKeepAway = 48;
// Buildings keep spawns away only from the third owned land on; the player does so at any count.
constexpr int kCrowdedLands = 2;

// Light-giving structures never keep a spawn away.
bool IsLightStructure(const Instance& structure) {
  const std::string_view name = structure.KindName();
  return name == "objMiningRod" || name == "objTorch" || name == "objBrazier";
}

// The collision box the kind would have at (x, y), from its sprite, without making it.
Box ProbeBox(KindId kind, double x, double y) {
  const SpriteId sprite = GetKind(kind).mask ? GetKind(kind).mask : GetKind(kind).sprite;
  if (!SpriteExists(sprite)) return {ToInt(x), ToInt(y), ToInt(x), ToInt(y)};
  const SpriteInfo& info = GetSprite(sprite);
  // The sprite's box is measured from the image's corner, so the origin is taken off first: x 24.7
  // with origin 8 and box left 2 gives 24 - 8 + 2 = 18.
  const int left = ToInt(std::floor(x)) - info.originX;
  const int top = ToInt(std::floor(y)) - info.originY;
  return {left + info.box.left, top + info.box.top, left + info.box.right, top + info.box.bottom};
}

struct CellSpan {
  int x1, y1, x2, y2;
};

// The cells under a box; a plant stands only on its bottom row.
CellSpan CellsUnder(const Box& box, bool plant) {
  // Both ends are inclusive: a box whose right edge is a multiple of the cell size also takes the
  // cell starting there.
  CellSpan span{box.left / kSolidCellSize, box.top / kSolidCellSize, box.right / kSolidCellSize,
                box.bottom / kSolidCellSize};
  if (plant) span.y1 = span.y2;
  return span;
}

bool CellsFree(const OccupancySnapshot& snapshot, const CellSpan& span) {
  // Cells outside the grid do not refuse, so a box hanging over the edge is judged by the part
  // inside.
  for (int cy = span.y1; cy <= span.y2; ++cy)
    for (int cx = span.x1; cx <= span.x2; ++cx)
      if (snapshot.cells.Contains(cx, cy) && snapshot.cells.Get(cx, cy) != kSnapshotFree) return false;
  return true;
}

void Mark(OccupancySnapshot& snapshot, const CellSpan& span, int id) {
  for (int cy = span.y1; cy <= span.y2; ++cy)
    for (int cx = span.x1; cx <= span.x2; ++cx) snapshot.cells.Set(cx, cy, id);
}

// The structure nearest to the point keeps a spawn away; a light-giving one is set aside for the rest
// of the placement and the next nearest asked instead.
bool TooClose(const Box& probe, Vec2 point, const SpawnGround& ground) {
  const KindId structures = KindOf<parStructure>();
  Instance* nearest = InstanceNearest(point.x, point.y, structures);
  while (nearest && IsLightStructure(*nearest)) {
    auto* light = dynamic_cast<GameObject*>(nearest);
    // Without this break the same light would come up as nearest again and the loop would not end.
    if (!light) break;
    TemporaryDeactivate(*light);
    nearest = InstanceNearest(point.x, point.y, structures);
  }
  if (nearest && IsLightStructure(*nearest)) nearest = nullptr;
  const int lands = ground.lands ? ground.lands->GetLandsOwned() : 0;
  if (nearest && lands > kCrowdedLands && BoxGap(probe, nearest->BoundingBox()) < kKeepAway) return true;
  const parEntity* player = PlayerFind(0);
  return player && BoxGap(probe, player->BoundingBox()) < kKeepAway;
}

Instance* LiveEnemy(double id) { return id >= 0 ? TheWorld().Find(static_cast<int>(id)) : nullptr; }

bool DigSpotAt(double x, double y) {
  const KindId dig = FindKind("objDigSpot");
  bool found = false;
  if (dig)
    TheWorld().ForEach(
        dig, [&](Instance& spot) { found = found || spot.BoundingBox().Contains(ToInt(x), ToInt(y)); });
  return found;
}

// The first land an Islands attempt stands on: drawn until an owned one comes up. Without any owned
// land the middle one serves, so a search always ends.
void DrawOwnedLand(const LandGrid* lands, int& column, int& row) {
  if (!lands || lands->GetLandsOwned() == 0) {
    column = kStartLandColumn;
    row = kStartLandRow;
    return;
  }
  // The caller keeps column and row between attempts, so once an owned land is found the remaining
  // attempts of that placement stay on it.
  while (!lands->HasIsland(column, row)) {
    column = int(IRandom(kLandsAcross - 1));
    row = int(IRandom(kLandsAcross - 1));
  }
}

Vec2 AttemptPoint(const SpawnGround& ground, const SpawnArea& area, int& column, int& row) {
  const auto clamp = [&](Vec2 p) {
    return Vec2{std::clamp(p.x, 0.0, ground.roomWidth), std::clamp(p.y, 0.0, ground.roomHeight)};
  };
  if (const auto* cell = std::get_if<SpawnCell>(&area)) return {cell->x + 8, cell->y + 8};
  const auto* box = std::get_if<SpawnBox>(&area);
  if (!ground.singleZone) {
    // The land is drawn even for a box, whose point does not use it, so random numbers may be
    // spent here either way.
    DrawOwnedLand(ground.lands, column, row);
    if (box)
      return {double(IRandomRange(ToInt(box->x1), ToInt(box->x2))),
              double(IRandomRange(ToInt(box->y1), ToInt(box->y2)))};
    return clamp({double(kLandSize * column + kCellSize * IRandom(kLandCells - 1) + 8),
                  double(kLandSize * row + kCellSize * IRandom(kLandCells - 1) + 8)});
  }
  Vec2 p;
  if (box) {
    p = {double(IRandomRange(ToInt(box->x1), ToInt(box->x2))),
         double(IRandomRange(ToInt(box->y1), ToInt(box->y2)))};
  } else {
    const double cx = ground.roomWidth / 2, cy = ground.roomHeight / 2;
    p = {double(IRandomRange(ToInt(cx - ground.zoneWidth / 2), ToInt(cx + ground.zoneWidth / 2))),
         double(IRandomRange(ToInt(cy - ground.zoneHeight / 2), ToInt(cy + ground.zoneHeight / 2)))};
  }
  // Single-zone points, those from a box included, move to 8 pixels past their cell's corner; on
  // the islands a box's point stays where it was drawn.
  p.x = p.x - std::fmod(p.x, kCellSize) + 8;
  p.y = p.y - std::fmod(p.y, kCellSize) + 8;
  return clamp(p);
}

// What a kind creates: its object, or a mod enemy for an Enemy kind; nothing for a kind with neither.
struct SpawnMaker {
  // An empty object means nothing can be created; for a mod enemy it is objModEnemy, whose box
  // then serves as the probe.
  KindId object;
  std::optional<int> enemy;
};

SpawnMaker MakerOf(int spawn) {
  const ContentRegistry* content = GameContent();
  // With no spawn records loaded the number is read as the built-in Spawn enum; otherwise the
  // records alone decide.
  if (!content || content->spawns.empty()) {
    const bool own = spawn >= 0 && spawn < int(Spawn::Count);
    return {own ? FindKind(SpawnObjectName(Spawn(spawn))) : KindId{}, std::nullopt};
  }
  const SpawnRecord* record = SpawnGet(*content, spawn);
  if (!record) return {};
  if (record->type == SpawnType::Enemy) {
    if (record->id < 0 || record->id >= EnemyCount()) return {};
    return {KindOf<objModEnemy>(), record->id};
  }
  if (record->type != SpawnType::Object || record->id < 0 || record->id >= static_cast<int>(Kinds().size()))
    return {};
  return {KindId{record->id}, std::nullopt};
}

std::function<SpawnGround()>& GroundSource() {
  static std::function<SpawnGround()> source;
  return source;
}

}  // namespace

void SetSpawnGroundSource(std::function<SpawnGround()> source) { GroundSource() = std::move(source); }

SpawnGround CurrentSpawnGround() {
  // The source is asked anew on each call; setting an empty function brings back the plain ground
  // below.
  if (GroundSource()) return GroundSource()();
  SpawnGround ground;
  ground.lands = CurrentLands();
  if (ground.lands) ground.facts = GatherSpawnFacts(*ground.lands);
  return ground;
}

OccupancySnapshot ResourceSnapshot(const SpawnGround& ground, bool tilemaps) {
  // Buildings out of view keep spawns away too: they stay awake until the first placement is done.
  TemporaryActivate(KindOf<parStructure>());
  OccupancySnapshot snapshot{WorldSolidGrid()};
  TheWorld().ForEach<parEntity>(
      [&](Instance& entity) { Mark(snapshot, CellsUnder(entity.BoundingBox(), false), entity.Id()); });
  for (int cy = 0; cy < snapshot.cells.Height(); ++cy) {
    for (int cx = 0; cx < snapshot.cells.Width(); ++cx) {
      const double px = cx * kSolidCellSize, py = cy * kSolidCellSize;
      // Each cell is judged by its top-left corner. Water blocks whatever `tilemaps` says; only
      // the floor test depends on it.
      if ((ground.water && ground.water(px, py)) || (tilemaps && ground.floor && ground.floor(px, py))) {
        snapshot.cells.Set(cx, cy, kSnapshotBlocked);
      }
    }
  }
  return snapshot;
}

Instance* ResourceSpawn(OccupancySnapshot& snapshot, SpawnGround& ground, std::optional<int> spawn,
                        const SpawnArea& area, bool avoids) {
  int column = int(IRandom(kLandsAcross - 1));
  int row = int(IRandom(kLandsAcross - 1));
  std::optional<int> kind = spawn;
  SpawnMaker maker;
  KindId object;
  Vec2 point;
  CellSpan cells{};
  // A cell area runs attempts 58 and 59, both at the same point; the second helps when the kind is
  // drawn, as another may come up.
  int attempt = std::holds_alternative<SpawnCell>(area) ? kCellAttemptsStart : 0;
  bool placed = false;
  for (; attempt < kAttempts && !placed; ++attempt) {
    point = AttemptPoint(ground, area, column, row);
    if (!kind) {
      // The biome is written into the caller's ground and stays there after the return.
      ground.facts.biome = ground.lands ? ground.lands->GetBiome(point.x, point.y) : Biome::Grass;
      kind = GetRandomSpawn(CurrentZoneSpawns(), ground.facts);
    }
    maker = kind ? MakerOf(*kind) : SpawnMaker{};
    object = maker.object;
    if (!object) {
      // A kind with nothing to create fails every attempt alike.
      if (spawn) break;
      kind.reset();
      continue;
    }
    const Box box = ProbeBox(object, point.x, point.y);
    cells = CellsUnder(box, DescendsFrom(object, KindOf<parHerb>()));
    const bool refused =
        (avoids && TooClose(box, point, ground)) || (ground.dirt && ground.dirt(point.x, point.y)) ||
        (GetKind(object).name == "objDigSpot" && DigSpotAt(point.x, point.y)) || !CellsFree(snapshot, cells);
    if (!refused) {
      placed = true;
      break;
    }
    // A drawn kind belongs to the biome of the point it was drawn at, so it is dropped with that
    // point; a kind from the caller is kept.
    if (!spawn) kind.reset();
  }
  Instance* made = nullptr;
  if (placed) {
    made = maker.enemy ? LiveEnemy(ModEnemySpawn(point.x, point.y, 0, *maker.enemy))
                       : TheWorld().Create(object, point.x, point.y, 0);
    // Marks the box of the finished instance rather than the probe's, as creation may have changed
    // it. Without the mark the next placement on this snapshot could land here.
    if (made) Mark(snapshot, CellsUnder(made->BoundingBox(), made->Is<parHerb>()), made->Id());
  }
  // What was woken or set aside for the search goes back as it was.
  ClearTemporaryInstances();
  return made;
}

bool ResourceSpawnSingle(SpawnGround& ground, std::optional<int> spawn, const SpawnArea& area, bool avoids,
                         bool tilemaps) {
  OccupancySnapshot snapshot = ResourceSnapshot(ground, tilemaps);
  return ResourceSpawn(snapshot, ground, spawn, area, avoids) != nullptr;
}

namespace {

struct ModSnapshot {
  int handle = 0;
  std::optional<OccupancySnapshot> snapshot;
};

ModSnapshot& HeldForMods() {
  static ModSnapshot held;
  return held;
}

}  // namespace

int HoldModSnapshot(const SpawnGround& ground, bool tilemaps) {
  ModSnapshot& held = HeldForMods();
  // The count rises before use, so handles start at 1. After a second hold, 2 finds the snapshot
  // and 1 gets nullptr.
  held.handle += 1;
  held.snapshot = ResourceSnapshot(ground, tilemaps);
  return held.handle;
}

OccupancySnapshot* HeldModSnapshot(double handle) {
  ModSnapshot& held = HeldForMods();
  if (!held.snapshot || handle != held.handle) return nullptr;
  // The pointer reaches into the one held snapshot: marks made through it last until the next
  // hold, which replaces the contents for earlier pointers too.
  return &*held.snapshot;
}

// No distance, ground or occupancy test is applied and nothing is marked, so keeping the point
// clear is up to the caller.
Instance* SpawnStampResource(const LandGrid& lands, double x, double y) {
  SpawnFacts facts = GatherSpawnFacts(lands);
  const std::optional<int> drawn = GetRandomSpawn(CurrentZoneSpawns(), facts);
  if (!drawn) return nullptr;
  // A land's cells always take a kind's number as an object, whatever its type.
  const ContentRegistry* content = GameContent();
  const SpawnRecord* record = content ? SpawnGet(*content, *drawn) : nullptr;
  KindId kind;
  // The built-in names serve only when there are no spawn records at all; a number missing from a
  // filled list creates nothing.
  if (record) {
    if (record->id >= 0 && record->id < static_cast<int>(Kinds().size())) kind = KindId{record->id};
  } else if ((!content || content->spawns.empty()) && *drawn < int(Spawn::Count)) {
    kind = FindKind(SpawnObjectName(Spawn(*drawn)));
  }
  return kind ? TheWorld().Create(kind, x, y, 0) : nullptr;
}
