/*
 * Placements are tried on cells under different terrain, creatures, buildings and land ownership,
 * and random draws are checked against their biome. Most tests arrange the lands and instances,
 * take an occupancy snapshot of the ground, then pass both to ResourceSpawn, which returns the new
 * instance or null when it refuses. A successful placement marks the snapshot, so reusing one
 * makes later calls see earlier ones. The last test does the same through a snapshot held under a
 * handle.
 */
#include "resources/resource_spawn.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/game_host.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "objects/creatures/parAlly.h"
#include "objects/objects_fixture.h"
#include "objects/placed/parStructure.h"
#include "world/instance_registry.h"
#include "world/world_camera.h"

namespace {

// Serves as the player when added to Players(), and as an ordinary creature in the way when it is
// not.
class tstStroller : public parAlly {};
TILLWICK_KIND(tstStroller, {.parent = "parAlly"});
class tstSpawnShed : public parStructure {};
TILLWICK_KIND(tstSpawnShed, {.parent = "parStructure"});

// The spawn functions take the kind as an int, which also admits ids beyond Spawn::Count, as a
// test below uses.
constexpr int kRock = static_cast<int>(Spawn::Rock);

class ResourceSpawnTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    const auto assets = FindAssetsFolder();
    ASSERT_TRUE(!assets.empty() && LoadSpriteBank(assets.string()));
    // One owned land is the starting point; tests that need more, another or none change it before
    // taking a snapshot.
    lands.owned.Set(kStartLandColumn, kStartLandRow, true);
    // The ground points at the fixture's grid, so later ownership changes are seen through it, and
    // copies of the ground share the same grid.
    ground.lands = &lands;
    SetRandomSeed(5);
  }
  // The top-left corner of a cell of the middle land.
  static SpawnCell Cell(int c, int r) {
    // Land index times land size gives the land's corner, and the cell index times cell size is
    // added to that, all in world pixels.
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
  // The cell is given by its corner, but the instance stands 8 pixels further in on both axes.
  // Distances in the tests below are measured from that point.
  EXPECT_DOUBLE_EQ(rock->x, cell.x + 8);
  EXPECT_DOUBLE_EQ(rock->y, cell.y + 8);
  // Same snapshot and same cell, so the mark left by the first rock refuses this one; the
  // neighbouring cell is still free.
  EXPECT_EQ(ResourceSpawn(snapshot, ground, kRock, cell, false), nullptr);
  EXPECT_NE(ResourceSpawn(snapshot, ground, kRock, Cell(5, 4), false), nullptr);
}

TEST_F(ResourceSpawnTest, WhatRefusesAPoint) {
  struct Case {
    const char* what;
    // Either edits the case's own copy of the ground or places instances in the shared world.
    std::function<void(SpawnGround&)> arrange;
    // Goes to ResourceSpawn as its last argument. With true the player 24 pixels from the cell's
    // corner refuses the point, with false the same player does not.
    bool avoids;
    // Goes to ResourceSnapshot; false leaves the floor out, so a floor that refuses the point in
    // one row allows it in the next.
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
    // A fresh copy per case keeps a water or floor callback from carrying over into the next one.
    SpawnGround g = ground;
    // Players and instances do carry over between cases, and all cases use the same cell, so what
    // the previous one placed has to go before the next is arranged.
    Players().clear();
    world().ForEachInstance([](Instance& made) { DestroyInstance(made, false); });
    world().RunFrame();
    c.arrange(g);
    OccupancySnapshot snapshot = ResourceSnapshot(g, c.tilemaps);
    EXPECT_EQ(ResourceSpawn(snapshot, g, kRock, cell, c.avoids) != nullptr, c.placed);
  }
}

// With more than two lands a building keeps spawns 48 pixels off, out of view too; a torch nearer than
// any building is passed over, and everything is as awake as before once the placement is done.
TEST_F(ResourceSpawnTest, BuildingsKeepSpawnsAwayEvenCulledButLightsDoNot) {
  // With the starting land these two make three owned lands, enough for the building distance to
  // apply.
  lands.owned.Set(kStartLandColumn + 1, kStartLandRow, true);
  lands.owned.Set(kStartLandColumn, kStartLandRow + 1, true);
  const SpawnCell cell = Cell(6, 6);
  // The point where the rock will stand. The torch at 28 pixels and the shed at 44 are both within
  // the 48, so distance alone does not explain why only the shed refuses.
  const double cx = cell.x + 8, cy = cell.y + 8;
  Instance* torch = world().Create(FindKind("objTorch"), cx + 28, cy);
  ASSERT_NE(torch, nullptr);
  Instance* rock = nullptr;
  {
    // This snapshot is confined to the block; the second one is taken after the shed is in the
    // world.
    OccupancySnapshot snapshot = ResourceSnapshot(ground);
    rock = ResourceSpawn(snapshot, ground, kRock, cell, true);
    EXPECT_NE(rock, nullptr) << "the torch alone";
  }
  EXPECT_TRUE(torch->Active());
  // The first rock is removed so that the refusal below cannot be put down to it.
  if (rock) DestroyInstance(*rock, false);

  tstSpawnShed& shed = Place<tstSpawnShed>(cx + 44, cy, 16);
  // The view is moved to the world's corner, far from the middle land, so the cull puts the shed
  // to sleep.
  TheCameraRect() = {0, 0, 100, 100};
  CullObject(KindOf<parStructure>());
  ASSERT_FALSE(shed.Active());
  OccupancySnapshot snapshot = ResourceSnapshot(ground);
  EXPECT_EQ(ResourceSpawn(snapshot, ground, kRock, cell, true), nullptr) << "the culled shed";
  EXPECT_FALSE(shed.Active());
  // The cull of structures took the torch as well, and the placement must leave both asleep.
  EXPECT_FALSE(torch->Active());
}

TEST_F(ResourceSpawnTest, RandomPlacementsStayOnOwnedLandsAndDrawByTheirBiome) {
  lands.owned.Set(kStartLandColumn, kStartLandRow, false);
  lands.owned.Set(0, 6, true);  // a volcano land only
  ASSERT_EQ(LayoutBiome(0, 6), Biome::Volcano);
  OccupancySnapshot snapshot = ResourceSnapshot(ground);
  std::set<std::string> kinds;
  for (int i = 0; i < 30; ++i) {
    // No kind and an empty cell leave both the kind and the place to the draw.
    Instance* made = ResourceSpawn(snapshot, ground, std::nullopt, {}, false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(LandOf(made->x), 0);
    EXPECT_EQ(LandOf(made->y), 6);
    kinds.insert(std::string(made->KindName()));
  }
  EXPECT_EQ(kinds.count("objTree"), 0u);
  EXPECT_EQ(kinds.count("objVolcanoRock"), 1u);
}

// With no land owned at all (the first land given up by a mod, say) a draw still ends: it keeps to the
// middle land instead of drawing unowned lands for ever.
TEST_F(ResourceSpawnTest, WithNoLandOwnedADrawStillEnds) {
  lands.owned.Set(kStartLandColumn, kStartLandRow, false);
  ASSERT_EQ(lands.GetLandsOwned(), 0);
  OccupancySnapshot snapshot = ResourceSnapshot(ground);
  for (int i = 0; i < 5; ++i) {
    const Instance* made = ResourceSpawn(snapshot, ground, std::nullopt, {}, false);
    // A draw may give nothing here. What matters is that the call returns, and that anything it
    // does place is on the middle land.
    if (!made) continue;
    EXPECT_EQ(LandOf(made->x), kStartLandColumn);
    EXPECT_EQ(LandOf(made->y), kStartLandRow);
  }
}

TEST_F(ResourceSpawnTest, AFullLandGivesNothingAndAKindWithoutAnObjectCreatesNothing) {
  OccupancySnapshot snapshot = ResourceSnapshot(ground);
  // With every cell blocked, even a call that names no cell finds no place.
  snapshot.cells.Fill(kSnapshotBlocked);
  EXPECT_EQ(ResourceSpawn(snapshot, ground, kRock), nullptr);
  // The id lies past the named kinds. The rock then goes into the same cell, which shows that the
  // kind was refused and not the place.
  EXPECT_FALSE(ResourceSpawnSingle(ground, static_cast<int>(Spawn::Count) + 1, Cell(1, 1)));
  EXPECT_TRUE(ResourceSpawnSingle(ground, kRock, Cell(1, 1)));
}

}  // namespace

namespace {

TEST_F(ResourceSpawnTest, AStampedLandsRandomResourceIsOfTheBiomeItIsStampedAs) {
  // The override decides the biome for the stamp, whatever the layout says about the land.
  lands.biomeOverride = Biome::Snow;
  std::set<std::string> kinds;
  for (int i = 0; i < 80; ++i) {
    if (Instance* made = SpawnStampResource(lands, 100, 100)) kinds.insert(std::string(made->KindName()));
  }
  // Only what the snow grows and shelters: its trees, crystals and lavender, butterflies and sheep.
  const std::set<std::string> snow{"objTree", "objCrystal", "objLavender", "objButterfly", "objSheep"};
  // A subset check: butterflies and sheep may be missing from the eighty draws, but a kind outside
  // the list fails. Trees and crystals must appear.
  for (const std::string& kind : kinds) EXPECT_TRUE(snow.contains(kind)) << kind;
  EXPECT_TRUE(kinds.contains("objTree"));
  EXPECT_TRUE(kinds.contains("objCrystal"));
}

}  // namespace

// A mod's snapshot is the one its placements use: taken without floors it lets a rock stand on a laid
// floor, and each placement marks it for the next. Only the latest handle finds it.
TEST_F(ResourceSpawnTest, AModsSnapshotKeepsItsFloorRuleAndItsPlacements) {
  // The floor covers every point, so a rock can only be placed through a snapshot that leaves
  // floors out.
  ground.floor = [](double, double) { return true; };
  const int handle = HoldModSnapshot(ground, false);
  ASSERT_NE(HeldModSnapshot(handle), nullptr);
  EXPECT_NE(ResourceSpawn(*HeldModSnapshot(handle), ground, kRock, Cell(4, 4), false), nullptr);
  EXPECT_EQ(ResourceSpawn(*HeldModSnapshot(handle), ground, kRock, Cell(4, 4), false), nullptr);
  // Uses a different cell from the rock above, so the refusal comes from the floor and not from an
  // earlier placement.
  OccupancySnapshot withFloors = ResourceSnapshot(ground);
  EXPECT_EQ(ResourceSpawn(withFloors, ground, kRock, Cell(6, 4), false), nullptr) << "floors block";
  // A handle that has not been given out finds nothing, even while a snapshot is held.
  EXPECT_EQ(HeldModSnapshot(handle + 1), nullptr);
  HoldModSnapshot(ground, true);
  EXPECT_EQ(HeldModSnapshot(handle), nullptr) << "a newer snapshot replaces it";
}
