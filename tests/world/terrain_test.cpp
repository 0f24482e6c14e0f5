#include "world/terrain.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/autotile.h"
#include "engine/runtime/layers.h"

namespace {

constexpr int kAt = 37;

// Paints a picture of land ('#') and water onto the grass floor from cell (37, 37), autotiles it and
// returns the index of each cell of the picture.
std::vector<std::vector<int>> Tile(Terrain& terrain, const std::vector<std::string>& picture) {
  for (std::size_t r = 0; r < picture.size(); ++r) {
    for (std::size_t c = 0; c < picture[r].size(); ++c) {
      if (picture[r][c] == '#')
        terrain.AddTile(kAt * 16 + 8 + 16.0 * c, kAt * 16 + 8 + 16.0 * r, kFullTile, Biome::Grass);
    }
  }
  terrain.RefreshTiles();
  std::vector<std::vector<int>> tiles(picture.size());
  for (std::size_t r = 0; r < picture.size(); ++r) {
    for (std::size_t c = 0; c < picture[r].size(); ++c)
      tiles[r].push_back(terrain.Floor(Biome::Grass).Get(kAt + c, kAt + r));
  }
  return tiles;
}

}  // namespace

TEST(Terrain, ShoreShapesKeepTheirNumbers) {
  struct Case {
    std::vector<std::string> picture;
    int row, column, index;
    bool cliffBelow;
  };
  const Case cases[] = {
      {{"#"}, 0, 0, 44, true},
      {{"###", "###", "###"}, 1, 1, 43, false},
      {{"###"}, 0, 1, 46, true},
      {{"#", "#", "#"}, 1, 0, 45, false},
      {{"#", "#", "#"}, 0, 0, 2, false},
      {{".#", "#."}, 1, 0, 44, true},  // a corner alone joins nothing
      {{"##", "#."}, 0, 0, 5, false},
      {{"##", "##"}, 0, 0, 9, false},
      {{"###", "###", "##."}, 1, 1, 41, false},  // all but the lower right
  };
  for (const Case& c : cases) {
    Terrain terrain;
    const auto tiles = Tile(terrain, c.picture);
    EXPECT_EQ(tiles[c.row][c.column], c.index) << c.picture[0];
    EXPECT_EQ(terrain.Cliff(Biome::Grass).Get(kAt + c.column, kAt + 1 + c.row) != 0, c.cliffBelow)
        << c.picture[0];
  }
  for (int index = 1; index <= 47; ++index) EXPECT_EQ(FloorIndexOf(FloorIndexMask(index)), index);
}

// Every one of the 256 neighbourhoods against the shore table, written out the way a tile artist reads
// it: the sides that are land first, then the corners that count (a corner counts only with both of
// its sides).
TEST(Terrain, EveryNeighbourhoodGetsItsShoreShape) {
  enum { U = 1, R = 2, D = 4, L = 8 };
  const std::map<int, std::vector<int>> bySides = {
      // The index for each set of counting corners, in the order: none, first corner, second, both.
      {0, {44}},
      {U, {47}},
      {R, {1}},
      {D, {2}},
      {L, {3}},
      {U | R, {4, 8}},
      {U | D, {45}},
      {U | L, {7, 11}},
      {R | D, {5, 9}},
      {R | L, {46}},
      {D | L, {6, 10}},
      {U | R | D, {12, 16, 17, 18}},
      {U | R | L, {15, 25, 26, 27}},
      {U | D | L, {14, 22, 23, 24}},
      {R | D | L, {13, 19, 20, 21}},
  };
  // With all four sides, by the corners up-right, down-right, down-left, up-left (bits 1, 2, 4, 8).
  const int allFour[16] = {28, 29, 30, 33, 31, 37, 34, 39, 32, 36, 38, 40, 35, 41, 42, 43};
  // The two corners of each pair of sides, in the table's order.
  const auto corners = [](int sides, bool ur, bool dr, bool dl, bool ul) {
    switch (sides) {
      case U | R: return std::pair{ur, false};
      case U | L: return std::pair{ul, false};
      case R | D: return std::pair{dr, false};
      case D | L: return std::pair{dl, false};
      case U | R | D: return std::pair{ur, dr};
      case U | R | L: return std::pair{ur, ul};
      case U | D | L: return std::pair{dl, ul};
      case R | D | L: return std::pair{dr, dl};
      default: return std::pair{false, false};
    }
  };
  // Neighbour offsets: up, right, down, left, up-right, down-right, down-left, up-left.
  const int dx[8] = {0, 1, 0, -1, 1, 1, -1, -1};
  const int dy[8] = {-1, 0, 1, 0, -1, 1, 1, -1};
  Terrain terrain;
  Terrain::Cells& map = terrain.Floor(Biome::Grass);
  for (int around = 0; around < 256; ++around) {
    map.Fill(0);
    map.Set(kAt, kAt, kFullTile);
    for (int n = 0; n < 8; ++n)
      if (around & (1 << n)) map.Set(kAt + dx[n], kAt + dy[n], kFullTile);
    const bool up = around & 1, right = around & 2, down = around & 4, left = around & 8;
    const bool ur = (around & 16) && up && right, dr = (around & 32) && right && down;
    const bool dl = (around & 64) && down && left, ul = (around & 128) && up && left;
    const int sides = around & 15;
    int expected = 0;
    if (sides == 15) {
      expected = allFour[(ur ? 1 : 0) | (dr ? 2 : 0) | (dl ? 4 : 0) | (ul ? 8 : 0)];
    } else {
      const std::vector<int>& shapes = bySides.at(sides);
      const auto [first, second] = corners(sides, ur, dr, dl, ul);
      expected = shapes[shapes.size() == 1 ? 0 : (first ? 1 : 0) + (second ? 2 : 0)];
    }
    EXPECT_EQ(Terrain::AutoTile(kAt * 16 + 3, kAt * 16 + 12, map), expected) << "neighbours " << around;
  }
}

TEST(Terrain, TheWriterNeverClearsAndBiomesDoNotJoin) {
  Terrain terrain;
  terrain.AddTile(40, 40, 0, Biome::Grass);
  EXPECT_EQ(terrain.Floor(Biome::Grass).Get(2, 2), 47);
  EXPECT_EQ(terrain.Cliff(Biome::Grass).Get(2, 3), 47);
  terrain.AddTile(40, 40, 43, Biome::Grass);
  EXPECT_EQ(terrain.Cliff(Biome::Grass).Get(2, 3), 47) << "a cliff stays, hidden, once its edge is covered";

  // A lower edge on the bottom row has no room for its cliff; the write below the room is dropped.
  terrain.AddTile(600, kRoomSize - 8, 44, Biome::Volcano);
  EXPECT_EQ(terrain.Floor(Biome::Volcano).Get(37, kRoomCells - 1), 44);

  // Along the room's border the outside counts as water.
  terrain.AddTile(8, 8, kFullTile, Biome::Snow);
  terrain.AddTile(24, 8, kFullTile, Biome::Desert);
  EXPECT_EQ(Terrain::AutoTile(8, 8, terrain.Floor(Biome::Snow)), 44);
  EXPECT_EQ(Terrain::AutoTile(24, 8, terrain.Floor(Biome::Desert)), 44);
}

TEST(Terrain, WaterTestsHonourBridgesRoomsAndSeams) {
  Terrain terrain;
  terrain.bridgeAt = [](double x, double y) { return x >= 520 && x < 536 && y >= 520 && y < 536; };
  terrain.AddTile(500, 500, kFullTile, Biome::Grass);
  EXPECT_TRUE(terrain.WaterCollision(100, 100));
  EXPECT_FALSE(terrain.WaterCollision(500, 500));
  EXPECT_FALSE(terrain.WaterCollision(525, 525));
  EXPECT_FALSE(terrain.WaterCollisionWithOffset(518, 525, "Horizontal", 8));
  EXPECT_TRUE(terrain.WaterCollisionWithOffset(518, 525, "Vertical", 8));
  EXPECT_EQ(terrain.WaterCollisionWithOffset(518, 525, "Sideways", 8), terrain.WaterCollision(518, 525));

  // Grass land (4, 3) beside desert land (5, 3): a box whose right corners stand in the desert.
  for (int row = 36; row < 48; ++row) {
    terrain.AddTile(951, row * 16 + 8, kFullTile, Biome::Grass);
    terrain.AddTile(968, row * 16 + 8, kFullTile, Biome::Desert);
  }
  const Box box{954, 600, 962, 606};
  EXPECT_FALSE(terrain.TileCollision(957, 603, box, false)) << "the desert probe finds floor";
  EXPECT_TRUE(terrain.TileCollision(954, 603, box, false)) << "too far from the seam for the probe";
  EXPECT_FALSE(terrain.TileCollision(954, 603, box, true)) << "a bridge under the mask";
  const Box shore{1010, 600, 1100, 606};
  terrain.Floor(Biome::Desert).Fill(0);
  EXPECT_TRUE(terrain.TileCollision(957, 603, shore, false)) << "open water past the grass shore";

  terrain.inGameRoom = false;
  EXPECT_FALSE(terrain.WaterCollision(100, 100));
  EXPECT_FALSE(terrain.WaterCollisionWithOffset(100, 100, "Vertical", 8));
  EXPECT_FALSE(terrain.TileCollision(100, 100, Box{96, 96, 104, 104}, false));
}

TEST(Terrain, OtherZonesUseTheirOwnMaps) {
  Terrain terrain;
  terrain.mainZone = false;
  terrain.ResizeZone(20, 20);
  terrain.AddTile(40, 40, kFullTile, Biome::Volcano);
  EXPECT_EQ(terrain.ZoneFloor().Get(2, 2), kFullTile);
  EXPECT_EQ(terrain.Floor(Biome::Volcano).Get(2, 2), 0);
  EXPECT_TRUE(terrain.RefreshTiles().empty()) << "no water-edge sprites outside the main island";
  EXPECT_EQ(terrain.ZoneFloor().Get(2, 2), 44);
}

TEST(Terrain, TheFloorLayerShowsTheMapsInStep) {
  Terrain terrain;
  Layers layers;
  EXPECT_FALSE(terrain.InitTilemap(layers));
  Layer& floor = layers.Create("Floor", 0, 0);
  terrain.AddTile(600, 600, kFullTile, Biome::Snow);
  ASSERT_TRUE(terrain.InitTilemap(layers));
  // Five biomes of detail, floor and cliff, and the sand under the grass.
  ASSERT_EQ(floor.tilemaps.size(), 16u);
  const Tilemap* first = &floor.tilemaps.front();
  ASSERT_TRUE(terrain.InitTilemap(layers));
  EXPECT_EQ(&floor.tilemaps.front(), first) << "a second start in the same room makes nothing new";

  // The snow floor is the last biome's middle map; a lone cell draws the blob tile of a lone cell.
  const Tilemap& snow = floor.tilemaps[14];
  EXPECT_EQ(snow.Get(37, 37), autotile::TileFor(AutotileKind::Blob47, FloorIndexMask(kFullTile)));
  terrain.AddTile(600, 600, 44, Biome::Snow);
  EXPECT_EQ(snow.Get(37, 37), autotile::TileFor(AutotileKind::Blob47, 0));
  EXPECT_EQ(floor.tilemaps[15].Get(37, 38), autotile::TileFor(AutotileKind::Blob47, 0)) << "its cliff";
}
