/*
 * Gives the player a new land: it is marked owned, stamped from a template, and its biome is then
 * retiled and dressed. SpawnLand depends on that order, since both the template choice and the
 * resource chance read a land count that must include the new land. ZoneUnlockIsland is a separate
 * way in that lays plain tiles, with no template and no change of ownership.
 */
#include "world/land_spawner.h"

#include "engine/base/log.h"

SpawnedLand SpawnLand(LandSpawner& spawner, double x, double y, Biome biome, RandomSource& rng) {
  Terrain& terrain = spawner.terrain;
  LandGrid& lands = terrain.lands;
  // From the centre to the top-left corner: a centre of 672 gives 576, which LandOf turns into
  // column or row 3.
  const double lx = x - kLandSize / 2.0, ly = y - kLandSize / 2.0;
  lands.owned.Set(LandOf(lx), LandOf(ly), true);
  // Every biome question of the spawn, the tile writes and the resource choice included, answers the
  // spawned land's biome until the dressing is done.
  lands.biomeOverride = biome;

  SpawnedLand result;
  result.templateNumber =
      ChooseTemplate(spawner.pools, biome, lands.GetLandsOwned(), spawner.singleIsland, rng);
  // With no such template loaded the stamp is skipped, yet the land stays owned and is still
  // dressed.
  if (result.templateNumber < static_cast<int>(spawner.templates.lands.size())) {
    const StampContext context{.landColumn = LandOf(lx),
                               .landRow = LandOf(ly),
                               .biome = biome,
                               .landsOwned = lands.GetLandsOwned(),
                               .signpost0 = spawner.signpost0,
                               .signpost1 = spawner.signpost1};
    for (const StampStep& step : StampLand(spawner.templates.lands[result.templateNumber], context, rng)) {
      if (step.action == StampStep::Action::Ground) {
        terrain.AddTile(step.column * kCellSize + 8, step.row * kCellSize + 8, kGroundTile, biome);
      } else if (spawner.place) {
        // Without a `place` these steps are dropped, but the random draws behind them have already
        // been made.
        spawner.place(step);
      }
    }
  }

  // Dress the biome: shores for every cell of its floor, then details on the new land, whose bounds are
  // taken inclusively (13 columns and rows of cells).
  terrain.RetileBiome(biome);
  const Terrain::Cells& floor = terrain.Floor(biome);
  for (int cy = static_cast<int>(ly); cy <= ly + kLandSize; cy += kCellSize) {
    for (int cx = static_cast<int>(lx); cx <= lx + kLandSize; cx += kCellSize) {
      if (floor.Get(cx / kCellSize, cy / kCellSize) == 0 || (terrain.bridgeAt && terrain.bridgeAt(cx, cy)))
        continue;
      if (rng.Real(100) <= 12) terrain.SetDetail(cx, cy, static_cast<int>(rng.Int(kDetailKinds)), biome);
    }
  }
  // The override must be gone before the water is judged, or GetBiome would keep answering the
  // spawned biome for the entire room.
  lands.biomeOverride.reset();

  result.waterEdges = terrain.WaterEdgesByOwnBiome();
  result.waterCells = terrain.WaterCells();
  return result;
}

void ZoneUnlockIsland(Terrain& terrain, int column, int row, std::string_view island, RandomSource& rng) {
  const IslandRecord* record = IslandFind(0, island);
  if (!record) LogWarning("There is no island \"{}\"; the land gets a full square", std::string(island));
  ZoneUnlockIsland(terrain, column, row, record ? record->kind : IslandKind::Full, rng);
}

void ZoneUnlockIsland(Terrain& terrain, int column, int row, IslandKind kind, RandomSource& rng) {
  const int baseColumn = column * kLandCells, baseRow = row * kLandCells;
  const auto at = [&](int i) { return static_cast<double>(i * kCellSize); };
  for (int j = 0; j <= kLandCells; ++j) {
    for (int i = 0; i <= kLandCells; ++i) {
      const bool border = i == 0 || j == 0 || i == kLandCells || j == kLandCells;
      // The draw comes last in the condition, so only border cells of a generated island use up a
      // random number.
      if (border && kind == IslandKind::Generated && rng.Int(100) <= 60) continue;
      terrain.AddTile(at(baseColumn + i), at(baseRow + j), kFullTile, Biome::Grass);
    }
  }
  // Shore tiles need a second pass: AutoTile is handed the floor, which must already hold the
  // finished outline. Cells left empty by the first pass stay empty.
  Terrain::Cells& floor = terrain.ZoneFloor();
  for (int j = 0; j <= kLandCells; ++j) {
    for (int i = 0; i <= kLandCells; ++i) {
      const double px = at(baseColumn + i), py = at(baseRow + j);
      if (floor.Get(baseColumn + i, baseRow + j) == 0) continue;
      terrain.AddTile(px, py, Terrain::AutoTile(px, py, floor), Biome::Grass);
    }
  }
}
