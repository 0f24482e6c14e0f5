/*
 * Checks two room maps as data, without running the rooms. Each test parses one map file into a
 * list of placed instances, walks that list to tally kinds, creation fields and looks, and
 * compares the tallies with fixed numbers. The tomb test walks its list twice: the first pass
 * gathers the circuits from the trigger lists, and the second matches each wire to one of them. An
 * intended change to a map therefore has to be matched by new totals here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/game_host.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/room.h"

namespace {

// The layouts of the tomb and the desert tower, read as the game reads them, against the wiring they
// must hold: the chambers and their secrets, the guarded doors, eleven circuits whose trigger lists
// and wires name exactly their own sources, the spikes' four rounds.
class Layout : public ::testing::Test {
 protected:
  // A map that does not parse fails the test with the parser's message and yields an empty room,
  // so the caller goes on to its own checks instead of reading an empty optional. A file that
  // cannot be opened gives empty text to the parser.
  static RoomData Read(const std::string& name) {
    const auto assets = FindAssetsFolder();
    std::ifstream file(assets / "rooms" / "maps" / (name + ".map"));
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    std::optional<RoomData> room = ParseRoomMap(name, text.str(), error);
    EXPECT_TRUE(room) << error;
    return room.value_or(RoomData{});
  }
  // True when the map gives the instance more than kind, id and position: at least one field, or a
  // sprite, frame, tint or scale of its own.
  static bool Has(const PlacedInstance& placed) {
    const PlacedLook& look = placed.look;
    return !placed.fields.empty() || !look.sprite.empty() || look.frame || look.tint || look.xscale ||
           look.yscale;
  }
  // Gives the first field of that name, or null if there is none. The pointer leads into the
  // placed instance, so it holds only as long as the room does.
  static const PlacedField* Field(const PlacedInstance& placed, std::string_view name) {
    for (const PlacedField& field : placed.fields)
      if (field.name == name) return &field;
    return nullptr;
  }
  // A list is written as several fields of one name, each marked append. They are collected in map
  // order, and a plain assignment to the same name is left out.
  static std::vector<int> Appended(const PlacedInstance& placed, std::string_view name) {
    std::vector<int> ids;
    for (const PlacedField& field : placed.fields)
      if (field.name == name && field.append) ids.push_back(int(field.number));
    return ids;
  }
};

TEST_F(Layout, TheTombHoldsItsChambersDoorsAndCircuits) {
  const RoomData room = Read("rmAncientTomb");
  std::map<int, const PlacedInstance*> byId;
  int withData = 0;
  for (const PlacedInstance& placed : room.instances) {
    // Keeps pointers into room.instances, which is not changed after this, so that ids named by
    // fields can be looked up below.
    byId[placed.id] = &placed;
    EXPECT_TRUE(FindKind(placed.kind)) << placed.kind;
    // The walls the grid lays are stretched runs, not creation data of the layout.
    if (placed.kind != "objDungeonWall" && Has(placed)) ++withData;
  }
  EXPECT_EQ(withData, 127);

  std::set<int> secrets;
  int bossRegions = 0, tinted = 0;
  std::vector<std::vector<int>> killLists;
  std::vector<double> doorFrames;
  int bossDoors = 0, rodChests = 0, powered = 0;
  std::multiset<int> spikePaths;
  // Circuits by their sources, with the count of trigger lists and of wires of each.
  std::map<std::set<int>, std::pair<int, int>> circuits;
  for (const PlacedInstance& placed : room.instances) {
    if (placed.kind == "objDungeonRoom") {
      if (const PlacedField* secret = Field(placed, "secretRoom")) secrets.insert(int(secret->number));
      if (Field(placed, "bossRoom")) ++bossRegions;
      if (placed.look.tint && *placed.look.tint == Color::Rgb(56, 41, 43)) ++tinted;
    } else if (placed.kind == "objDungeonDoor") {
      if (Field(placed, "bossDoor")) {
        ++bossDoors;
        EXPECT_EQ(placed.look.sprite, "sprAncientTombDoorBoss");
        // The boss door leaves before the lists are filled, so killLists and doorFrames hold the
        // ordinary doors only, and the same index means the same door in both.
        continue;
      }
      killLists.push_back(Appended(placed, "toKill"));
      doorFrames.push_back(placed.look.frame.value_or(0));
    } else if (placed.kind == "objTreasureChest") {
      const PlacedField* reward = Field(placed, "setReward");
      if (reward && reward->number == 181 && Field(placed, "spawnAnimation")) ++rodChests;
    } else if (placed.kind == "objElectricBarrier" || placed.kind == "objWatcher") {
      const std::vector<int> triggers = Appended(placed, "triggers");
      // The key is a set, so two lists that name the same sources in a different order count for
      // one circuit. An instance without triggers adds none.
      if (!triggers.empty()) circuits[{triggers.begin(), triggers.end()}].first += 1;
      if (const PlacedField* charged = Field(placed, "electrified"); charged && charged->number) ++powered;
    } else if (placed.kind == "objElectricSpikes") {
      spikePaths.insert(int(Field(placed, "path")->number));
    }
  }
  // A second pass is needed because a wire may stand in the map before the barrier or watcher
  // whose circuit it belongs to.
  for (const PlacedInstance& placed : room.instances) {
    if (placed.kind != "objElectricityConnector") continue;
    std::set<int> owners{int(Field(placed, "owner")->number)};
    if (const PlacedField* second = Field(placed, "owner2")) owners.insert(int(second->number));
    // Tested before the subscript below, which would otherwise quietly add a new circuit for a
    // wire with unknown owners.
    ASSERT_TRUE(circuits.contains(owners)) << "a wire of no circuit: " << placed.id;
    circuits[owners].second += 1;
    const PlacedField* shape = Field(placed, "imgIndex");
    const PlacedField* lit = Field(placed, "electricIndex");
    ASSERT_TRUE(shape && lit && lit->from == "imgIndex" && lit->number == 7);
  }

  EXPECT_EQ(secrets, (std::set<int>{100263, 100264, 100269}));
  for (const int wall : secrets) EXPECT_TRUE(byId.contains(wall) && byId[wall]->kind == "objBreakableWall");
  EXPECT_EQ(bossRegions, 1);
  EXPECT_EQ(tinted, 9);
  ASSERT_EQ(killLists.size(), 4u);
  EXPECT_EQ(killLists[0].size(), 1u);
  // The first two doors open on the same single enemy.
  EXPECT_EQ(killLists[1], killLists[0]);
  EXPECT_EQ(killLists[2].size(), 3u);
  EXPECT_EQ(killLists[3].size(), 2u);
  EXPECT_EQ(doorFrames[0], 3);
  EXPECT_EQ(doorFrames[1], 2);
  for (const auto& list : killLists)
    for (const int enemy : list) EXPECT_TRUE(byId.contains(enemy)) << enemy;
  EXPECT_EQ(bossDoors, 1);
  EXPECT_EQ(rodChests, 1);
  EXPECT_EQ(powered, 1);
  // A multiset shows a repeated path, so this also proves there are exactly four spikes, one to a
  // path.
  EXPECT_EQ(spikePaths, (std::multiset<int>{0, 1, 2, 3}));

  ASSERT_EQ(circuits.size(), 11u);
  int single = 0, lists = 0, wires = 0;
  for (const auto& [sources, counts] : circuits) {
    single += sources.size() == 1;
    for (const int source : sources) EXPECT_TRUE(byId.contains(source)) << source;
    EXPECT_TRUE(counts.first >= 2 && counts.first <= 4);
    EXPECT_TRUE(counts.second >= 2 && counts.second <= 15);
    lists += counts.first;
    wires += counts.second;
  }
  // A wire names one or two owners and every circuit has wires, so the other seven of the eleven
  // have two sources each.
  EXPECT_EQ(single, 4);
  EXPECT_EQ(lists, 27);
  EXPECT_EQ(wires, 74);
  for (const char* kind : {"objPlayer", "objDoorBackToGame", "objThunderSpiritBoss", "objBossKey"}) {
    EXPECT_EQ(std::ranges::count_if(room.instances, [&](const PlacedInstance& p) { return p.kind == kind; }),
              1)
        << kind;
  }
}

TEST_F(Layout, TheDesertTowerNeedsSevenGreatReceptors) {
  const RoomData room = Read("rmDesertSpaceTower");
  int required = 0, withData = 0, portals = 0;
  for (const PlacedInstance& placed : room.instances) {
    EXPECT_TRUE(FindKind(placed.kind)) << placed.kind;
    if (placed.kind != "objDungeonWall" && Has(placed)) ++withData;
    if (placed.kind == "objReceptorBig" && Field(placed, "spaceRequired")) ++required;
    if (placed.kind == "objSpacePortal") ++portals;
  }
  EXPECT_EQ(required, 7);
  // Every required receptor has a field and so counts here too. Seven in both totals means that
  // nothing else in the tower, walls aside, carries data.
  EXPECT_EQ(withData, 7);
  EXPECT_EQ(portals, 1);
}

}  // namespace
