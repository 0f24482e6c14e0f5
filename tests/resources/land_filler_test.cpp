/*
 * Runs a land filler for one frame and takes a census of what then stands in the world. The
 * fixture provides two rooms, an owned start land and a fixed seed, and its fill helper returns
 * counts by kind name. The tests vary the filler's type, the room, the land and the ground source
 * to see what is planted and when nothing is.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/game_host.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "objects/objects_fixture.h"
#include "objects/placed/parNatural.h"
#include "resources/objBigResSpawner.h"
#include "resources/resource_spawn.h"
#include "world/current_lands.h"

namespace {

class LandFillerTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    const auto assets = FindAssetsFolder();
    ASSERT_TRUE(!assets.empty() && LoadSpriteBank(assets.string()));
    TheRooms().Add({.name = "rmGame", .width = kRoomSize, .height = kRoomSize});
    TheRooms().Add({.name = "rmElsewhere", .width = kRoomSize, .height = kRoomSize});
    // The grid must be in place before a filler runs, since the tests fill this owned land.
    lands.owned.Set(kStartLandColumn, kStartLandRow, true);
    SetCurrentLands(&lands);
    // An island game run before this one leaves its own ground behind.
    SetSpawnGroundSource({});
    SetRandomSeed(9);
  }
  void TearDown() override {
    // The grid is a member of the fixture, so the global pointer to it has to go before the
    // fixture does.
    SetCurrentLands(nullptr);
    SetSpawnGroundSource({});
    TheRooms().Clear();
    ObjectsTest::TearDown();
  }
  // What stands on the land after a filler of `type` had its step.
  std::map<std::string, int> Fill(int type) {
    // Seeded here: entering the room may already have drawn from the dice.
    SetRandomSeed(9);
    Ref<objBigResSpawner> filler =
        Create<objBigResSpawner>(kStartLandColumn * kLandSize + 5, kStartLandRow * kLandSize + 3, 0);
    filler->type = type;
    world().RunFrame();
    // The census below counts every instance, so a filler still alive would appear in it and no
    // result could be empty.
    EXPECT_FALSE(filler) << "a filler lives one step";
    std::map<std::string, int> kinds;
    world().ForEachInstance([&](Instance& made) { kinds[std::string(made.KindName())] += 1; });
    return kinds;
  }
  LandGrid lands;
};

TEST_F(LandFillerTest, TheMinersScrollFillsEveryCellWithRocksThatNeverOverlap) {
  ASSERT_TRUE(EnterRoom("rmGame"));
  const auto kinds = Fill(objBigResSpawner::kRocks);
  for (const char* rock : {"objRock", "objDesertRock", "objCrystal", "objVolcanoRock", "objObsidianRock"}) {
    // The count is asked first because at() throws for a kind that was never made.
    EXPECT_GT(kinds.count(rock) ? kinds.at(rock) : 0, 0) << rock;
  }
  // Nearly every cell is taken (an obsidian rock takes four, and may reach over the land's edge), and
  // no rock stands on another.
  int cells = 0;
  // Ten obsidian rocks and fifty others, for example, count as 90 cells.
  for (const auto& [kind, count] : kinds) cells += kind == "objObsidianRock" ? 4 * count : count;
  EXPECT_GT(cells, kLandCells * kLandCells * 3 / 4);
  world().ForEach<parNatural>([](Instance& rock) {
    EXPECT_FALSE(GridCollision(static_cast<GameObject&>(rock))) << rock.KindName() << " overlaps";
  });
}

TEST_F(LandFillerTest, ADruidsScrollPlantsMostlyTreesAndOutsideTheGameNothing) {
  ASSERT_TRUE(EnterRoom("rmElsewhere"));
  EXPECT_TRUE(Fill(objBigResSpawner::kPlants).empty());
  ASSERT_TRUE(EnterRoom("rmGame"));
  const auto kinds = Fill(objBigResSpawner::kPlants);
  EXPECT_GT(kinds.at("objTree"), 60);  // two cells in three
  EXPECT_GT(kinds.at("objBush") + kinds.at("objFlower"), 0);
}

TEST_F(LandFillerTest, ADruidsScrollOnTheVolcanoPlantsTreesAndEmberFlowers) {
  lands.owned.Set(0, 6, true);
  ASSERT_TRUE(EnterRoom("rmGame"));
  // The type is left at its default, which plants here.
  Create<objBigResSpawner>(0, 6 * kLandSize, 0);
  world().RunFrame();
  std::map<std::string, int> kinds;
  world().ForEachInstance([&](Instance& made) { kinds[std::string(made.KindName())] += 1; });
  // This check must precede the lookups below, since operator[] adds a missing kind with a count
  // of zero.
  EXPECT_EQ(kinds.size(), 2u);
  EXPECT_GT(kinds["objTree"], kinds["objRerudubloom"]);
  EXPECT_GT(kinds["objRerudubloom"], 20);
}

TEST_F(LandFillerTest, AFloodedLandReceivesNothing) {
  // The land stays owned and the room is the right one, so water everywhere is the one thing that
  // can stop the rocks.
  SetSpawnGroundSource([this] {
    SpawnGround ground;
    ground.lands = &lands;
    ground.water = [](double, double) { return true; };
    return ground;
  });
  ASSERT_TRUE(EnterRoom("rmGame"));
  EXPECT_TRUE(Fill(objBigResSpawner::kRocks).empty());
}

}  // namespace
