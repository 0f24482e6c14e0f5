/*
 * Fills and searches the registry's tables of spawn kinds and zones, and keeps the island shapes
 * outside it in one map shared by the whole program. SpawnCreate and ZoneCreate settle an index,
 * turn their arguments into a record and store it; BuildSpawns and BuildZones empty their table
 * and refill it through them. ZoneOfSaveId and GameZone ask the running game's registry and answer
 * with nothing while there is none. Island groups must be set up by InitIslandGroups before an
 * island can be added.
 */
#include "content/zone.h"

#include <array>

#include "content/content_registry.h"
#include "engine/runtime/kind.h"
#include "mods/mod_scope.h"

namespace {

constexpr int kGameKinds = static_cast<int>(Spawn::Count);

// Indexed by the Spawn value, so the order must match that enum: a name moved here makes a kind
// create another object. A name too many does not compile, but one too few leaves an empty name at
// the end.
constexpr std::array<std::string_view, kGameKinds> kObjects = {
    "objTree",
    "objRock",
    "objBush",
    "objCotton",
    "objFlower",
    "objBeet",
    "objWheat",
    "objFairy",
    "objSlime",
    "objCow",
    "objChicken",
    "objBoar",
    "objDemon",
    "objSkeleton",
    "objDesertRock",
    "objCactus",
    "objHotPepper",
    "objBeetle",
    "objWatcher",
    "objGrave",
    "objNightshade",
    "objPumpkin",
    "objCrystal",
    "objLavender",
    "objButterfly",
    "objSheep",
    "objHexer",
    "objVolcanoRock",
    "objVolcanoRockBig",
    "objObsidianRock",
    "objRerudubloom",
    "objDeathMoth",
    "objDigSpot",
    "objTorchBug",
    "objStarfallSpawner",
    "objUndeadBoar",
    "objSkeletonArcher",
    "objVoidRose",
    "objVoidstoneRock",
    "objThunderSpirit",
    "objThunderSpiritBoss",
    "objHexerBoss",
    "objSlimeKing",
    "objSkeletonKing",
    "objDarkBeet",
    "objDemonBoss",
    "objTrader",
    "objUraniumRock",
};

constexpr double kZoneSide = 1344;

}  // namespace

int SpawnCreate(ContentRegistry& registry, std::optional<int> index, SpawnType type, int id, bool firstParty,
                ScriptRef<SpawnWeightFunction> eligibleCheck) {
  SpawnRecord record;
  record.index = index.value_or(static_cast<int>(registry.spawns.size()));
  // A negative index is turned away before anything is stored.
  if (record.index < 0) return SaveIdMap::kNone;
  record.type = type;
  record.id = id;
  record.firstParty = firstParty;
  record.eligibleCheck = std::move(eligibleCheck);
  // Spawn kinds count as the game's whoever makes them.
  record.source = std::string(kGameSource);
  return StoreRecord(registry.spawns, std::move(record));
}

const SpawnRecord* SpawnGet(const ContentRegistry& registry, int kind) {
  return FindRecord(registry.spawns, kind);
}

SpawnRecord* SpawnEdit(ContentRegistry& registry, int kind) { return FindRecord(registry.spawns, kind); }

std::string_view SpawnObjectName(Spawn spawn) {
  const int index = static_cast<int>(spawn);
  // Spawn::Count is itself out of range and gives the empty name, as does a negative value.
  return index >= 0 && index < kGameKinds ? kObjects[index] : std::string_view{};
}

void BuildSpawns(ContentRegistry& registry) {
  registry.spawns.clear();
  // The index is given outright, so each kind's number equals its Spawn value. Names become kind
  // numbers here, and the record keeps only the number.
  for (int kind = 0; kind < kGameKinds; ++kind)
    SpawnCreate(registry, kind, SpawnType::Object, FindKind(kObjects[kind]).index, true);
}

int ZoneCreate(ContentRegistry& registry, const ZoneArgs& args) {
  ZoneRecord record;
  record.index = args.index.value_or(static_cast<int>(registry.zones.size()));
  if (record.index < 0) return SaveIdMap::kNone;
  // Lowered before the SaveID is made from it below, so "Void" and "void" lead to the same ID.
  record.name = LowerCase(args.name);
  CopyIfGiven(record.type, args.type);
  CopyIfGiven(record.width, args.width);
  CopyIfGiven(record.height, args.height);
  CopyIfGiven(record.topTileset, args.topTileset);
  CopyIfGiven(record.cliffTileset, args.cliffTileset);
  CopyIfGiven(record.detailTileset, args.detailTileset);
  CopyIfGiven(record.spawns, args.spawns);
  // Unlike a spawn kind, a zone belongs to the mod that is running when it is made.
  record.source = InsideMod() ? std::string(RunningModId()) : std::string(kGameSource);
  record.saveId = SaveIdConstruct(record.name);
  // Must come before the record is moved into the table, since the move may leave saveId empty.
  registry.zoneIDTranslations.Set(record.saveId, record.index);
  return StoreRecord(registry.zones, std::move(record));
}

const ZoneRecord* ZoneGet(const ContentRegistry& registry, int zone) {
  return FindRecord(registry.zones, zone);
}

void BuildZones(ContentRegistry& registry) {
  registry.zones.clear();
  // The IDs go together with the zones, or those of dropped zones would still lead to an index.
  registry.zoneIDTranslations = SaveIdMap{};
  // Lists the kinds 0 to kGameKinds - 1 by number, without reading the registry's spawns, so kinds
  // that mods add are not in the main island's list.
  std::vector<int> every(kGameKinds);
  for (int kind = 0; kind < kGameKinds; ++kind) every[kind] = kind;
  ZoneCreate(registry, {.index = static_cast<int>(Zone::Main),
                        .name = "main",
                        .type = ZoneType::Islands,
                        .width = kZoneSide,
                        .height = kZoneSide,
                        .spawns = every});
  ZoneCreate(registry, {.index = static_cast<int>(Zone::Void),
                        .name = "void",
                        .type = ZoneType::Single,
                        .width = kZoneSide,
                        .height = kZoneSide,
                        .topTileset = 29,
                        .cliffTileset = 30,
                        .detailTileset = 31,
                        .spawns = std::vector<int>{}});
  ZoneCreate(registry, {.index = static_cast<int>(Zone::Debug),
                        .name = "debug",
                        .type = ZoneType::Single,
                        .width = kZoneSide,
                        .height = kZoneSide,
                        .topTileset = 0,
                        .cliffTileset = 1,
                        .detailTileset = 2,
                        .spawns = std::vector<int>{}});
}

std::optional<int> ZoneOfSaveId(std::string_view saveId) {
  const ContentRegistry* content = GameContent();
  if (!content) return std::nullopt;
  const std::optional<int> zone = content->zoneIDTranslations.Find(std::string(saveId));
  // An ID can be known while no zone stands at its index, so the record is checked too.
  if (!zone || !ZoneGet(*content, *zone)) return std::nullopt;
  return zone;
}

const ZoneRecord* GameZone(int zone) {
  const ContentRegistry* content = GameContent();
  return content ? ZoneGet(*content, zone) : nullptr;
}

std::map<int, IslandGroup>& IslandGroups() {
  // Made on the first call, so it is ready however early another part of the program asks.
  static std::map<int, IslandGroup> groups;
  return groups;
}

bool IslandCreate(std::string name, IslandKind kind, int group) {
  const auto found = IslandGroups().find(group);
  // A group is never made here: with only group 0 set up, an island for group 3 is refused.
  if (found == IslandGroups().end()) return false;
  // The record takes a copy of the name, which leaves the original free to be moved in as the key.
  IslandRecord record{name, kind, group};
  found->second.insert_or_assign(std::move(name), std::move(record));
  return true;
}

void InitIslandGroups() {
  IslandGroups().clear();
  // The group has to exist before the two calls below, whose results are not looked at; without it
  // both islands would be silently missing.
  IslandGroups()[0] = {};
  IslandCreate("genericFull", IslandKind::Full, 0);
  IslandCreate("genericGenerated", IslandKind::Generated, 0);
}

const IslandRecord* IslandFind(int group, std::string_view name) {
  const auto found = IslandGroups().find(group);
  if (found == IslandGroups().end()) return nullptr;
  // The map's std::less<> compares a string_view directly, so no string is built for the search.
  // The pointer returned holds until the groups are cleared; replacing the island changes the
  // record it points to.
  const auto island = found->second.find(name);
  return island == found->second.end() ? nullptr : &island->second;
}
