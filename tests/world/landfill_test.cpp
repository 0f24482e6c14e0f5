/*
 * Tests adding and removing single cells of land, by the local player and on a partner's request.
 * The fixture lays a small island in the game world's terrain, and the tests compare its tiles
 * before and after, along with the player's energy and the dropped items. Net role and session are
 * shared by the whole process, so the fixture puts them back after each test.
 */
#include "world/landfill.h"

#include <gtest/gtest.h>

#include "../crafting/crafting_fixture.h"
#include "app/game_host.h"
#include "engine/graphics/sprite.h"
#include "net/session/roles.h"
#include "net/session/session_globals.h"
#include "world/floors.h"
#include "world/game_world.h"

namespace {

constexpr double kCell = 16;

// Gives the middle of a cell in pixels, so At(11) is 184.
double At(int cell) { return cell * kCell + 8; }

// An island of 4 by 4 cells at cells 10 to 13, in open water.
class LandfillTest : public SpritedCraftingTest {
 protected:
  void SetUp() override {
    SpritedCraftingTest::SetUp();
    for (int column = 10; column < 14; ++column)
      for (int row = 10; row < 14; ++row) AddLand(column, row);
    // AddLand lays plain full tiles. The refresh turns the outer ones into shores, which the tests
    // need to see a coast change.
    terrain().RefreshTiles();
  }
  void TearDown() override {
    SetNetRole(NetRole::NotConnected);
    TheSession() = {};
    SpritedCraftingTest::TearDown();
  }
  static Terrain& terrain() { return TheGameWorld().terrain; }
  static void AddLand(int column, int row) {
    // The biome is taken from the position, since a tile goes to the floor of its biome.
    terrain().AddTile(At(column), At(row), kFullTile, terrain().lands.GetBiome(At(column), At(row)));
  }
  static int FloorAt(int column, int row) {
    return terrain().ZoneFloorTilemapFetch(At(column), At(row)).Get(column, row);
  }
  static objPlayer& Player() { return *LocalPlayer(); }
};

TEST_F(LandfillTest, LandfillJoinsTheCoastAndThePlayerPaysForIt) {
  ASSERT_EQ(FloorAt(14, 11), 0);
  // Cell (13, 11) lies on the island's right edge, next to the cell about to be filled.
  const int shoreBefore = FloorAt(13, 11);
  const double energy = Player().energy;
  PlaceLandfill(Player(), At(14), At(11));
  EXPECT_NE(FloorAt(14, 11), 0);
  EXPECT_NE(FloorAt(14, 11), kFullTile) << "the plain tile is retiled as a shore";
  EXPECT_NE(FloorAt(13, 11), shoreBefore) << "the old shore is inland on that side now";
  EXPECT_LT(Player().energy, energy);
  EXPECT_EQ(Player().atkCd, 15);
}

TEST_F(LandfillTest, RemovingLandTakesItsFloorsAndGivesBothBack) {
  CreateTile(At(11), At(11), static_cast<int>(FloorKind::Stone));
  RemoveLandfill(Player(), At(11), At(11));
  EXPECT_EQ(FloorAt(11, 11), 0);
  EXPECT_FALSE(CheckTilemap(At(11), At(11)));
  std::vector<Item> dropped;
  for (const Drop& drop : drops_) dropped.push_back(drop.item);
  // The order is checked too: the land's own item drops before that of the floor on it.
  EXPECT_EQ(dropped, (std::vector<Item>{Item::Landfill, Item::StoneFloor}));
  // The hole is water with shores round it.
  EXPECT_TRUE(terrain().WaterCollision(At(11), At(11)));
  // Cell (12, 11) was inland until its left neighbour was taken away.
  EXPECT_NE(FloorAt(12, 11), kFullTile);
}

TEST_F(LandfillTest, APartnersLandfillIsCheckedBeforeItIsMade) {
  SetNetRole(NetRole::Host);
  // This cell is accepted further down, so here only the missing permission can refuse it.
  EXPECT_FALSE(ReceivePartnerLandfill(At(14), At(12))) << "the host has not let the partner build land";
  TheSession().ClientCanBuyIsland = true;
  EXPECT_FALSE(ReceivePartnerLandfill(At(12), At(12))) << "already land";
  EXPECT_FALSE(ReceivePartnerLandfill(-40, At(12))) << "off the room";
  // NaN compares false with any bound, so a plain check for too small or too large would let it
  // through.
  EXPECT_FALSE(ReceivePartnerLandfill(std::nan(""), At(12)));
  const double energy = Player().energy;
  // The offsets keep the point, (237, 197), inside cell (14, 12), so a request need not name the
  // exact middle.
  EXPECT_TRUE(ReceivePartnerLandfill(At(14) + 5, At(12) - 3));
  EXPECT_NE(FloorAt(14, 12), 0);
  EXPECT_LT(Player().energy, energy) << "the host's own player pays, as the sender's did";
}

}  // namespace
