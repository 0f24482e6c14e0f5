#include "resources/resource_spawn.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/game_host.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "objects/creatures/parAlly.h"
#include "objects/objects_fixture.h"

namespace {

class tstStroller : public parAlly {};
TILLWICK_KIND(tstStroller, {.parent = "parAlly"});

constexpr int kRock = static_cast<int>(Spawn::Rock);

class ResourceSpawnTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    const auto assets = FindAssetsFolder();
    ASSERT_TRUE(!assets.empty() && LoadSpriteBank(assets.string()));
    lands.owned.Set(kStartLandColumn, kStartLandRow, true);
    ground.lands = &lands;
    SetRandomSeed(5);
  }
  // The top-left corner of a cell of the middle land.
  static SpawnCell Cell(int c, int r) {
    return {double(kStartLandColumn * kLandSize + c * kCellSize),
            double(kStartLandRow * kLandSize + r * kCellSize)};
  }
  LandGrid lands;
  SpawnGround ground;
};

TEST_F(ResourceSpawnTest, ACellTakesOnePlacementAndTheSnapshotRemembersIt) {
  OccupancySnapshot snapshot = ResourceSnapshot(ground);
  const SpawnCell cell = Cell(4, 4);
  Instance* rock = ResourceSpawn(snapshot, ground, kRock, cell, false);
  ASSERT_NE(rock, nullptr);
  EXPECT_EQ(rock->KindName(), "objRock");
  EXPECT_DOUBLE_EQ(rock->x, cell.x + 8);
  EXPECT_DOUBLE_EQ(rock->y, cell.y + 8);
  EXPECT_EQ(ResourceSpawn(snapshot, ground, kRock, cell, false), nullptr);
  EXPECT_NE(ResourceSpawn(snapshot, ground, kRock, Cell(5, 4), false), nullptr);
}

TEST_F(ResourceSpawnTest, WhatRefusesAPoint) {
  struct Case {
    const char* what;
    std::function<void(SpawnGround&)> arrange;
    bool avoids;
    bool tilemaps;
    bool placed;
  };
  const SpawnCell cell = Cell(6, 6);
  const Case cases[] = {
      {"a free cell", [](SpawnGround&) {}, true, true, true},
      {"water", [](SpawnGround& g) { g.water = [](double, double) { return true; }; }, false, true, false},
      {"a floor", [](SpawnGround& g) { g.floor = [](double, double) { return true; }; }, false, true, false},
      {"a floor left out of the snapshot",
       [](SpawnGround& g) { g.floor = [](double, double) { return true; }; }, false, false, true},
      {"tilled soil", [](SpawnGround& g) { g.dirt = [](double, double) { return true; }; }, false, true,
       false},
      {"the player beside it",
       [&](SpawnGround&) { Players().push_back(Ref<parEntity>(&Place<tstStroller>(cell.x + 24, cell.y))); },
       true, true, false},
      {"the player beside it, distance not asked",
       [&](SpawnGround&) { Players().push_back(Ref<parEntity>(&Place<tstStroller>(cell.x + 24, cell.y))); },
       false, true, true},
      {"a creature standing in the cell", [&](SpawnGround&) { Place<tstStroller>(cell.x, cell.y); }, false,
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpawnGround g = ground;
    Players().clear();
    world().ForEachInstance([](Instance& made) { DestroyInstance(made, false); });
    world().RunFrame();
    c.arrange(g);
    OccupancySnapshot snapshot = ResourceSnapshot(g, c.tilemaps);
    EXPECT_EQ(ResourceSpawn(snapshot, g, kRock, cell, c.avoids) != nullptr, c.placed);
  }
}

TEST_F(ResourceSpawnTest, RandomPlacementsStayOnOwnedLandsAndDrawByTheirBiome) {
  lands.owned.Set(kStartLandColumn, kStartLandRow, false);
  lands.owned.Set(0, 6, true);  // a volcano land only
  ASSERT_EQ(LayoutBiome(0, 6), Biome::Volcano);
  OccupancySnapshot snapshot = ResourceSnapshot(ground);
  std::set<std::string> kinds;
  for (int i = 0; i < 30; ++i) {
    Instance* made = ResourceSpawn(snapshot, ground, std::nullopt, {}, false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(LandOf(made->x), 0);
    EXPECT_EQ(LandOf(made->y), 6);
    kinds.insert(std::string(made->KindName()));
  }
  EXPECT_EQ(kinds.count("objTree"), 0u);
  EXPECT_EQ(kinds.count("objVolcanoRock"), 1u);
}

TEST_F(ResourceSpawnTest, AFullLandGivesNothingAndAKindWithoutAnObjectCreatesNothing) {
  OccupancySnapshot snapshot = ResourceSnapshot(ground);
  snapshot.cells.Fill(kSnapshotBlocked);
  EXPECT_EQ(ResourceSpawn(snapshot, ground, kRock), nullptr);
  EXPECT_FALSE(ResourceSpawnSingle(ground, static_cast<int>(Spawn::Count) + 1, Cell(1, 1)));
  EXPECT_TRUE(ResourceSpawnSingle(ground, kRock, Cell(1, 1)));
}

}  // namespace

namespace {

TEST_F(ResourceSpawnTest, AStampedLandsRandomResourceIsOfTheBiomeItIsStampedAs) {
  lands.biomeOverride = Biome::Snow;
  std::set<std::string> kinds;
  for (int i = 0; i < 80; ++i) {
    if (Instance* made = SpawnStampResource(lands, 100, 100)) kinds.insert(std::string(made->KindName()));
  }
  // Only what the snow grows and shelters: its trees, crystals and lavender, butterflies and sheep.
  const std::set<std::string> snow{"objTree", "objCrystal", "objLavender", "objButterfly", "objSheep"};
  for (const std::string& kind : kinds) EXPECT_TRUE(snow.contains(kind)) << kind;
  EXPECT_TRUE(kinds.contains("objTree"));
  EXPECT_TRUE(kinds.contains("objCrystal"));
}

}  // namespace
