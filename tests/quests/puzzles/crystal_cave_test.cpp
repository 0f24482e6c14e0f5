#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "assets/art/puzzles.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "player/objPlayer.h"
#include "quests/dungeons/dungeon_doors.h"
#include "quests/dungeons/dungeon_rooms.h"
#include "quests/puzzles/objLaserEmitter.h"
#include "quests/puzzles/objMinecart.h"
#include "quests/puzzles/objMirror.h"
#include "resources/objTreasureChest.h"
#include "save/load/game_run.h"
#include "world/game_world.h"
#include "world/instance_registry.h"

namespace {

// The crystal cave as the game builds it from its map, played through by its pieces' own use events;
// the ice rod's part is done as its bolt does it, by freezing what it strikes for four seconds.
class CrystalCave : public GameRun {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    ASSERT_TRUE(EnterRoom("rmCrystalCave"));
    Frames(30);
  }
  // The island's terrain counts again for the tests that follow in this process.
  void TearDown() override {
    GameRun::TearDown();
    RegistryClear();
    TheGameWorld().terrain.inGameRoom = true;
    ThePlayerWorld().inGameRoom = true;
  }
  template <class T>
  T* At(int column, int row) {
    T* found = nullptr;
    TheWorld().ForEach<T>([&](T& each) {
      if (each.x == column * 16 + 8 && each.y == row * 16 + 8) found = &each;
    });
    return found;
  }
  // A door fills the 2 by 2 block of cells whose top left is given.
  bool DoorStands(int column, int row) {
    bool found = false;
    TheWorld().ForEach<objDungeonDoor>([&](objDungeonDoor& door) {
      if (door.x == (column + 1) * 16 && door.y == (row + 1) * 16) found = true;
    });
    return found;
  }
  // Turns a mirror `turns` quarters, waiting out each turn's lockout.
  void Turn(int column, int row, int turns) {
    objMirror* mirror = At<objMirror>(column, row);
    ASSERT_NE(mirror, nullptr) << column << "," << row;
    for (int i = 0; i < turns; ++i) {
      mirror->OnUse();
      Frames(20);
    }
  }
  // Freezes what stands there as an ice bolt would, again and again while `frames` run.
  void KeepFrozen(GameObject& thing, int frames) {
    for (int i = 0; i < frames; i += 60) {
      thing.freeze = 240;
      Frames(60);
    }
  }
};

TEST_F(CrystalCave, ItsPiecesCarryTheirWiring) {
  std::vector<double> frames;
  int bossDoors = 0;
  TheWorld().ForEach<objDungeonDoor>([&](objDungeonDoor& door) {
    if (door.frozen) frames.push_back(door.imageIndex);
    if (door.bossDoor) bossDoors += 1;
  });
  EXPECT_EQ(frames, (std::vector<double>{3, 1, 3, 0, 0, 0, 3, 1, 2}));
  EXPECT_EQ(bossDoors, 1);
  std::vector<double> aims;
  TheWorld().ForEach<objLaserEmitter>([&](objLaserEmitter& emitter) { aims.push_back(emitter.aim); });
  EXPECT_EQ(aims, (std::vector<double>{180, 90, 90}));
  std::vector<int> tracks;
  int laserCarts = 0;
  TheWorld().ForEach<objMinecart>([&](objMinecart& cart) {
    tracks.push_back(cart.path_source_asset);
    if (cart.LaserCart()) laserCarts += cart.path_source_asset == 6 ? 1 : 10;
  });
  EXPECT_EQ(tracks, (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(laserCarts, 1);
  std::vector<int> secrets;
  int bossRooms = 0;
  TheWorld().ForEach<objDungeonRoom>([&](objDungeonRoom& region) {
    if (region.secretRoom) secrets.push_back(region.secretRoom);
    if (region.bossRoom) bossRooms += 1;
  });
  EXPECT_EQ(secrets, (std::vector<int>{101058, 101059, 101060}));
  EXPECT_EQ(bossRooms, 1);
  for (const int wall : secrets) EXPECT_NE(TheWorld().Find(wall), nullptr) << wall;
  int rods = 0;
  TheWorld().ForEach<objTreasureChest>([&](objTreasureChest& chest) { rods += chest.setReward == 182; });
  EXPECT_EQ(rods, 1);
}

// Every ice door has a beam that melts it, reached as a player reaches it: mirrors turned, the brazier
// in a beam frozen, the carts sent along their rails, and the key thawed by the frozen cart's beam.
TEST_F(CrystalCave, EveryIceDoorMeltsUnderItsBeamAndTheKeyOpensTheBossDoor) {
  // Left alone, no beam reaches a door: each waits for the player.
  Frames(500);
  for (const auto& [column, row] :
       {std::pair{30, 63}, std::pair{30, 54}, std::pair{22, 41}, std::pair{45, 41}, std::pair{16, 34},
        std::pair{6, 41}, std::pair{31, 27}, std::pair{8, 27}, std::pair{47, 18}, std::pair{47, 8}}) {
    EXPECT_TRUE(DoorStands(column, row)) << column << "," << row;
  }
  // The entrance: the first turn sends the beam into the nook's door, the third into the way on.
  Turn(30, 58, 1);
  Frames(500);
  EXPECT_FALSE(DoorStands(30, 63));
  Turn(30, 58, 2);
  Frames(500);
  EXPECT_FALSE(DoorStands(30, 54));
  // The rail hall's mirror, across the chasm: east to the alcove, then round to the ice rod's door.
  Turn(27, 41, 1);
  Frames(500);
  EXPECT_FALSE(DoorStands(45, 41));
  Turn(27, 41, 2);
  Frames(500);
  EXPECT_FALSE(DoorStands(22, 41));
  // The brazier in that beam, frozen, splits it into the crossroads' door and the alcove's.
  objDungeonLantern* brazier = At<objDungeonLantern>(16, 41);
  ASSERT_NE(brazier, nullptr);
  KeepFrozen(*brazier, 600);
  EXPECT_FALSE(DoorStands(16, 34));
  EXPECT_FALSE(DoorStands(6, 41));
  // The laser cart lights the crossroads' mirror from below: east to the key hall, west to the gallery.
  objMinecart* laser = At<objMinecart>(13, 32);
  ASSERT_NE(laser, nullptr);
  laser->OnUse();
  Frames(120);
  Turn(26, 27, 1);
  Frames(500);
  EXPECT_FALSE(DoorStands(31, 27));
  Turn(26, 27, 2);
  Frames(500);
  EXPECT_FALSE(DoorStands(8, 27));
  // The key hall: its lens through the mirror melts the way up; the cart rides into the beam, and
  // frozen there splits it onto the key.
  Turn(47, 25, 1);
  Frames(500);
  EXPECT_FALSE(DoorStands(47, 18));
  objMinecart* cart = At<objMinecart>(37, 30);
  ASSERT_NE(cart, nullptr);
  cart->OnUse();
  Frames(120);
  EXPECT_EQ(cart->x, 47 * 16 + 8);
  objBossKey* key = At<objBossKey>(52, 30);
  ASSERT_NE(key, nullptr);
  EXPECT_FALSE(key->usable);
  KeepFrozen(*cart, 600);
  EXPECT_TRUE(key->solved);
  EXPECT_TRUE(key->usable);
  // Carried into the antechamber, the key flies to the boss door and both are gone.
  key->OnUse();
  objPlayer& player = *LocalPlayer();
  for (const int row : {25, 19, 14}) {
    player.x = 47 * 16 + 16;
    player.y = row * 16 + 8;
    Frames(60);
  }
  Frames(200);
  EXPECT_FALSE(DoorStands(47, 8));
}

}  // namespace
