#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/game_host.h"
#include "assets/art/terrain.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/layers.h"
#include "world/land_purchase.h"
#include "world/land_spawner.h"
#include "world/water.h"

// The whole island drawn as the game draws it: every land bought in turn from the middle, stamped
// from the shipped templates, the terrain of each biome on the floor layer. With TILLWICK_PICTURES set
// the pictures are written there as PNGs.

namespace {

class TerrainPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path assets = FindAssetsFolder();
    if (assets.empty() || !LoadSpriteBank(assets.string())) GTEST_SKIP() << "no baked assets";
    SetAssetFolder(assets.string());
    if (!StartHeadlessRenderer(kRoomSize, kRoomSize))
      GTEST_SKIP() << "no headless GL context on this machine";
    // A game run before this one may have picked the surface of its own window.
    SetApplicationSurfaceSize(kRoomSize, kRoomSize);
  }
  void TearDown() override { StopRenderer(); }

  // Draws the room part (x, y, size) over the whole frame, objects as marks.
  Image Draw(const Layer& floor, const std::vector<Vec2>& edges, const std::vector<StampStep>& placed,
             double x, double y, double size) {
    BeginFrame();
    SetView(x, y, size, size, 0);
    DrawSpriteTiled(sprWater, 0, 0, 0, kRoomSize, kRoomSize);
    DrawWaterEdges(edges, {.sprite = sprWaterTile});
    for (auto map = floor.tilemaps.rbegin(); map != floor.tilemaps.rend(); ++map) {
      DrawTiles(map->tileset, map->cells, map->columns, map->x, map->y);
    }
    for (const StampStep& step : placed) {
      if (step.action == StampStep::Action::Create) {
        SetColor(colors::kRed);
        DrawCircle(step.placed.x, step.placed.y, 3);
      } else if (step.action == StampStep::Action::Resource) {
        SetColor(colors::kYellow);
        DrawRectangle(step.x - 2, step.y - 2, step.x + 2, step.y + 2);
      }
    }
    SetColor(colors::kWhite);
    EndFrame();
    return ReadFrame();
  }

  static void Keep(const Image& image, const std::string& name) {
    if (const char* folder = std::getenv("TILLWICK_PICTURES"))
      SaveImagePng(image, std::string(folder) + "/" + name);
  }
};

}  // namespace

TEST_F(TerrainPictures, TheWholeIslandAndOneLandUpClose) {
  std::ifstream file(std::string(TILLWICK_SOURCE_DIR) + "/assets/data.txt", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  const LandTemplates templates = ParseLandTemplates(text.str());
  ASSERT_EQ(templates.error, "");

  Terrain terrain;
  Layers layers;
  Layer& floor = layers.Create("Floor", 0, 0);
  terrain.BindLayer(floor);
  LandPools pools = NewLandPools();
  std::vector<StampStep> placed;
  LandSpawner spawner{terrain, pools, templates, false, "Welcome!", "Beware!", [&](const StampStep& step) {
                        placed.push_back(step);
                      }};
  RandomSource rng(4);
  std::vector<Vec2> edges =
      SpawnLand(spawner, LandCentre(kStartLandColumn), LandCentre(kStartLandRow), Biome::Grass, rng)
          .waterEdges;
  for (std::vector<std::array<int, 2>> next = BuyableLands(terrain.lands); !next.empty();
       next = BuyableLands(terrain.lands)) {
    const auto [column, row] =
        next[static_cast<std::size_t>(rng.Int(static_cast<std::int64_t>(next.size()) - 1))];
    edges = SpawnLand(spawner, LandCentre(column), LandCentre(row), LayoutBiome(column, row), rng).waterEdges;
  }
  EXPECT_EQ(terrain.lands.GetLandsOwned(), 49);
  for (int biome = 0; biome < kLandBiomes; ++biome) EXPECT_TRUE(pools[biome].empty()) << biome;

  const Image island = Draw(floor, edges, placed, 0, 0, kRoomSize);
  Keep(island, "island.png");
  // Land and sea read apart: the middle of the start land against the open sea of a ragged corner.
  const std::uint32_t sea = island.Pixel(2, 2);
  int landPixels = 0;
  for (int biome = 0; biome < kLandBiomes; ++biome) {
    for (int y = 0; y < kRoomSize; y += 7) {
      for (int x = 0; x < kRoomSize; x += 7) {
        landPixels +=
            terrain.Floor(Biome(biome)).Get(x / kCellSize, y / kCellSize) != 0 && island.Pixel(x, y) != sea;
      }
    }
  }
  EXPECT_GT(landPixels, (kRoomSize / 7) * (kRoomSize / 7) / 2);

  for (const auto& [name, column, row] :
       {std::tuple{"grass.png", 3, 3}, std::tuple{"desert.png", 5, 3}, std::tuple{"graveyard.png", 1, 3},
        std::tuple{"snow.png", 3, 0}, std::tuple{"volcano.png", 3, 6}}) {
    Keep(Draw(floor, edges, placed, column * kLandSize - 16, row * kLandSize - 16, kLandSize + 32), name);
  }
}
