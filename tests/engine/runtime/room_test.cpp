/*
 * Writes small room files to a temporary folder, loads them into the global room list and checks
 * what entering, changing and restarting rooms does to instances, layers and tile maps. The test
 * kinds append a line to the shared Journal from their events, so the order of events can be
 * compared as text. The fixture rewrites the files and reloads the list before each of its tests.
 * Room changes that are requested take effect only in RunFrame, so the tests run a frame before
 * they check the result. Malformed room text goes straight to ParseRoom, without the fixture.
 */
#include "engine/runtime/room.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/base/format.h"
#include "engine/io/files.h"
#include "engine/runtime/fixture.h"
#include "engine/runtime/reflection.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class tstRock : public Instance {
 public:
  int hp = 3;
  std::string label = "rock";
  void OnCreate() override { Journal().push_back(Format("create {} hp {}", Id(), hp)); }
  void OnRoomStart() override { Journal().push_back(Format("room start {} hp {}", Id(), hp)); }
  void OnRoomEnd() override { Journal().push_back(Format("room end {}", Id())); }
  void OnDestroy() override { Journal().push_back(Format("destroy {}", Id())); }
  void OnCleanUp() override { Journal().push_back(Format("clean-up {}", Id())); }
  // The "fields" object of a placed instance sets these by name: 100010 starts with hp 3 and has 5
  // by room start.
  TILLWICK_FIELDS(tstRock, Instance, hp, label)
};
TILLWICK_KIND(tstRock, {});

class tstKeeper : public Instance {
 public:
  // Only room start is written down, so the keeper's creation and room end leave no line in the
  // expected journals.
  void OnRoomStart() override { Journal().push_back("keeper room start"); }
};
TILLWICK_KIND(tstKeeper, {.persistent = true});

// The cast is unchecked, so only tstRock placements may name this function. Multiplying shows what
// it started from: the default 3 becomes 30.
void BigRock(Instance& instance) { static_cast<tstRock&>(instance).hp *= 10; }
TILLWICK_CREATION("BigRock", BigRock);

// Cells fill row by row: 1, 2, 3 make row 0 and 4 starts row 1, which leaves two of the six cells
// unlisted.
constexpr std::string_view kMeadow = R"({
  "width": 320, "height": 160, "speed": 60,
  "layers": [
    {"name": "Floor", "depth": 500,
     "tilemaps": [{"tileset": "tsRoomTest", "columns": 3, "rows": 2, "x": 0, "y": 0, "cells": [1, 2, 3, 4]}]},
    {"name": "Instances", "depth": 0,
     "instances": [
       {"id": 100010, "kind": "tstRock", "x": 32, "y": 48, "fields": {"hp": 5, "label": "mossy \u00e9"}},
       {"id": 100011, "kind": "tstRock", "x": 64, "y": 48, "create": "BigRock"},
       {"id": 100012, "kind": "tstKeeper", "x": 0, "y": 0}]}]})";

constexpr std::string_view kCave = R"({"width": 100, "height": 100,
  "layers": [{"name": "Instances", "instances": [{"id": 100020, "kind": "tstRock", "x": 1, "y": 2}]}]})";

class RoomTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // This runs before every test of the fixture, and the tileset may still be there from an
    // earlier one.
    if (!FindTileset("tsRoomTest")) AddTileset({.name = "tsRoomTest"});
    // The process id keeps test processes running at the same time out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() / Format("tillwick-rooms-{}", ::getpid());
    std::filesystem::create_directories(folder_ / "assets" / "rooms");
    ASSERT_TRUE(FilesOpen(folder_ / "data", folder_ / "assets"));
    const std::filesystem::path rooms = folder_ / "assets" / "rooms";
    std::ofstream(rooms / "order.txt") << "# play order\nrmMeadow\nrmCave\n";
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // LoadFolder reads them.
    std::ofstream(rooms / "rmMeadow.json") << kMeadow;
    std::ofstream(rooms / "rmCave.json") << kCave;
    TheRooms().Clear();
    ASSERT_TRUE(TheRooms().LoadFolder("rooms"));
    Journal().clear();
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    RuntimeTest::TearDown();
  }
  std::filesystem::path folder_;
};

TEST_F(RoomTest, RoomsPlaceInstancesWithFixedIdsAndCreationData) {
  ASSERT_TRUE(EnterRoom("rmMeadow"));
  EXPECT_EQ(CurrentRoomName(), "rmMeadow");
  EXPECT_DOUBLE_EQ(world().RoomWidth(), 320);
  // Create runs first, then the fields, then the creation function; room start comes after them all.
  EXPECT_THAT(Journal(), ElementsAre("create 100010 hp 3", "create 100011 hp 3", "room start 100010 hp 5",
                                     "room start 100011 hp 30", "keeper room start"));
  auto* mossy = dynamic_cast<tstRock*>(world().Find(100010));
  ASSERT_NE(mossy, nullptr);
  EXPECT_EQ(mossy->label, "mossy \xc3\xa9");
  EXPECT_DOUBLE_EQ(mossy->x, 32);
  // Run-time ids start above every placed one.
  EXPECT_GT(Create<tstRock>(0, 0).Id(), 100020);

  Layer* floor = world().GetLayers().Find("Floor");
  ASSERT_NE(floor, nullptr);
  ASSERT_EQ(floor->tilemaps.size(), 1u);
  const Tilemap& map = floor->tilemaps.front();
  EXPECT_EQ(map.Get(2, 0), 3);
  // Cells the file leaves out are empty; outside the map reads 0 and writes go nowhere.
  EXPECT_EQ(map.Get(2, 1), 0);
  // Column 3 is one past the end. Without a check on the column, 0 * 3 + 3 would reach the 4 that
  // belongs to row 1.
  EXPECT_EQ(map.Get(3, 0), 0);
  EXPECT_EQ(map.GetAt(17, 1), 2);
  // NaN compares false with every bound, so a plain range test can let it through to an undefined
  // conversion to an integer.
  EXPECT_EQ(map.GetAt(std::nan(""), 1), 0);
  floor->tilemaps.front().Set(-1, 0, 9);
  floor->tilemaps.front().SetAt(1, std::nan(""), 9);
  EXPECT_EQ(map.Get(-1, 0), 0);
  // The first cell still holds 1, so neither stray write was clamped onto it.
  EXPECT_EQ(map.Get(0, 0), 1);
}

TEST_F(RoomTest, ChangingRoomsEndsTheOldOneAndKeepsThePersistent) {
  ASSERT_TRUE(EnterRoom("rmMeadow"));
  Ref<Instance> keeper = Ref<Instance>::FromId(100012);
  Ref<Instance> rock = Ref<Instance>::FromId(100010);
  Journal().clear();
  ASSERT_TRUE(RoomGotoNext());
  // Nothing happens until the frame ends.
  EXPECT_EQ(CurrentRoomName(), "rmMeadow");
  world().RunFrame();
  EXPECT_EQ(CurrentRoomName(), "rmCave");
  // Room end runs first for everyone; the room's own instances get clean-up but no destroy event.
  EXPECT_THAT(Journal(),
              ElementsAre("room end 100010", "room end 100011", "clean-up 100010", "clean-up 100011",
                          "create 100020 hp 3", "keeper room start", "room start 100020 hp 3"));
  EXPECT_TRUE(keeper);
  EXPECT_FALSE(rock);
  EXPECT_EQ(world().GetLayers().Find("Floor"), nullptr);

  // Restart makes the room's instances afresh; the persistent keeper is not placed twice.
  Ref<Instance> first = Ref<Instance>::FromId(100020);
  // This goes back to rmMeadow, whose file lists keeper 100012 again while the first one is still
  // alive.
  ASSERT_TRUE(RoomGotoPrevious());
  world().RunFrame();
  EXPECT_EQ(world().Count(KindOf<tstKeeper>()), 1);
  RoomRestart();
  world().RunFrame();
  EXPECT_EQ(CurrentRoomName(), "rmMeadow");
  EXPECT_FALSE(first);
  // Two rocks rather than four: the restart removed the old pair before the count.
  EXPECT_EQ(world().Count(KindOf<tstRock>()), 2);
  EXPECT_EQ(RoomNext(1), -1);
  EXPECT_EQ(RoomPrevious(0), -1);
  EXPECT_FALSE(RoomGoto("rmNowhere"));
}

TEST_F(RoomTest, AMissingOrBrokenRoomFailsTheLoadButNotTheOthers) {
  const std::filesystem::path rooms = folder_ / "assets" / "rooms";
  std::ofstream(rooms / "order.txt") << "rmMeadow\nrmGhost\nrmBroken\n";
  std::ofstream(rooms / "rmBroken.json") << "{";
  TheRooms().Clear();
  EXPECT_FALSE(TheRooms().LoadFolder("rooms"));
  // Rooms that fail take no index. rmCave.json is still in the folder but no longer in order.txt,
  // so it is not counted either.
  EXPECT_EQ(TheRooms().Count(), 1);
  EXPECT_EQ(TheRooms().Find("rmMeadow"), 0);
  EXPECT_FALSE(EnterRoom("rmGhost"));
}

TEST(RoomFile, BrokenFilesSayWhatIsWrong) {
  struct Case {
    std::string_view text;
    std::string_view error;
  };
  for (const Case& test : {
           Case{R"({"width": 10,)", "line 1"},
           Case{R"([1, 2])", "one object"},
           Case{R"({"layers": [{"instances": [{"id": 100001}]}]})", "names no kind"},
           Case{R"({"layers": [{"instances": [{"id": 5, "kind": "tstRock"}]}]})", "at least"},
           Case{R"({"layers": [{"instances": [{"id": 100001, "kind": "a"}, {"id": 100001, "kind": "b"}]}]})",
                "placed twice"},
           Case{R"({"layers": [{"tilemaps": [{"columns": -1, "rows": 2}]}]})", "impossible size"},
           Case{R"({"layers": [{"tilemaps": [{"columns": 100000, "rows": 100000}]}]})", "impossible size"},
       }) {
    // Declared inside the loop so that a message left by an earlier case cannot satisfy a later
    // one.
    std::string error;
    EXPECT_FALSE(ParseRoom("rmBroken", test.text, error)) << test.text;
    EXPECT_THAT(error, HasSubstr(test.error)) << test.text;
  }
}

}  // namespace
