/*
 * Boots a whole game for each test, enters one real room by name and compares what its live
 * objects hold with literal values. Lists gathered through All keep the order in which the world
 * hands the objects out, so the expected vectors fix that order as well as the values, while sets
 * and counts fix only what is there. Floor is checked by a flood fill from the player's start,
 * whose cells ExpectReachable then looks points up in. A room has to be entered before any of
 * this, because the helpers read the current world.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <queue>
#include <set>

#include "app/game_host.h"
#include "core/game_state.h"
#include "crafting/structures/objSignpost.h"
#include "engine/io/temp_folder.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/screenshot.h"
#include "objects/placed/parSolid.h"
#include "quests/dungeons/dungeon_doors.h"
#include "quests/dungeons/dungeon_rooms.h"
#include "quests/puzzles/objFireTurret.h"
#include "quests/puzzles/pillars.h"
#include "quests/puzzles/tower_puzzles.h"
#include "resources/objTreasureChest.h"
#include "world/instance_registry.h"

// The fire temple and the three puzzle towers as their rooms lay them: the wiring each room's layout
// owes its puzzles, and the floor between the player and every point where a puzzle drops its chests.
// With TILLWICK_PICTURES set, a picture of each whole level is written there.

namespace {

// The folder is declared before the host, so it is destroyed after it and outlives a host still
// using the data directory. It also stays the same when a test calls TearDown and SetUp again by
// hand.
class DungeonLevels : public testing::Test {
 protected:
  // The fixed seed makes runs repeatable, and rendering is switched on only when pictures are
  // wanted. The global game entry is emptied before the host opens, or an entry left by an earlier
  // test would still be there.
  void SetUp() override {
    LaunchOptions options;
    options.dataDir = (folder_.Path() / "data").string();
    options.seed = 7;
    options.render = std::getenv("TILLWICK_PICTURES") != nullptr;
    TheGameEntry() = GameEntry{};
    std::string error;
    host_ = GameHost::Open(Program::Drive, options, error);
    ASSERT_TRUE(host_) << error;
  }
  void TearDown() override { host_.reset(); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) host_->Step();
  }
  // Two frames pass before the caller reads anything, so tests see values as they stand after
  // those steps, not as they were at creation.
  void Enter(const char* room) {
    ASSERT_TRUE(EnterRoom(room));
    Frames(2);
    Picture(room);
  }
  // The capture is driven by stepping the game, so the path must be set before the event is run.
  // The limit of 400 frames keeps a capture that never ends from hanging the test.
  void Picture(const std::string& room) {
    const char* folder = std::getenv("TILLWICK_PICTURES");
    if (!folder) return;
    objScreenshot& tool = *ScreenshotCreate();
    tool.capturePath = std::string(folder) + "/" + room + ".png";
    TheWorld().RunUserEvent(tool, 0);
    for (int i = 0; i < 400 && ScreenshotActive(); ++i) Frames(1);
  }
  template <class T>
  std::vector<T*> All() {
    // Culled ones too: the view shows only part of a level.
    std::vector<T*> out;
    // The choice is made at compile time, so a type outside GameObject needs no kind. The cast
    // drops instances listed under the kind that are not a T.
    if constexpr (std::is_base_of_v<GameObject, T>) {
      const KindId kind = KindOf<T>();
      for (int i = 0; i < TrueInstanceNumber(kind); ++i) {
        if (auto* each = dynamic_cast<T*>(TrueInstanceFind(kind, i))) out.push_back(each);
      }
    } else {
      TheWorld().ForEach<T>([&](T& each) { out.push_back(&each); });
    }
    return out;
  }
  // The 16-pixel cells a player can reach from its start: nothing solid at the cell's centre, or only
  // what a player opens, burns or breaks on the way.
  std::set<std::pair<int, int>> Reachable() {
    // Without a player the set comes back empty, so later ExpectReachable calls fail as well.
    const Instance* player = TheWorld().Nth(FindKind("objPlayer"), 0);
    EXPECT_TRUE(player) << CurrentRoomName();
    if (!player) return {};
    const int columns = static_cast<int>(TheWorld().RoomWidth() / 16);
    const int rows = static_cast<int>(TheWorld().RoomHeight() / 16);
    const KindId solid = FindKind("parSolid");
    // Names are compared exactly: a kind derived from one of these still blocks unless it is
    // listed itself.
    const std::set<std::string_view> passable = {
        "objDungeonDoor",   "objVinedWall",          "objBreakableWall", "objPlayer",
        "objTreasureChest", "objTreasureChestSmall", "objBossKey"};
    // Only the centre is probed: cell (3, 5) is tested at pixel (56, 88). One impassable thing
    // there closes the cell even if a door shares the spot, and cells outside the room are closed,
    // which keeps the fill finite.
    const auto open = [&](int column, int row) {
      if (column < 0 || row < 0 || column >= columns || row >= rows) return false;
      std::vector<Instance*> there;
      CollisionPointList(column * 16 + 8, row * 16 + 8, solid, false, nullptr, there, false);
      for (const Instance* thing : there) {
        if (!passable.count(thing->KindName())) return false;
      }
      return true;
    };
    std::set<std::pair<int, int>> seen;
    std::queue<std::pair<int, int>> next;
    // The start cell is taken as open without a test. Cells are marked when queued, so none is
    // queued twice, and steps go only to the four side neighbours, so a diagonal gap between walls
    // does not let the fill through.
    const std::pair<int, int> start{static_cast<int>(player->x / 16), static_cast<int>(player->y / 16)};
    next.push(start);
    seen.insert(start);
    while (!next.empty()) {
      const auto [column, row] = next.front();
      next.pop();
      for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        const std::pair<int, int> cell{column + dx, row + dy};
        if (seen.count(cell) || !open(cell.first, cell.second)) continue;
        seen.insert(cell);
        next.push(cell);
      }
    }
    return seen;
  }
  // Pixels become cells by cutting off the fraction: (1272, 1024) gives 79.5 and 64, so cell (79,
  // 64) is looked up.
  void ExpectReachable(const std::set<std::pair<int, int>>& reached, double x, double y) {
    EXPECT_TRUE(reached.count({static_cast<int>(x / 16), static_cast<int>(y / 16)}))
        << "(" << x << ", " << y << ") cannot be reached";
  }

  TempFolder folder_;
  std::unique_ptr<GameHost> host_;
};

TEST_F(DungeonLevels, TheFireTempleIsWiredAsItsPuzzlesNeed) {
  Enter("rmFireTemple");
  std::vector<int> orders;
  for (const objRunicPillar* pillar : All<objRunicPillar>()) orders.push_back(pillar->order);
  EXPECT_EQ(orders, (std::vector<int>{2, 3, 1, 5, 4, 0}));

  // Each pair is the number of ids a door waits for and the picture it shows, so {3, 2} is a door
  // with three to kill on frame 2. Doors with an empty list are left out.
  std::vector<std::pair<std::size_t, int>> killDoors;
  std::vector<int> colours;
  int bossDoors = 0;
  for (const objDungeonDoor* door : All<objDungeonDoor>()) {
    if (!door->toKill.empty())
      killDoors.emplace_back(door->toKill.size(), static_cast<int>(door->imageIndex));
    // White, 0xFFFFFF, counts as no lock. The colours found keep red in the lowest byte: 32768 is
    // 128 << 8, a green, 16711680 is 255 << 16, blue, and 255 is red.
    if (door->colorLock != 0xFFFFFF) colours.push_back(door->colorLock);
    bossDoors += door->bossDoor ? 1 : 0;
  }
  EXPECT_EQ(killDoors, (std::vector<std::pair<std::size_t, int>>{{2, 2}, {1, 3}, {1, 0}, {3, 0}, {3, 2}}));
  EXPECT_EQ(colours, (std::vector<int>{32768, 16711680, 255}));
  EXPECT_EQ(bossDoors, 1);

  std::multiset<double> aims;
  for (const objFireTurret* turret : All<objFireTurret>()) aims.insert(turret->aim);
  EXPECT_EQ(aims.count(90), 6u);
  EXPECT_EQ(aims.count(270), 4u);
  EXPECT_EQ(aims.count(180), 1u);

  // Regions with 0 name no secret wall, and two regions naming the same wall would merge into one
  // entry.
  std::set<int> secrets;
  int bossRegions = 0;
  for (const objDungeonRoom* region : All<objDungeonRoom>()) {
    if (region->secretRoom != 0) secrets.insert(region->secretRoom);
    bossRegions += region->bossRoom ? 1 : 0;
  }
  EXPECT_EQ(secrets, (std::set<int>{101413, 101414, 101415, 101416}));
  EXPECT_EQ(bossRegions, 1);
  EXPECT_EQ(TheWorld().Count(FindKind("objDemonBoss")), 1);
  bool fireRod = false;
  for (const objTreasureChest* chest : All<objTreasureChest>()) fireRod = fireRod || chest->setReward == 183;
  EXPECT_TRUE(fireRod);

  // The chests of both temple puzzles, the keys and the boss's hall lie on floor the player can reach.
  const auto reached = Reachable();
  for (const double x : {1272.0, 1312.0, 1352.0}) ExpectReachable(reached, x, 1024);
  for (const double x : {320.0, 352.0, 384.0}) ExpectReachable(reached, x, 536);
  for (const char* kind : {"objBossKey", "objDemonBoss"}) {
    TheWorld().ForEach(FindKind(kind), [&](Instance& thing) { ExpectReachable(reached, thing.x, thing.y); });
  }
}

TEST_F(DungeonLevels, TheGraveyardTowerSignsEachSocket) {
  Enter("rmGraveyardSpaceTower");
  std::vector<std::pair<int, int>> sockets;
  for (const objGemSocketPillar* pillar : All<objGemSocketPillar>())
    sockets.emplace_back(pillar->number, pillar->solveableItem);
  EXPECT_EQ(sockets, (std::vector<std::pair<int, int>>{{1, 110}, {3, 67}, {2, 26}, {0, 53}}));
  std::vector<std::string> signs;
  for (const objSignpost* sign : All<objSignpost>()) signs.push_back(sign->msgID);
  EXPECT_EQ(signs, (std::vector<std::string>{"signpost5", "signpost4", "signpost2", "signpost3"}));
  const auto reached = Reachable();
  // The same offset moves both coordinates, so the points lie on a diagonal: (336, 344), (368,
  // 376) and (400, 408), which are cells (21, 21), (23, 23) and (25, 25).
  for (const double dx : {-32.0, 0.0, 32.0}) ExpectReachable(reached, 368 + dx, 376 + dx);
  EXPECT_TRUE(TheWorld().Count(FindKind("objSpacePortal")) == 1);
}

// The portal answers only a player standing below it, so each tower leaves floor there to walk to.
TEST_F(DungeonLevels, EachTowersPortalHasFloorBelowItToStandOn) {
  for (const char* room :
       {"rmDesertSpaceTower", "rmGraveyardSpaceTower", "rmSnowSpaceTower", "rmVolcanoSpaceTower"}) {
    // Each tower from a fresh start, as the game enters it from the island.
    TearDown();
    // The first turn discards the host the fixture had already opened; the last tower's host is
    // closed by the fixture's own TearDown.
    SetUp();
    Enter(room);
    const Instance* portal = TheWorld().Nth(FindKind("objSpacePortal"), 0);
    ASSERT_TRUE(portal) << room;
    const auto reached = Reachable();
    ExpectReachable(reached, portal->x, portal->y + 8);
  }
}

TEST_F(DungeonLevels, TheSnowTowerSetsItsPicturesUnderTheMural) {
  Enter("rmSnowSpaceTower");
  std::vector<int> pictures;
  for (const objComputerTerminal* terminal : All<objComputerTerminal>())
    pictures.push_back(terminal->correctIndex);
  EXPECT_EQ(pictures, (std::vector<int>{3, 3, 4, 1, 2}));
  const auto reached = Reachable();
  for (const auto& [x, y] : {std::pair{400.0, 496.0}, std::pair{368.0, 464.0}, std::pair{432.0, 464.0},
                             std::pair{384.0, 512.0}, std::pair{416.0, 512.0}})
    ExpectReachable(reached, x, y);
  EXPECT_EQ(TheWorld().Count(FindKind("objMural")), 1);
}

TEST_F(DungeonLevels, TheVolcanoTowerStartsWithNineteenPillarsDown) {
  Enter("rmVolcanoSpaceTower");
  int down = 0, pillars = 0;
  for (const objVolcanoPushDownPillar* pillar : All<objVolcanoPushDownPillar>()) {
    pillars += 1;
    // A pillar counts only if its flag and its last picture agree, so one flagged down but still
    // drawn higher would lower the count.
    down += pillar->down && pillar->imageIndex == pillar->ImageNumber() - 1 ? 1 : 0;
  }
  EXPECT_EQ(pillars, 36);
  EXPECT_EQ(down, 19);
  const auto reached = Reachable();
  const double cx = TheWorld().RoomWidth() / 2 - 32, cy = TheWorld().RoomHeight() / 2;
  for (const double d : {-32.0, 0.0, 32.0}) ExpectReachable(reached, cx + d, cy + d);
}

}  // namespace
