/*
 * Tests how the land grid turns pixel positions into biomes, counts owned lands and lists the
 * lands next to them that can be bought. Biomes are asked for by position, ownership by column and
 * row.
 */
#include "world/land_grid.h"

#include <gtest/gtest.h>

TEST(LandGrid, BiomesFollowTheLayoutAndTheOverride) {
  LandGrid lands;
  struct Case {
    double x, y;
    Biome biome;
  };
  const Case cases[] = {
      {672, 672, Biome::Grass},      {0, 0, Biome::Snow},        {100, 250, Biome::Graveyard},
      {1343, 1343, Biome::Volcano},  {1100, 300, Biome::Desert}, {500, 300, Biome::Snow},
      {-150, 700, Biome::Graveyard}, {1400, 100, Biome::Snow},   {1400, 1200, Biome::Volcano},
      {1400, 700, Biome::Grass},     {700, 1400, Biome::Grass},
  };
  for (const Case& c : cases) EXPECT_EQ(lands.GetBiome(c.x, c.y), c.biome) << c.x << ", " << c.y;

  // Tallying the whole layout catches a land moved from one biome to another, which the sampled
  // points above could miss.
  int perBiome[kLandBiomes] = {};
  for (int row = 0; row < kLandsAcross; ++row) {
    for (int column = 0; column < kLandsAcross; ++column)
      ++perBiome[static_cast<int>(LayoutBiome(column, row))];
  }
  EXPECT_EQ(perBiome[0], 9);
  for (int biome = 1; biome < kLandBiomes; ++biome) EXPECT_EQ(perBiome[biome], 10);

  // The override beats the position: (672, 672) was grass above.
  lands.biomeOverride = Biome::Desert;
  EXPECT_EQ(lands.GetBiome(672, 672), Biome::Desert);
  EXPECT_EQ(lands.GetBiome(), Biome::Desert);
}

TEST(LandGrid, OwnershipAndTheFrontier) {
  LandGrid lands;
  EXPECT_EQ(lands.GetLandsOwned(), 0);
  EXPECT_TRUE(BuyableLands(lands).empty());
  lands.owned.Set(3, 3, true);
  lands.owned.Set(0, 0, true);
  EXPECT_EQ(lands.GetLandsOwned(), 2);
  EXPECT_TRUE(lands.HasIsland(3, 3));
  // Mods ask with any numbers; outside the grid nothing is owned.
  for (const auto& [column, row] : {std::pair{7, 3}, std::pair{-1, 0}, std::pair{3, 99}}) {
    EXPECT_FALSE(lands.HasIsland(column, row)) << column << ", " << row;
  }
  // Only side neighbours count: corner land (0, 0) gives two and (3, 3) gives four. The comparison
  // also fixes their order, row by row and then by column.
  const std::vector<std::array<int, 2>> expected = {{1, 0}, {0, 1}, {3, 2}, {2, 3}, {4, 3}, {3, 4}};
  EXPECT_EQ(BuyableLands(lands), expected);
}
