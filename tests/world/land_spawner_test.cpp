/*
 * Tests how lands come into the world, both in the main zone and in the others. SpawnLand picks a
 * template, marks the land as owned, lays and retiles its floor, and hands object steps to the
 * spawner's place callback. ZoneUnlockIsland lays squares of 13 by 13 cells on a zone floor that
 * neighbouring islands share. Random sources are seeded, so each run sees the same draws.
 */
#include "world/land_spawner.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Templates numbered by their first row's text, the start land a small chest ringed by ground.
LandTemplates SmallTemplates() {
  LandTemplates templates;
  // All templates get the same rows, so the cell counts in the test hold whichever number is
  // chosen.
  for (int t = 0; t < kLandTemplatesNeeded; ++t)
    templates.lands.push_back({.rows = {"....", ".?+.", ".++.", "...."}});
  return templates;
}

}  // namespace

TEST(LandSpawner, TheFirstLandIsOwnedGroundedAndDressed) {
  Terrain terrain;
  // This lone desert tile falls in cell (68, 18), as 1100 / 16 = 68.75 and 300 / 16 = 18.75.
  // Retiling it by its empty surroundings would change it, so it shows which floors the spawn
  // touches.
  terrain.AddTile(1100, 300, kFullTile, Biome::Desert);
  LandPools pools = NewLandPools();
  const LandTemplates templates = SmallTemplates();
  std::vector<StampStep> placed;
  LandSpawner spawner{terrain, pools, templates};
  // The steps are kept for the checks below, but the override has to be checked in here: it is
  // gone again by the time SpawnLand returns.
  spawner.place = [&](const StampStep& step) {
    EXPECT_EQ(terrain.lands.biomeOverride, Biome::Grass) << "the override holds while objects are placed";
    placed.push_back(step);
  };
  RandomSource rng(5);
  const SpawnedLand land = SpawnLand(spawner, 672, 672, Biome::Grass, rng);

  EXPECT_EQ(land.templateNumber, kStartTemplate);
  EXPECT_TRUE(terrain.lands.HasIsland(3, 3));
  EXPECT_FALSE(terrain.lands.biomeOverride);
  // Land (3, 3) starts at cell 3 * 12 = 36, and the template is 4 cells wide. Its ground therefore
  // covers cells 36 to 39, and column 40 is open water.
  const Terrain::Cells& floor = terrain.Floor(Biome::Grass);
  EXPECT_EQ(floor.Get(36, 36), 9) << "the corner of a square shore: right, down, lower right";
  EXPECT_EQ(floor.Get(37, 37), kFullTile);
  EXPECT_EQ(floor.Get(40, 36), 0);
  EXPECT_EQ(terrain.Floor(Biome::Desert).Get(68, 18), kFullTile) << "other biomes are not re-tiled";
  ASSERT_FALSE(placed.empty());
  EXPECT_EQ(placed[0].action, StampStep::Action::Clear);
  EXPECT_EQ(std::count_if(placed.begin(), placed.end(),
                          [](const StampStep& s) { return s.action == StampStep::Action::Create; }),
            1);
  // The lower shore drops cliffs into the water below; they get water-edge sprites.
  EXPECT_EQ(land.waterEdges.size(), 4u);
  // The cells that are not water are the 16 of the new land and the one desert tile.
  EXPECT_EQ(land.waterCells, kRoomCells * kRoomCells - 16 - 1);

  // Details land only on the new land, its bounds taken inclusively.
  for (int row = 0; row < kRoomCells; ++row) {
    for (int column = 0; column < kRoomCells; ++column) {
      if (terrain.Detail(Biome::Grass).Get(column, row) == 0) continue;
      EXPECT_TRUE(column >= 36 && column <= 48 && row >= 36 && row <= 48) << column << ", " << row;
    }
  }

  spawner.singleIsland = true;
  // With ownership cleared, the next spawn counts as the first land again, the turn on which a
  // start template is picked.
  terrain.lands.Reset();
  EXPECT_EQ(SpawnLand(spawner, 672, 672, Biome::Grass, rng).templateNumber, kSingleIslandTemplate);
}

TEST(LandSpawner, TheFirstLandIsRicherInResources) {
  // Each stamp offers 12 * 12 = 144 resource cells, so 20 stamps give 2880 draws. About 720
  // resources are expected on the first land and 432 on the second. The tolerance of 0.03 keeps
  // the two ranges, 0.22 to 0.28 and 0.12 to 0.18, apart.
  LandTemplate field{.rows = std::vector<std::string>(12, std::string(12, '*'))};
  for (int owned : {1, 2}) {
    RandomSource rng(11);
    int resources = 0;
    for (int i = 0; i < 20; ++i) {
      for (const StampStep& step :
           StampLand(field, {.landColumn = 3, .landRow = 3, .landsOwned = owned}, rng)) {
        resources += step.action == StampStep::Action::Resource ? 1 : 0;
      }
    }
    const double share = resources / (20.0 * 144);
    EXPECT_NEAR(share, owned == 1 ? 0.25 : 0.15, 0.03) << owned;
  }
}

TEST(LandSpawner, IslandsOfOtherZonesShareTheirSeams) {
  Terrain terrain;
  terrain.mainZone = false;
  RandomSource rng(2);
  // Land (1, 1) covers columns 12 to 24 and land (2, 1) columns 24 to 36, both on rows 12 to 24.
  ZoneUnlockIsland(terrain, 1, 1, IslandKind::Full, rng);
  ZoneUnlockIsland(terrain, 2, 1, IslandKind::Full, rng);
  const Terrain::Cells& floor = terrain.ZoneFloor();
  int tiles = 0;
  for (int row = 0; row < kRoomCells; ++row) {
    for (int column = 0; column < kRoomCells; ++column) tiles += floor.Get(column, row) != 0;
  }
  EXPECT_EQ(tiles, 13 * 25) << "the two squares share column 24";
  // A cell on the seam has land on every side, so it must lose the shore it had when only the
  // first island was there.
  EXPECT_EQ(floor.Get(24, 18), kFullTile);
  EXPECT_EQ(floor.Get(12, 12), 9);

  // A ragged island laid over a full one removes nothing.
  ZoneUnlockIsland(terrain, 1, 1, IslandKind::Generated, rng);
  int after = 0;
  for (int row = 0; row < kRoomCells; ++row) {
    for (int column = 0; column < kRoomCells; ++column) after += floor.Get(column, row) != 0;
  }
  EXPECT_EQ(after, tiles);

  // The last land's thirteenth column and row fall outside the room and are dropped.
  Terrain corner;
  corner.mainZone = false;
  ZoneUnlockIsland(corner, 6, 6, IslandKind::Full, rng);
  // Land (6, 6) starts at cell 72, so its thirteenth cell would be 84, while the room ends at 83.
  EXPECT_EQ(corner.ZoneFloor().Get(83, 83), 11) << "a lower right shore: land up, left and up-left";
}

TEST(LandSpawner, IslandsAreLaidByTheirNameInTheStartUpsGroup) {
  // The groups have to be filled before a name can be found in them.
  InitIslandGroups();
  ASSERT_NE(IslandFind(0, "genericFull"), nullptr);
  EXPECT_EQ(IslandFind(0, "genericGenerated")->kind, IslandKind::Generated);

  // The generated island leaves some of its border out; the full one and an unknown name lay it all.
  const auto laid = [](std::string_view island) {
    Terrain terrain;
    terrain.mainZone = false;
    // Each island gets a fresh terrain and the same seed, so the counts differ by the island
    // alone.
    RandomSource rng(5);
    ZoneUnlockIsland(terrain, 2, 2, island, rng);
    int tiles = 0;
    for (int row = 0; row < kRoomCells; ++row) {
      for (int column = 0; column < kRoomCells; ++column) tiles += terrain.ZoneFloor().Get(column, row) != 0;
    }
    return tiles;
  };
  EXPECT_EQ(laid("genericFull"), 13 * 13);
  EXPECT_LT(laid("genericGenerated"), 13 * 13);
  EXPECT_EQ(laid("noSuchIsland"), 13 * 13);
}
