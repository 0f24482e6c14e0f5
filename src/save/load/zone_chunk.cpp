#include "save/load/zone_chunk.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/livestock.h"
#include "content/content_registry.h"
#include "content/enemy.h"
#include "core/game_state.h"
#include "crafting/machines/objFishTrap.h"
#include "crafting/machines/objQuarry.h"
#include "enemies/boss_frame.h"
#include "enemies/objHexer.h"
#include "engine/base/format.h"
#include "engine/graphics/sprite.h"
#include "engine/io/files.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/world.h"
#include "inventory/artifact_followers.h"
#include "inventory/storage.h"
#include "mods/mod_objects.h"
#include "mods/objModEnemy.h"
#include "mods/objModStructure.h"
#include "objects/creatures/companions.h"
#include "objects/creatures/parEntity.h"
#include "objects/creatures/parNPC.h"
#include "objects/placed/parHerb.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parResource.h"
#include "objects/placed/parStructure.h"
#include "objects/placed/solved_state.h"
#include "objects/player_find.h"
#include "objects/solid_grid.h"
#include "objects/world_flags.h"
#include "resources/landmarks.h"
#include "resources/objDigSpot.h"
#include "resources/objTreasureChest.h"
#include "save/file_queue.h"
#include "save/save_container.h"
#include "save/save_files.h"
#include "save/save_record.h"
#include "world/dirt.h"
#include "world/floors.h"
#include "world/game_world.h"
#include "world/instance_registry.h"
#include "world/world_control.h"

namespace {

// Creatures that a zone file never holds: the players, the shared repository, and the droids, which
// the game room makes from the droid list.
constexpr std::string_view kUnsavedCreatures[] = {"objPlayer", "objClientPlayer", "objTrader2", "objDroid"};

bool Unsaved(std::string_view name) {
  return std::find(std::begin(kUnsavedCreatures), std::end(kUnsavedCreatures), name) !=
         std::end(kUnsavedCreatures);
}

// A place within a room's breadth of the room: anything farther is no place the game puts things.
std::optional<Vec2> PlaceOf(const std::vector<double>& position) {
  const auto near = [](double value) {
    return std::isfinite(value) && value >= -kRoomSize && value <= 2 * kRoomSize;
  };
  if (position.size() != 2 || !near(position[0]) || !near(position[1])) return std::nullopt;
  return Vec2{position[0], position[1]};
}

std::optional<Vec2> PositionOf(const SaveFields& fields) {
  const SaveValue::Numbers* position = fields.NumberArray("Position");
  return position ? PlaceOf(*position) : std::nullopt;
}

// Counts are stored as decimal text; one beyond what a count field holds saturates.
int SaturatedCount(double count) { return static_cast<int>(std::clamp(count, -2147483648.0, 2147483647.0)); }

// The kind a record names, when it is a kind this list may make.
KindId ListedKind(const SaveFields& fields, KindId branch) {
  const std::string* name = fields.Text("Name");
  if (!name || !branch) return {};
  const KindId kind = FindKind(*name);
  if (!kind || !GetKind(kind).make) return {};
  if (!IsKindOrChild(kind, branch)) return {};
  return kind;
}

template <class T>
T* CreateAt(KindId kind, Vec2 at) {
  return dynamic_cast<T*>(TheWorld().Create(kind, at.x, at.y));
}

// The listed instances of a kind, woken for the reading.
template <class T>
std::vector<T*> Listed(KindId kind) {
  std::vector<T*> found;
  if (!kind) return found;
  const int count = TrueInstanceNumber(kind);
  for (int i = 0; i < count; ++i) {
    if (auto* typed = dynamic_cast<T*>(TrueInstanceFind(kind, i))) found.push_back(typed);
  }
  return found;
}

bool Known(const ContentRegistry* content, int item) {
  return item != kNoItem && (!content || ItemGet(*content, item));
}

// --- The records --------------------------------------------------------------------------------------
//
// Every element of the chunk is described once below, field by field in the order the file holds them,
// and both directions walk that description: RecordWriter stores what the instance holds, RecordReader
// gives the file's value back to it. The reader makes an "Instances" or "Entities" element from its
// "Name" and "Position" before the walk, so for the reader those two are already spent; a field the
// file lacks leaves what the instance was made with, unless the description names a resting value.
// The zone's reader takes finite numbers only.

template <class Io>
void Name(Io& io, const Instance& instance) {
  std::string name(instance.KindName());
  io.Text("Name", name);
}

template <class Io>
void Place(Io& io, const Instance& instance) {
  std::vector<double> position{instance.x, instance.y};
  io.Numbers("Position", SaveCode::F32, position);
}

// A number that the file holds in another form than the instance: the writer stores `get()`, the reader
// hands `set` the file's value, or `fallback` when the file has none.
template <class Io, class Get, class Set>
void Converted(Io& io, std::string_view key, SaveCode code, double fallback, Get get, Set set) {
  double value = fallback;
  if constexpr (!Io::kReading) value = get();
  io.Number(key, code, value);
  if constexpr (Io::kReading) set(value);
}

template <class Io, class Get, class Set>
void ConvertedItem(Io& io, std::string_view key, Get get, Set set) {
  int item = kNoItem;
  if constexpr (!Io::kReading) item = get();
  io.Item(key, item);
  if constexpr (Io::kReading) set(item);
}

// Fields that an object declares by name, a flag or a text.
template <class Io>
void NamedFlag(Io& io, std::string_view key, Instance& instance, std::string_view field) {
  const FieldSlot slot = FindField(instance, field);
  if (!slot) return;
  bool value = slot.GetBool().value_or(false);
  if (io.Number(key, SaveCode::Bool, value) && Io::kReading) slot.SetBool(value);
}

template <class Io>
void NamedText(Io& io, std::string_view key, Instance& instance, std::string_view field) {
  const FieldSlot slot = FindField(instance, field);
  if (!slot) return;
  std::string value = slot.GetText().value_or("");
  if (io.Text(key, value) && Io::kReading) slot.SetText(value);
}

// Whether a chest has come down yet and what it holds; the ice block how far it has melted.
template <class Io>
void DescribeChest(Io& io, parObject& o, const ContentRegistry* content) {
  if (auto* chest = dynamic_cast<objTreasureChest*>(&o)) {
    Converted(
        io, "Spawn", SaveCode::Bool, 1, [&] { return chest->spawnAnimation; },
        [&](double spawn) { chest->spawnAnimation = spawn != 0; });
    // A preset reward of content that is gone is drawn afresh.
    ConvertedItem(
        io, "Reward", [&] { return chest->setReward; },
        [&](int reward) {
          chest->setReward = reward == kNoItem || Known(content, reward) ? reward : kNoItem;
        });
  } else if (auto* small = dynamic_cast<objTreasureChestSmall*>(&o)) {
    Converted(
        io, "Boss", SaveCode::Bool, 0, [&] { return small->bossChest; },
        [&](double boss) { small->bossChest = boss != 0; });
  } else if (auto* ice = dynamic_cast<objFrozenChest*>(&o)) {
    // It thaws from full ice down to where it had got to.
    Converted(
        io, "Melt", SaveCode::F32, objFrozenChest::kFrozen, [&] { return ice->meltTo; },
        [&](double melt) { ice->meltTo = std::clamp(melt, 0.0, objFrozenChest::kFrozen); });
  }
}

// A store's slots: what each holds, how many as text (not a trader's: each load draws its stocks
// afresh), and the third field, a vault slot's lock or an offer's unit price. Saved slots overwrite the
// store's from slot 0 up, never past the slots it has, and are checked like anything from outside: an
// item that no longer exists leaves its slot empty, a count or price below nothing counts as nothing.
template <class Io>
void DescribeStore(Io& io, StorageOwner& store, bool counts, const ContentRegistry* content) {
  std::vector<double> items, thirds;
  std::vector<std::string> amounts;
  if constexpr (!Io::kReading) {
    for (const StorageSlot& stored : store.Used()) {
      items.push_back(stored.item);
      amounts.push_back(DecimalToText(stored.count));
      thirds.push_back(stored.lock);
    }
  }
  const bool hasItems = io.Numbers("Items", SaveCode::Item, items);
  const bool hasCounts = counts && io.Texts("Counts", amounts);
  const bool hasThirds = store.IsVault() ? io.Numbers("Locks", SaveCode::Item, thirds)
                                         : io.Numbers("Values", SaveCode::U32, thirds);
  if (!Io::kReading || !hasItems) return;
  const std::size_t n = std::min(items.size(), store.slot.size());
  for (std::size_t k = 0; k < n; ++k) {
    StorageSlot& stored = store.slot[k];
    const int item = ToInt(items[k]);
    stored.item = Known(content, item) ? item : kNoItem;
    if (hasCounts)
      stored.count = k < amounts.size() ? std::max(SaturatedCount(DecimalFromText(amounts[k])), 0) : 0;
    if (stored.item == kNoItem) stored.count = 0;
    if (!hasThirds || k >= thirds.size()) continue;
    const int third = ToInt(thirds[k]);
    stored.lock = store.IsVault() ? (Known(content, third) ? third : kNoItem) : std::max(third, 0);
  }
}

// What a structure is, which way it faces, its fuel and the materials paid for it.
template <class Io>
void DescribeStructure(Io& io, parStructure& s, const ContentRegistry* content) {
  std::string saveId;
  if constexpr (!Io::kReading) {
    const StructureRecord* record = content ? StructureGet(*content, s.structure) : nullptr;
    if (record) saveId = record->saveId;
  }
  if (io.Text("Structure", saveId) && Io::kReading && content) {
    if (const auto number = content->structureIdTranslations.Find(saveId)) s.structure = *number;
  }
  io.Number("Type", SaveCode::U8, s.type);
  io.Number("Face", SaveCode::S8, s.facedir);
  io.Number("IsNuclear", SaveCode::Bool, s.isNuclear);
  io.Number("FuelCells", SaveCode::S32, s.fuelCells);
  io.Number("FuelTimer", SaveCode::S16, s.fuelTimer);
  // A damaged save owes the player no cells.
  if (Io::kReading) s.fuelCells = std::max(s.fuelCells, 0);
  std::vector<double> items;
  std::vector<std::string> counts;
  if constexpr (!Io::kReading) {
    for (const RecipeRow& row : s.myMaterials) {
      items.push_back(row.item);
      counts.push_back(DecimalToText(row.count));
    }
  }
  const bool hasItems = io.Numbers("MatItems", SaveCode::Item, items);
  io.Texts("MatCounts", counts);
  if (Io::kReading && hasItems) {
    s.myMaterials.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
      const int item = ToInt(items[i]);
      const int count = i < counts.size() ? SaturatedCount(DecimalFromText(counts[i])) : 0;
      // Materials of content that is gone cannot be given back and are dropped, and so are counts
      // of nothing.
      if (item != kNoItem && count > 0) s.myMaterials.push_back({item, count});
    }
  }
}

// What some objects keep of their own: a fish trap its wait and its catch, a quarry its progress, the
// chests, a sign its text, the key of a preset one and whether the player made it, a lights-out pillar
// whether it is pushed down, and a store its slots.
template <class Io>
void DescribeObjectOwn(Io& io, parObject& o, const ContentRegistry* content) {
  if (auto* trap = dynamic_cast<objFishTrap*>(&o)) {
    Converted(
        io, "Fish", SaveCode::U16, trap->fishing, [&] { return std::max(0.0, trap->fishing); },
        [&](double frames) { trap->fishing = frames; });
    // A catch of content that is gone is no catch.
    ConvertedItem(
        io, "Catch", [&] { return ToInt(trap->caught[0]); },
        [&](int item) { trap->caught[0] = Known(content, item) ? item : kNoItem; });
  }
  if (auto* quarry = dynamic_cast<objQuarry*>(&o)) {
    Converted(
        io, "Count", SaveCode::U32, quarry->spawnCount, [&] { return quarry->spawnCount; },
        [&](double count) { quarry->spawnCount = std::clamp(count, 0.0, quarry->spawnLimit); });
  }
  DescribeChest(io, o, content);
  if (o.KindName() == "objSignpost") {
    NamedText(io, "Message", o, "msg");
    NamedText(io, "MessageID", o, "msgID");
    NamedFlag(io, "Placed", o, "placed");
  }
  if (o.KindName() == "objVolcanoPushDownPillar") NamedFlag(io, "Down", o, "down");
  if (auto* store = dynamic_cast<StorageOwner*>(&o)) DescribeStore(io, *store, true, content);
}

// An element of "Instances": every world object has the common fields, then the variables a mod
// flagged on it, then a structure's own.
template <class Io>
void DescribeObject(Io& io, parObject& o, const ContentRegistry* content) {
  auto* structure = dynamic_cast<parStructure*>(&o);
  Name(io, o);
  // Only a small chest takes its sprite back: a boss's chest keeps its skull look.
  std::string sprite = GetSprite(o.Sprite()).name;
  if (io.Text("Sprite", sprite) && Io::kReading && dynamic_cast<objTreasureChestSmall*>(&o)) {
    if (const SpriteId found = FindSprite(sprite); SpriteExists(found)) o.SetSprite(found);
  }
  Converted(
      io, "Image", SaveCode::U8, o.imageIndex, [&] { return std::floor(o.imageIndex); },
      [&](double frame) { o.imageIndex = frame; });
  io.Number("Speed", SaveCode::F32, o.imageSpeed);
  Place(io, o);
  io.Number("Rainbow", SaveCode::U32, o.rainbow);
  io.Number("Experience", SaveCode::U32, o.xp);
  io.Number("HP", SaveCode::F32, o.hp);
  io.Number("MaxHP", SaveCode::F32, o.hpMax);
  Converted(
      io, "Killed", SaveCode::Bool, 0, [&] { return o.killedByPlayer > 0; },
      [&](double killed) { o.killedByPlayer = killed != 0 ? 1 : 0; });
  // The running job; an object that is no structure stores the resting values.
  ConvertedItem(
      io, "CraftItem", [&] { return structure ? structure->crafting[0] : kNoItem; },
      [&](int item) {
        if (structure) structure->crafting[0] = item;
      });
  ConvertedItem(
      io, "CraftOrig", [&] { return structure ? structure->craftingOriginal : kNoItem; },
      [&](int item) {
        if (structure) structure->craftingOriginal = item;
      });
  double count = Io::kReading || !structure ? 0 : structure->crafting[1];
  io.DecimalText("CraftCount", count);
  Converted(
      io, "CraftTime", SaveCode::U32, 0, [&] { return structure ? structure->craftingTimer : 0; },
      [&](double timer) {
        if (structure) structure->craftingTimer = timer;
      });
  Converted(
      io, "CraftInf", SaveCode::Bool, 0, [&] { return structure && structure->infiniteCraft; },
      [&](double endless) {
        if (structure) structure->infiniteCraft = endless != 0;
      });
  Converted(
      io, "Scroll", SaveCode::U32, 0, [&] { return structure ? std::max(0.0, structure->builderScroll) : 0; },
      [&](double scroll) {
        if (structure) structure->builderScroll = scroll;
      });
  // Puzzle pieces and sockets are kept by the kinds that have them, a socket owner what it holds, the
  // shrine and the ballista their cool-down, a building the droid at work in it; every other object
  // stores the resting value.
  auto* puzzle = dynamic_cast<SolvedState*>(&o);
  bool solved = !Io::kReading && puzzle && puzzle->SavedSolved();
  int socket = !Io::kReading && puzzle ? puzzle->SavedSocket() : kNoItem;
  io.Number("Solved", SaveCode::Bool, solved);
  io.Item("Socket", socket);
  if (Io::kReading && puzzle) puzzle->RestoreSolved(solved, Known(content, socket) ? socket : kNoItem);
  auto* shrine = dynamic_cast<objShrine*>(&o);
  const FieldSlot cooldown = FindField(o, "cooldown");
  Converted(
      io, "Cooldown", SaveCode::U32, 0,
      [&] { return std::max(0.0, shrine ? shrine->cooldown : cooldown.GetNumber().value_or(0)); },
      [&](double frames) {
        if (shrine) {
          shrine->cooldown = frames;
        } else if (cooldown.GetNumber()) {
          cooldown.SetNumber(std::max(0.0, frames));
        }
      });
  Converted(
      io, "Droid", SaveCode::S16, kNoItem, [&] { return structure ? structure->assignedDroid : kNoItem; },
      [&](double droid) {
        if (structure) structure->TakeSavedDroid(droid);
      });
  Converted(
      io, "Dye", SaveCode::U32, o.dye.Number(), [&] { return o.dye.Number(); },
      [&](double dye) { o.dye = Color::FromNumber(static_cast<std::uint32_t>(dye) & 0xFFFFFF); });
  if (Io::kReading && structure) {
    structure->crafting[1] = std::max(SaturatedCount(count), 0);
    // A job whose item no longer exists is no job, nor is a counted job with nothing left to make.
    const bool spent = structure->crafting[1] == 0 && !structure->infiniteCraft;
    if (structure->crafting[0] != kNoItem && (spent || !Known(content, structure->crafting[0]))) {
      structure->crafting = {kNoItem, 0};
      structure->craftingTimer = 0;
    }
  }
  // The variables a mod flagged on this object travel with it.
  SavedModObject flagged;
  if constexpr (!Io::kReading) flagged = SaveModVariables(o);
  if (Io::kReading || !flagged.keys.empty()) {
    const bool hasKeys = io.Texts("SerializationKeys", flagged.keys);
    if (io.Text("SerializationData", flagged.data) && hasKeys && Io::kReading)
      RestoreModVariables(o, flagged.keys, flagged.data);
  }
  if (structure) DescribeStructure(io, *structure, content);
  DescribeObjectOwn(io, o, content);
}

// What a skeleton keeps across a save (surviving the day, its chest, its size) and a hexer whether it
// drops a chest, under their keys; older files spelt the first "SurvivesDay".
constexpr std::pair<std::string_view, std::string_view> kSkeletonFlags[] = {
    {"SurviveDay", "survivesDay"}, {"DropsChest", "dropsChest"}, {"BigSkeleton", "bigSkeleton"}};
constexpr std::string_view kSpikeKind = "objSpikes";
// The user event that makes a spike trap the player's own.
constexpr int kBecomePlacedTrap = 5;

template <class Io>
void DescribeEnemyOwn(Io& io, parEntity& e) {
  if (e.KindName() == "objSkeleton") {
    if constexpr (Io::kReading) NamedFlag(io, "SurvivesDay", e, "survivesDay");
    for (const auto& [key, field] : kSkeletonFlags) NamedFlag(io, key, e, field);
  }
  if (e.KindName() == kSpikeKind) {
    // Which kind a spike trap is; a trap of kind 1 is made the player's own again. Older files kept
    // it under "SpikeType".
    if (const FieldSlot slot = FindField(e, "spikeType")) {
      double type = Io::kReading ? 0 : slot.GetNumber().value_or(0);
      bool kept = io.Number("Type", SaveCode::U8, type);
      if constexpr (Io::kReading) kept = kept || io.Number("SpikeType", SaveCode::U8, type);
      if (kept && Io::kReading && type == 1) TheWorld().RunUserEvent(e, kBecomePlacedTrap);
    }
  }
  if (dynamic_cast<objHexer*>(&e)) NamedFlag(io, "DropsChest", e, "dropsChest");
}

// An NPC's place in its quests: the trivia NPC's is a step number, every other NPC's a quest name.
template <class Io>
void DescribeNpc(Io& io, parNPC& npc) {
  bool numbered = npc.QuestNumber().has_value();
  if constexpr (Io::kReading) numbered = io.Fields().Number("Quest") != nullptr;
  double step = Io::kReading ? 0 : npc.QuestNumber().value_or(0);
  std::string quest = npc.quest;
  bool quested = false;
  if (numbered) {
    io.Number("Quest", SaveCode::U8, step);
  } else {
    quested = io.Text("Quest", quest);
  }
  bool spoken = Io::kReading ? false : npc.hasSpoken;
  io.Number("HasSpoken", SaveCode::Bool, spoken);
  std::string state = npc.state;
  const bool hasState = io.Text("State", state);
  std::vector<double> requirement(npc.itemRequirement.begin(), npc.itemRequirement.end());
  if constexpr (Io::kReading) requirement.clear();
  io.Numbers("ItemRequirement", SaveCode::U32, requirement);
  if constexpr (Io::kReading) {
    if (numbered) {
      npc.hasSpoken = spoken;
      npc.RestoreQuestNumber(ToInt(step));
    } else if (quested && hasState) {
      std::vector<int> wanted;
      for (const double value : requirement) wanted.push_back(ToInt(value));
      npc.RestoreQuest(quest, spoken, state, wanted);
    }
  }
}

// The enemy row a saved mod enemy fights by: its SaveID, or in older saves its number; -1 for a row that
// is not there now, nothing when the save names none.
std::optional<int> SavedEnemyRow(const SaveFields& f) {
  if (const std::string* saveId = f.Text("Enemy")) return EnemyOfSaveId(*saveId).value_or(-1);
  const double* number = f.Number("Enemy");
  if (!number || !std::isfinite(*number) || *number < 0) return std::nullopt;
  const int row = ToInt(*number);
  return row >= kGameEnemies && !EnemyAdded(row) ? -1 : row;
}

// An element of "Entities": every creature has the first fields, then what its kind keeps. The reader
// gives a mod's enemy its row and a mod's NPC its record when it makes them, since the fields stand
// over what the row sets.
template <class Io>
void DescribeEntity(Io& io, parEntity& e) {
  Name(io, e);
  std::string sprite = GetSprite(e.Sprite()).name;
  if (io.Text("Sprite", sprite) && Io::kReading) e.SetSprite(FindSprite(sprite));
  Converted(
      io, "Image", SaveCode::U8, e.imageIndex, [&] { return std::floor(e.imageIndex); },
      [&](double frame) { e.imageIndex = frame; });
  Place(io, e);
  io.Number("Rainbow", SaveCode::U32, e.rainbow);
  io.Number("Experience", SaveCode::U32, e.xp);
  io.Number("HP", SaveCode::F32, e.hp);
  io.Number("MaxHP", SaveCode::F32, e.hpMax);
  auto* animal = dynamic_cast<LivestockBody*>(&e);
  Converted(
      io, "Pet", SaveCode::U32, 0, [&] { return animal ? std::max(0.0, animal->petDelay) : 0; },
      [&](double delay) {
        if (animal) animal->petDelay = delay;
      });
  Converted(
      io, "Dye", SaveCode::U32, e.dye.Number(), [&] { return e.dye.Number(); },
      [&](double dye) { e.dye = Color::FromNumber(static_cast<std::uint32_t>(dye) & 0xFFFFFF); });
  // An enemy keeps the row of the enemy table it fights by, as the row's SaveID: the numbers of mods'
  // rows shift when mods come, go or change their order. A row without one (gone, or never registered)
  // is kept by its number, which the reader leaves out when no such row is there. The game's own kinds
  // take their row from their creation; the reader gives a mod's enemy its row when it makes it.
  if (auto* enemy = dynamic_cast<parEnemy*>(&e)) {
    std::string saveId = EnemySaveId(enemy->enemy);
    if (!saveId.empty()) {
      io.Text("Enemy", saveId);
    } else {
      io.Number("Enemy", SaveCode::S32, enemy->enemy);
    }
  }
  // A mod's NPC keeps which NPC it is by the record's SaveID, which holds when mods are added or moved;
  // the reader gives it the record when it makes it.
  if (auto* modNpc = dynamic_cast<objModNPC*>(&e)) {
    if (const NpcRecord* record = modNpc->Record()) {
      std::string saveId = record->saveId;
      io.Text("NPC", saveId);
    }
  }
  if (auto* npc = dynamic_cast<parNPC*>(&e)) DescribeNpc(io, *npc);
  DescribeEnemyOwn(io, e);
  if (auto* pet = dynamic_cast<objPet*>(&e)) io.Number("Sitting", SaveCode::Bool, pet->moveSitting);
  // An island boss keeps the death count it came at, from which its attempts are counted.
  if (IslandBossOf(e.KindName())) {
    if (const FieldSlot deaths = FindField(e, "deaths")) {
      Converted(
          io, "Deaths", SaveCode::U16, deaths.GetNumber().value_or(0),
          [&] { return std::clamp(deaths.GetNumber().value_or(0), 0.0, 65535.0); },
          [&](double count) { deaths.SetNumber(std::clamp(count, 0.0, 65535.0)); });
    }
  }
  if (auto* store = dynamic_cast<StorageOwner*>(&e)) DescribeStore(io, *store, false, GameContent());
  // The training dummy counts a blow from the health it last had, which is the health it comes back with.
  if (Io::kReading && e.KindName() == "objDummy") e.hpLast = e.hp;
}

// The elements of the plain lists, which the reader makes once the whole record is read.
struct PlaceElement {
  std::vector<double> position;
};

template <class Io>
void DescribePlace(Io& io, PlaceElement& e) {
  io.Numbers("Position", SaveCode::F32, e.position);
}

// A soil cell by its place, its sprite's name and its frame. The place is the cell's column in the high
// byte and its row in the low byte; files written before held the pixel place of its centre instead,
// which the reader still takes.
struct SoilElement {
  std::optional<double> cell;
  std::vector<double> position;
  std::string sprite;
  double image = 0;
};

template <class Io>
void DescribeSoil(Io& io, SoilElement& e) {
  double cell = e.cell.value_or(0);
  if (io.Number("Position", SaveCode::U16, cell)) e.cell = cell;
  if constexpr (Io::kReading) {
    if (!e.cell) io.Numbers("Position", SaveCode::F32, e.position);
  }
  io.Text("Sprite", e.sprite);
  io.Number("Image", SaveCode::U8, e.image);
}

std::optional<Vec2> SoilPlace(const SoilElement& e) {
  if (!e.cell) return PlaceOf(e.position);
  const int cell = ToInt(*e.cell);
  if (cell < 0 || cell > 0xFFFF) return std::nullopt;
  return PlaceOf({(cell >> 8) * kCellSize + kCellSize / 2.0, (cell & 0xFF) * kCellSize + kCellSize / 2.0});
}

struct DigSpotElement {
  std::vector<double> position;
  double image = 0;
  bool puzzle = false;
};

template <class Io>
void DescribeDigSpot(Io& io, DigSpotElement& e) {
  io.Numbers("Position", SaveCode::F32, e.position);
  io.Number("Image", SaveCode::U8, e.image);
  io.Number("Puzzle", SaveCode::Bool, e.puzzle);
}

struct HerbElement {
  std::string name;
  std::vector<double> position;
  std::optional<double> image;
  std::optional<bool> grows;
};

template <class Io, class T>
void Optional(Io& io, std::string_view key, SaveCode code, std::optional<T>& value) {
  T held = value.value_or(T{});
  if (io.Number(key, code, held)) value = held;
}

template <class Io>
void DescribeHerb(Io& io, HerbElement& e) {
  io.Text("Name", e.name);
  io.Numbers("Position", SaveCode::F32, e.position);
  Optional(io, "Image", SaveCode::U8, e.image);
  Optional(io, "Grows", SaveCode::Bool, e.grows);
}

struct GroundElement {
  std::vector<double> position;
  int item = kNoItem;
  double stack = 0;
  bool collect = false;
};

template <class Io>
void DescribeGround(Io& io, GroundElement& e) {
  io.Numbers("Position", SaveCode::F32, e.position);
  io.Item("Item", e.item);
  io.DecimalText("Stack", e.stack);
  io.Number("Collect", SaveCode::Bool, e.collect);
}

struct ModObjectElement {
  SavedModObject saved;
  // Whether the record held all three fields.
  bool whole = false;
};

template <class Io>
void DescribeModObject(Io& io, ModObjectElement& e) {
  const bool keys = io.Texts("SerializationKeys", e.saved.keys);
  const bool data = io.Text("SerializationData", e.saved.data);
  const bool owner = io.Text("ModIndex", e.saved.owner);
  e.whole = keys && data && owner;
}

// The whole chunk. "Instances" and "Entities" hold live instances; the reader keeps their records to
// make them in the zone's own order, the writer walks the instances themselves.
struct ZoneRecords {
  std::vector<double> position;
  std::vector<parObject*> objects;
  std::vector<parEntity*> creatures;
  std::vector<const SaveFields*> objectRecords;
  std::vector<const SaveFields*> creatureRecords;
  std::vector<PlaceElement> bridges, bombs, markers;
  std::vector<SoilElement> soil;
  std::vector<DigSpotElement> digSpots;
  std::vector<HerbElement> herbs;
  std::vector<GroundElement> ground;
  std::vector<ModObjectElement> modObjects;
  std::vector<double> terrain;
  std::array<std::vector<double>, kFloorKinds> floors;
};

// A list of live instances: the writer describes each instance as an element, the reader only notes
// the element records for the making.
template <class Io, class T, class Describe>
void InstanceList(Io& io, std::string_view key, std::vector<T*>& instances,
                  std::vector<const SaveFields*>& records, Describe describe) {
  if constexpr (Io::kReading) {
    if (const SaveValue::List* list = io.Fields().Elements(key)) {
      for (const SaveFields& element : *list) records.push_back(&element);
    }
  } else {
    SaveChunk& chunk = io.Chunk();
    chunk.WriteList(key, instances.size());
    for (T* instance : instances) {
      chunk.BeginElement();
      describe(io, *instance);
      chunk.EndElement();
    }
  }
}

template <class Io>
void DescribeZone(Io& io, ZoneRecords& z) {
  const ContentRegistry* content = GameContent();
  io.Numbers("Position", SaveCode::F32, z.position);
  InstanceList(io, "Instances", z.objects, z.objectRecords,
               [&](auto& element, parObject& o) { DescribeObject(element, o, content); });
  io.List("Bridges", z.bridges, [](auto& element, PlaceElement& e) { DescribePlace(element, e); });
  io.List("Bombs", z.bombs, [](auto& element, PlaceElement& e) { DescribePlace(element, e); });
  io.List("NoSave", z.markers, [](auto& element, PlaceElement& e) { DescribePlace(element, e); });
  InstanceList(io, "Entities", z.creatures, z.creatureRecords,
               [](auto& element, parEntity& e) { DescribeEntity(element, e); });
  io.List("Dirt", z.soil, [](auto& element, SoilElement& e) { DescribeSoil(element, e); });
  io.List("DigSpots", z.digSpots, [](auto& element, DigSpotElement& e) { DescribeDigSpot(element, e); });
  io.List("Herbs", z.herbs, [](auto& element, HerbElement& e) { DescribeHerb(element, e); });
  io.List("Resources", z.ground, [](auto& element, GroundElement& e) { DescribeGround(element, e); });
  io.List("ModObjects", z.modObjects,
          [](auto& element, ModObjectElement& e) { DescribeModObject(element, e); });
  io.Numbers("TerrainData", SaveCode::U16, z.terrain);
  for (int kind = 0; kind < kFloorKinds; ++kind)
    io.Numbers(Format("Tilemap{}", FloorLayerName(kind)), SaveCode::U32, z.floors[kind]);
}

// --- Writing ------------------------------------------------------------------------------------------

std::vector<PlaceElement> Places(const char* kindName) {
  std::vector<PlaceElement> places;
  if (const KindId kind = FindKind(kindName))
    TheWorld().ForEach(kind, [&](Instance& instance) { places.push_back({{instance.x, instance.y}}); });
  return places;
}

ZoneRecords GatherZone() {
  ZoneRecords z;
  const parEntity* player = PlayerFind(0);
  z.position = {player ? player->x.Get() : TheGameWorld().spawnPlayerX,
                player ? player->y.Get() : TheGameWorld().spawnPlayerY};
  z.objects = Listed<parObject>(FindKind("parObject"));
  z.bridges = Places("objBridge");
  z.bombs = Places("objBomb");
  z.markers = Places("objDontSaveHere");
  for (parEntity* e : Listed<parEntity>(FindKind("parEntity"))) {
    const auto* npc = dynamic_cast<const parNPC*>(e);
    if (!Unsaved(e->KindName()) && (!npc || npc->Saved())) z.creatures.push_back(e);
  }
  // The soil row by row, and along each row column by column.
  std::vector<std::pair<std::pair<int, int>, SoilElement>> soil;
  for (const int handle : DirtHandles()) {
    const DirtPatch* patch = DirtPatchOf(handle);
    const int column = static_cast<int>(std::floor(patch->x / kCellSize));
    const int row = static_cast<int>(std::floor(patch->y / kCellSize));
    soil.push_back({{row, column},
                    {static_cast<double>(column * 256 + row),
                     {},
                     GetSprite(patch->sprite).name,
                     std::floor(patch->frame)}});
  }
  std::ranges::sort(soil, {}, [](const auto& entry) { return entry.first; });
  for (auto& [cell, element] : soil) z.soil.push_back(std::move(element));
  for (objDigSpot* spot : Listed<objDigSpot>(KindOf<objDigSpot>()))
    z.digSpots.push_back({{spot->x, spot->y}, std::floor(spot->imageIndex), spot->puzzle});
  for (parHerb* herb : Listed<parHerb>(FindKind("parHerb")))
    z.herbs.push_back(
        {std::string(herb->KindName()), {herb->x, herb->y}, std::floor(herb->imageIndex), herb->grows});
  for (parResource* r : Listed<parResource>(FindKind("parResource"))) {
    if (!r->kill && r->item != kSharedRepositoryItem)
      z.ground.push_back({{r->x, r->y}, ToId(r->item), static_cast<double>(r->stack), r->autoCollect});
  }
  for (SavedModObject& saved : SavedModObjects()) z.modObjects.push_back({std::move(saved), true});
  z.terrain = GetAllTileMapData();
  for (int kind = 0; kind < kFloorKinds; ++kind) z.floors[kind] = TheFloors().Saved(kind);
  return z;
}

// --- Reading ------------------------------------------------------------------------------------------

template <class Visit>
void ForEachElement(const SaveFields& data, std::string_view key, Visit visit) {
  const SaveValue::List* list = data.Elements(key);
  if (!list) return;
  for (const SaveFields& element : *list) visit(element);
}

}  // namespace

parObject* MakeSavedObject(const SaveFields& f) {
  const ContentRegistry* content = GameContent();
  const KindId kind = ListedKind(f, FindKind("parObject"));
  const auto at = PositionOf(f);
  if (!kind || !at) return nullptr;
  // A mod's structure comes back only while its mod has made its record again: without it, it would
  // stand there unseen and in the way.
  if (kind == KindOf<objModStructure>()) {
    const std::string* saveId = f.Text("Structure");
    if (!saveId || !content || !content->structureIdTranslations.Find(*saveId)) return nullptr;
  }
  auto* made = CreateAt<parObject>(kind, *at);
  if (!made) return nullptr;
  RecordReader io(f, RecordReader::NumberRule::FiniteOnly);
  DescribeObject(io, *made, content);
  return made;
}

parEntity* MakeSavedEntity(const SaveFields& f) {
  const ContentRegistry* content = GameContent();
  const KindId kind = ListedKind(f, FindKind("parEntity"));
  const auto at = PositionOf(f);
  if (!kind || !at || Unsaved(KindName(kind))) return nullptr;
  // A mod's NPC comes back only while its mod has made its record again, as the mods' own objects do.
  // A mod's enemy, likewise, only while its row is there again.
  std::optional<int> enemyRow;
  if (kind == KindOf<objModEnemy>()) {
    enemyRow = SavedEnemyRow(f);
    if (enemyRow && *enemyRow < 0) return nullptr;
  }
  std::optional<int> modNpc;
  if (kind == KindOf<objModNPC>()) {
    const std::string* id = f.Text("NPC");
    if (id && content) modNpc = content->npcIDTranslations.Find(*id);
    if (!modNpc) return nullptr;
  }
  auto* made = CreateAt<parEntity>(kind, *at);
  if (!made) return nullptr;
  if (auto* npc = dynamic_cast<objModNPC*>(made); npc && modNpc) npc->npc = *modNpc;
  // A mod's enemy takes its row first; the saved numbers then stand over the row's.
  if (auto* modEnemy = dynamic_cast<objModEnemy*>(made); modEnemy && enemyRow)
    EnemySetType(*modEnemy, *enemyRow);
  RecordReader io(f, RecordReader::NumberRule::FiniteOnly);
  DescribeEntity(io, *made);
  // A boss whose attempts ran out while it was away does not come back.
  if (IslandBossOf(made->KindName()) && DespawnTiredBoss(*made)) return nullptr;
  // A worn lantern or halo floats beside the player again.
  if (auto* follower = dynamic_cast<ArtifactFollower*>(made); follower && PlayerFind(0))
    follower->following = Ref<Instance>(*PlayerFind(0));
  return made;
}

namespace {

void CreateZoneInstances(const ZoneRecords& z) {
  const ContentRegistry* content = GameContent();
  if (const auto at = PlaceOf(z.position)) {
    if (parEntity* player = PlayerFind(0)) {
      player->x = at->x;
      player->y = at->y;
    }
    if (WorldControl* control = TheWorldControl()) {
      control->x = at->x;
      control->y = at->y;
    }
  }
  for (const SaveFields* f : z.objectRecords) MakeSavedObject(*f);
  for (const DigSpotElement& e : z.digSpots) {
    const auto at = PlaceOf(e.position);
    if (!at) continue;
    auto* spot = CreateAt<objDigSpot>(KindOf<objDigSpot>(), *at);
    if (!spot) continue;
    spot->imageIndex = std::clamp(e.image, 0.0, 1.0);
    spot->puzzle = e.puzzle;
  }
  for (const auto& [places, name] : {std::pair{&z.bridges, "objBridge"}, std::pair{&z.bombs, "objBomb"},
                                     std::pair{&z.markers, "objDontSaveHere"}}) {
    const KindId kind = FindKind(name);
    if (!kind) continue;
    for (const PlaceElement& e : *places) {
      if (const auto at = PlaceOf(e.position)) TheWorld().Create(kind, at->x, at->y);
    }
  }
  for (const SaveFields* f : z.creatureRecords) MakeSavedEntity(*f);
  // The soil before the plants on it, so that each plant holds its cell's fresh crumble clock.
  for (const SoilElement& e : z.soil) {
    const auto at = SoilPlace(e);
    const bool irrigated = e.sprite == "sprDirtIrrigated";
    if (!at || (!irrigated && e.sprite != "sprDirt")) continue;
    if (DirtAt(at->x, at->y) != kNoDirt) continue;
    if (DirtPatch* patch = DirtPatchOf(CreateDirt(at->x, at->y, irrigated)))
      patch->frame = std::max(0.0, e.image);
  }
  const KindId herbBranch = FindKind("parHerb");
  for (const HerbElement& e : z.herbs) {
    SaveFields named;
    named.values["Name"] = {e.name};
    const KindId kind = ListedKind(named, herbBranch);
    const auto at = PlaceOf(e.position);
    if (!kind || !at) continue;
    auto* herb = CreateAt<parHerb>(kind, *at);
    if (!herb) continue;
    herb->imageIndex = e.image.value_or(herb->imageIndex);
    if (e.grows) herb->grows = *e.grows;
  }
  // Mod objects of the mods that are active; their owners give them their methods again.
  for (const ModObjectElement& e : z.modObjects) {
    if (e.whole) RestoreModObject(e.saved);
  }
  const KindId resourceKind = FindKind("parResource");
  for (const GroundElement& e : z.ground) {
    const auto at = PlaceOf(e.position);
    const int stack = SaturatedCount(e.stack);
    // Items of content that is gone, and empty stacks, are not laid back down.
    if (!resourceKind || !at || stack <= 0 || e.item == ToId(kSharedRepositoryItem) ||
        !Known(content, e.item))
      continue;
    auto* made = CreateAt<parResource>(resourceKind, *at);
    if (!made) continue;
    made->item = static_cast<Item>(e.item);
    made->stack = stack;
    made->autoCollect = e.collect;
    // It lies where it was, already landed.
    made->startX = made->targetX = at->x;
    made->startY = made->targetY = at->y;
    made->yy = at->y;
    made->timer = made->length;
  }
}

void SetTerrain(const ZoneRecords& z) {
  GameWorld& world = TheGameWorld();
  Terrain& terrain = world.terrain;
  if (z.terrain.size() == static_cast<std::size_t>(kRoomCells) * kRoomCells) {
    for (int row = 0; row < kRoomCells; ++row) {
      for (int column = 0; column < kRoomCells; ++column) {
        const int packed =
            ToInt(z.terrain[static_cast<std::size_t>(column) * kRoomCells + static_cast<std::size_t>(row)]);
        const double x = column * kCellSize + kCellSize / 2.0, y = row * kCellSize + kCellSize / 2.0;
        const Biome biome = terrain.lands.GetBiome(x, y);
        const int floor = packed & 0xFF;
        if (floor != 0) terrain.AddTile(x, y, std::min(floor, 47), biome);
        terrain.SetDetail(x, y, std::min((packed >> 8) & 0xFF, kDetailKinds), biome);
      }
    }
    world.waterEdges = terrain.RefreshTiles();
  }
  for (int kind = 0; kind < kFloorKinds; ++kind) {
    if (!z.floors[kind].empty()) world.floors.Restore(kind, z.floors[kind]);
  }
}

}  // namespace

std::vector<double> GetAllTileMapData() {
  Terrain& terrain = TheGameWorld().terrain;
  std::vector<double> cells;
  cells.reserve(kRoomCells * kRoomCells);
  for (int column = 0; column < kRoomCells; ++column) {
    for (int row = 0; row < kRoomCells; ++row) {
      const double x = column * kCellSize, y = row * kCellSize;
      const int floor = terrain.ZoneFloorTilemapFetch(x, y).Get(column, row);
      const int detail = terrain.ZoneDetailTilemapFetch(x, y).Get(column, row);
      cells.push_back(detail << 8 | floor);
    }
  }
  return cells;
}

void WriteZoneChunk(SaveChunk& c) {
  ZoneRecords z = GatherZone();
  RecordWriter io(c);
  DescribeZone(io, z);
}

IoResult<SaveFields> ReadZoneFile(std::span<const std::uint8_t> bytes, const ContentRegistry& content) {
  using Result = IoResult<SaveFields>;
  auto container = SaveContainer::Load(bytes, content);
  if (!container) return Result::Fail(container.error);
  const SaveChunk* data = container->Find("DATA");
  if (!data) return Result::Fail("the zone file has no DATA chunk");
  auto fields = data->Parse();
  if (!fields) return Result::Fail(fields.error);
  if (const SaveValue::Numbers* terrain = fields->NumberArray("TerrainData");
      terrain && terrain->size() != static_cast<std::size_t>(kRoomCells) * kRoomCells) {
    return Result::Fail(Format("the zone's terrain has {} cells where the room has {}", terrain->size(),
                               kRoomCells * kRoomCells));
  }
  return std::move(*fields);
}

void ApplyZoneChunk(const SaveFields& data) {
  ZoneRecords z;
  RecordReader io(data, RecordReader::NumberRule::FiniteOnly);
  DescribeZone(io, z);
  // While the zone is made, solids and plants leave the solid grid to the one pass at the end.
  TheWorldFlags().loading = true;
  CreateZoneInstances(z);
  TheWorldFlags().loading = false;
  for (const char* kind : {"parSolid", "parHerb", "objBridge"}) {
    if (const KindId found = FindKind(kind))
      TheWorld().ForEach(found, [](Instance& instance) {
        if (auto* object = dynamic_cast<GameObject*>(&instance)) SolidInit(*object);
      });
  }
  SetTerrain(z);
}

void LoadVaultsIntoOblivion() {
  const ContentRegistry* content = GameContent();
  if (!content) return;
  const std::optional<std::string> path = ZoneFilePath(TheGame().saveFile, kMainZoneSaveId);
  // A game that has no island file yet has no vaults to bring.
  if (!path || !FileExists(*path)) return;
  auto bytes = LoadFileNow(*path);
  if (!bytes) return;
  auto zone = ReadZoneFile(*bytes, *content);
  if (!zone) return;
  const KindId vault = FindKind("objVault");
  ForEachElement(*zone, "Instances", [&](const SaveFields& f) {
    if (ListedKind(f, FindKind("parObject")) != vault || !vault || !PositionOf(f)) return;
    auto* made = CreateAt<parObject>(vault, Vec2{-10000, -10000});
    if (!made) return;
    RecordReader io(f, RecordReader::NumberRule::FiniteOnly);
    DescribeObject(io, *made, content);
    // Out of sight and out of reach: it only counts.
    TheWorld().Deactivate(*made);
  });
}
