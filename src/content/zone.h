#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/save_id.h"
#include "content/spawn_ids.h"
#include "mods/script_ref.h"

class ContentRegistry;

// Spawn kinds, zones and island shapes. A spawn kind is one thing the world places by itself: an object
// to create, or a mod enemy, with the rule that weighs how likely it is now. A zone is a playable area:
// the main island's grid of lands, the void, the debug ground, and whatever mods add; its list of spawn
// kinds is what grows back there. Island shapes are the outlines that lands of zones other than the
// main one take when they are unlocked.

enum class SpawnType : int { Object = 0, Enemy = 1 };
enum class SpawnData : int { Index, ID, EligibleCheck, Type, Source, Count };

// A mod's weight rule: called with no arguments, its whole-number result is the weight (0: not now).
using SpawnWeightFunction = double();

struct SpawnRecord {
  int index = 0;
  // The object's kind number for an Object kind, the enemy id for an Enemy kind.
  int id = -1;
  SpawnType type = SpawnType::Object;
  // The game's own rule weighs this kind (every kind of the game has it; a mod may name it too).
  bool firstParty = false;
  // A mod's rule, for a kind outside the game's own.
  ScriptRef<SpawnWeightFunction> eligibleCheck;
  std::string source{kGameSource};
};

// Stores a kind at `index`, or after the last one; a kind already there is replaced. Kinds carry no
// SaveID: saves keep what was placed, never the kinds.
int SpawnCreate(ContentRegistry& registry, std::optional<int> index, SpawnType type, int id, bool firstParty,
                ScriptRef<SpawnWeightFunction> eligibleCheck = {});
const SpawnRecord* SpawnGet(const ContentRegistry& registry, int kind);
SpawnRecord* SpawnEdit(ContentRegistry& registry, int kind);
// The object each of the game's own kinds makes.
std::string_view SpawnObjectName(Spawn spawn);
// The 48 kinds of the game, each making its object by the game's own rule.
void BuildSpawns(ContentRegistry& registry);

enum class Zone : int { Main = 0, Void = 1, Debug = 2, Count = 3 };
enum class ZoneType : int { Islands = 0, Single = 1 };
enum class ZoneData : int {
  Index,
  Name,
  Type,
  Width,
  Height,
  TopTileset,
  CliffTileset,
  DetailTileset,
  Spawns,
  Source,
  SaveID,
  Count
};

inline constexpr int kNoTileset = -4;

struct ZoneRecord {
  int index = 0;
  // Lower case; the game knows the main island and the void by the names "main" and "void".
  std::string name = "unnamed zone";
  ZoneType type = ZoneType::Single;
  // Pixels; the ground laid is rounded down to whole cells.
  double width = 0;
  double height = 0;
  // Tileset numbers (ZoneTileset), kNoTileset for none.
  int topTileset = kNoTileset;
  int cliffTileset = kNoTileset;
  int detailTileset = kNoTileset;
  // The spawn kinds that may grow here, in order.
  std::vector<int> spawns;
  std::string source{kGameSource};
  // The zone's id in saves: the current zone, the zone list and the name of the zone's file.
  std::string saveId = "unset ID";
};

struct ZoneArgs {
  std::optional<int> index;
  std::string name;
  std::optional<ZoneType> type;
  std::optional<double> width, height;
  std::optional<int> topTileset, cliffTileset, detailTileset;
  std::optional<std::vector<int>> spawns;
};

// The SaveID is made from the lower-cased name whatever the language, with the running mod's ID for a
// mod's zone. Zones are never changed once made.
int ZoneCreate(ContentRegistry& registry, const ZoneArgs& args);
const ZoneRecord* ZoneGet(const ContentRegistry& registry, int zone);
// The main island (every kind of the game may grow there), the void and the debug ground.
void BuildZones(ContentRegistry& registry);
// The zone of a SaveID in the running game's registry; nothing for one that no zone has.
std::optional<int> ZoneOfSaveId(std::string_view saveId);
// The record of a zone of the running game, or nullptr.
const ZoneRecord* GameZone(int zone);

// Island shapes: a full square land, or one whose shore cells are left out at random.
enum class IslandKind : int { Full = 0, Generated = 1 };
struct IslandRecord {
  std::string name;
  IslandKind kind = IslandKind::Full;
  int group = 0;
};
using IslandGroup = std::map<std::string, IslandRecord, std::less<>>;
// Group number to the group's islands by name; group 0 holds "genericFull" and "genericGenerated".
// Made once at start-up and kept for the whole run.
std::map<int, IslandGroup>& IslandGroups();
// Stores the island under its name in its group, replacing one of that name; false when the group has
// no map.
bool IslandCreate(std::string name, IslandKind kind, int group);
void InitIslandGroups();
// An island of a group, or nullptr.
const IslandRecord* IslandFind(int group, std::string_view name);
