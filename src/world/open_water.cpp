/*
 * Scans the room for cells of open water, keeping their count and the nearest one, and turns the
 * count into a feat's progress.
 */
#include "world/open_water.h"

#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "objects/world_flags.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "world/game_world.h"

namespace {

constexpr int kWaterproofFeat = 48;

}  // namespace

OpenWater MeasureOpenWater(const Terrain& terrain, const SolidGrid& solids, Vec2 from) {
  OpenWater result;
  double best = 0;
  for (int row = 0; row < kRoomCells; ++row) {
    for (int column = 0; column < kRoomCells; ++column) {
      ++result.allCells;
      const double left = column * kCellSize, top = row * kCellSize;
      if (terrain.Floor(LayoutBiome(column / kLandCells, row / kLandCells)).Get(column, row) != 0) continue;
      const int occupant = solids.Get(column, row);
      // An id whose instance is gone no longer blocks the cell, which then counts as open.
      if (occupant != kFreeCell && TheWorld().Find(occupant)) continue;
      ++result.openCells;
      const Vec2 centre{left + kCellSize / 2.0, top + kCellSize / 2.0};
      const double distance = PointDistance(centre.x, centre.y, from.x, from.y);
      // On equal distances the first cell found stays, scanning row by row from the top left.
      if (!result.nearest || distance < best) {
        best = distance;
        result.nearest = centre;
      }
    }
  }
  return result;
}

void FeatWaterproof() {
  const Terrain& terrain = TheGameWorld().terrain;
  if (CurrentRoomName() != "rmGame" || !terrain.mainZone) return;
  FeatTable& feats = Feats();
  // Cleared before the next return, so no old location is left standing once the feat is done or
  // while a world loads.
  feats.waterproofLocation.reset();
  if (FeatDone(kWaterproofFeat) || TheWorldFlags().loading) return;
  const objPlayer* player = LocalPlayer();
  const Vec2 from = player ? Vec2{player->x, player->y} : Vec2{kRoomSize / 2.0, kRoomSize / 2.0};
  const OpenWater water = MeasureOpenWater(terrain, WorldSolidGrid(), from);
  feats.waterproofLocation = water.nearest;
  // With 25 of 100 cells open the progress is 75; it reaches 100 only when none is.
  FeatSet(kWaterproofFeat, 100 - 100.0 * water.openCells / water.allCells);
}
