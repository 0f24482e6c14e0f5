/*
 * Moves the game between zones and works out the ground a zone stands on. ZoneGoTo saves, stores
 * the destination's SaveID in the game entry's zoneLoadTarget and starts the transition; at the
 * room start ZoneToEnter turns that SaveID back into a zone number. SetCurrentZone keeps the
 * number and the name together in the game state, and ZoneGoTo compares both to tell whether a
 * zone is already current. Tile sets and area come from the zone's record, and ZoneGenerateSingle
 * fills such an area with land.
 */
#include "world/zone_travel.h"

#include <algorithm>
#include <array>
#include <string>

#include "assets/art/dungeons.h"
#include "assets/art/puzzles.h"
#include "assets/art/temple.h"
#include "assets/art/terrain.h"
#include "content/content_registry.h"
#include "core/game_state.h"
#include "engine/base/log.h"
#include "engine/runtime/random.h"
#include "frontend/game_mode.h"
#include "frontend/transition.h"
#include "net/session/objNetManager.h"
#include "save/load/game_save.h"
#include "save/save_files.h"

namespace {

// Compared with <= against a draw from IRandom(100), so 0 passes as well: 13 values give a detail,
// not 12.
constexpr int kDetailChance = 12;

}  // namespace

int ZoneCurrent() { return TheGame().zoneIndex; }

// The number is stored even when it has no record; only the name then falls back. An unknown zone
// 77 would leave zoneIndex at 77 and zoneCurrent at "main".
void SetCurrentZone(int zone) {
  TheGame().zoneIndex = zone;
  if (const ZoneRecord* record = GameZone(zone)) {
    TheGame().zoneCurrent = record->name;
  } else {
    TheGame().zoneCurrent = zone == static_cast<int>(Zone::Void) ? "void" : "main";
  }
}

bool ZoneGoTo(int zone) {
  const ZoneRecord* record = GameZone(zone);
  if (!record) {
    LogWarning("There is no zone {} to go to", zone);
    return false;
  }
  // Both the number and the name must match. If the stored name differs from the record's, the
  // same number counts as another zone and the trip goes ahead.
  const bool current = zone == ZoneCurrent() && record->name == TheGame().zoneCurrent;
  if (zone != static_cast<int>(Zone::Void) && current) return false;
  // The save comes before the partner is told and the target is set, so a failed save leaves the
  // player in the zone with neither changed.
  if (!SaveBeforeLeaving()) return false;
  // A host's partner follows it to the new zone.
  if (objNetManager* manager = NetManager()) manager->hostLeavesZone();
  // The SaveID is stored, not the number, because ZoneToEnter and ZoneTargetIsVoid compare and
  // look up by SaveID.
  TheGameEntry().zoneLoadTarget = record->saveId;
  // Back on the island its own music comes again; the void's was started by the portal.
  TransitionToZone(record->saveId, zone == static_cast<int>(Zone::Main));
  return true;
}

bool CurrentZoneIsSingleArea() {
  // The void answers before any record is looked up. After that a zone without a record is not a
  // single area, and neither is the main island, whatever type its record has.
  if (IsVoidZone()) return true;
  const ZoneRecord* record = GameZone(ZoneCurrent());
  return record && !IsMainZone() && record->type == ZoneType::Single;
}

bool ZoneTargetIsVoid() { return TheGameEntry().zoneLoadTarget == kVoidZoneSaveId; }

// A target left by a transition wins over the saved zone, and an unknown target gives the main
// island without trying the saved one. With the target "Tillwick.void" the result is the void;
// with an empty target and the same SaveID in the save it is the main island.
int ZoneToEnter(std::optional<std::string_view> savedZone) {
  constexpr int kMain = static_cast<int>(Zone::Main);
  const std::string& target = TheGameEntry().zoneLoadTarget;
  if (!target.empty()) return ZoneOfSaveId(target).value_or(kMain);
  if (!savedZone) return kMain;
  const int zone = ZoneOfSaveId(*savedZone).value_or(kMain);
  // The void is only ever entered through its portal.
  return zone == static_cast<int>(Zone::Void) ? kMain : zone;
}

// A set's number is its position in the table, so a new set goes at the end: one put in between
// would shift the numbers that zone records use. Position 28 holds an empty id as a gap, which
// keeps the void's sets at 29 to 31 and is answered like a number out of range.
std::optional<TilesetId> ZoneTileset(int number) {
  static const std::array<TilesetId, 32> sets = {tsGrass,
                                                 tsGrassCliff,
                                                 tsGrassDetail,
                                                 tsDesert,
                                                 tsDesertCliff,
                                                 tsDesertDetail,
                                                 tsGraveyard,
                                                 tsGraveyardCliff,
                                                 tsGraveyardDetail,
                                                 tsSnow,
                                                 tsSnowCliff,
                                                 tsSnowDetail,
                                                 tsVolcano,
                                                 tsVolcanoCliff,
                                                 tsVolcanoDetail,
                                                 tsSand,
                                                 tsSkullMazeFloor,
                                                 tsSkullMazeWall,
                                                 tsFireTempleFloor,
                                                 tsFireTempleWall,
                                                 tsCrystalCaveFloor,
                                                 tsCrystalCaveWall,
                                                 tsCrystalCaveChasm,
                                                 tsCrystalCaveRails,
                                                 tsWizardTowerFloor,
                                                 tsWizardTowerWall,
                                                 tsSpaceTowerFloor,
                                                 tsSpaceTowerWall,
                                                 TilesetId{},
                                                 tsVoid,
                                                 tsVoidCliff,
                                                 tsVoidDetail};
  if (number < 0 || number >= static_cast<int>(sets.size()) || !sets[number]) return std::nullopt;
  return sets[number];
}

std::optional<BiomeTilesets> ZoneTilesetsOf(const ZoneRecord& zone) {
  // Only the floor decides whether there is a result. A record with floor 29, cliff 30 and detail
  // -1 gives the void's floor and cliff with the grass's details.
  const std::optional<TilesetId> floor = ZoneTileset(zone.topTileset);
  if (!floor) return std::nullopt;
  // A set left out is drawn as the grass's: cliffs and details need some set to draw with.
  return BiomeTilesets{*floor, ZoneTileset(zone.cliffTileset).value_or(tsGrassCliff),
                       ZoneTileset(zone.detailTileset).value_or(tsGrassDetail)};
}

// Sizes are clamped to the room and rounded down to whole cells, then the corner is rounded down
// too, so the area can lie up to a cell left of or above the true centre. With cells of 16, a
// width of 100 in a room of 1000 becomes 96, and the left edge 452 becomes 448. A negative size
// gives an empty area. The room's sides must not be negative, as std::clamp needs its bounds in
// order.
Box ZoneArea(const ZoneRecord& zone, double roomWidth, double roomHeight) {
  const auto side = [](double pixels, double room) {
    const double whole = std::floor(std::clamp(pixels, 0.0, room) / kCellSize) * kCellSize;
    return static_cast<int>(whole);
  };
  const int width = side(zone.width, roomWidth), height = side(zone.height, roomHeight);
  // The corner on the cell grid, so that the area is whole cells.
  const int left = static_cast<int>(std::floor((roomWidth / 2 - width / 2.0) / kCellSize) * kCellSize);
  const int top = static_cast<int>(std::floor((roomHeight / 2 - height / 2.0) / kCellSize) * kCellSize);
  return {left, top, left + width, top + height};
}

void ZoneGenerateSingle(Terrain& terrain, const Box& area) {
  // Visits the centres of the cells, row by row. The right and bottom edges are not included, so
  // an empty area visits nothing.
  const auto each = [&](auto&& visit) {
    for (int y = area.top; y < area.bottom; y += static_cast<int>(kCellSize))
      for (int x = area.left; x < area.right; x += static_cast<int>(kCellSize)) visit(x + 8.0, y + 8.0);
  };
  each([&](double x, double y) {
    terrain.AddTile(x, y, 1, Biome::Grass);
    if (IRandom(100) <= kDetailChance)
      terrain.SetDetail(x, y, static_cast<int>(IRandom(kDetailKinds)), Biome::Grass);
  });
  // A second pass, because AutoTile chooses a tile from the floor around the cell: during the
  // first pass the cells to the right and below are not laid yet and would count as missing. It
  // replaces the plain tile 1 of each cell.
  each([&](double x, double y) {
    terrain.AddTile(x, y, Terrain::AutoTile(x, y, terrain.ZoneFloor()), Biome::Grass);
  });
}
