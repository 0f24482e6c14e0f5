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
#include "enemies/boss_frame.h"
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

std::string SpriteName(const Instance& instance) { return GetSprite(instance.Sprite()).name; }

void WritePosition(SaveChunk& chunk, double x, double y) {
  const double position[] = {x, y};
  chunk.WriteArray("Position", SaveCode::F32, position);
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

// Whether a chest has come down yet and what it holds; the ice block how far it has melted.
void WriteChest(SaveChunk& c, const parObject& o) {
  if (const auto* chest = dynamic_cast<const objTreasureChest*>(&o)) {
    c.Write("Spawn", SaveCode::Bool, chest->spawnAnimation);
    c.WriteItem("Reward", chest->setReward);
  } else if (const auto* small = dynamic_cast<const objTreasureChestSmall*>(&o)) {
    c.Write("Boss", SaveCode::Bool, small->bossChest);
  } else if (const auto* ice = dynamic_cast<const objFrozenChest*>(&o)) {
    c.Write("Melt", SaveCode::F32, ice->meltTo);
  }
}

// A store's slots: what each holds, how many as text, and the third field, a vault slot's lock or an
// offer's unit price. A trader's stocks are not kept: each load draws them afresh.
void WriteStore(SaveChunk& c, const StorageOwner& store, bool counts, bool prices) {
  std::vector<double> items, thirds;
  std::vector<std::string> amounts;
  for (const StorageSlot& stored : store.Used()) {
    items.push_back(stored.item);
    amounts.push_back(DecimalToText(stored.count));
    thirds.push_back(stored.lock);
  }
  c.WriteArray("Items", SaveCode::Item, items);
  if (counts) c.WriteTextArray("Counts", amounts);
  if (prices) {
    c.WriteArray("Values", SaveCode::U32, thirds);
  } else {
    c.WriteArray("Locks", SaveCode::Item, thirds);
  }
}

void WriteInstance(SaveChunk& c, parObject& o, const ContentRegistry* content) {
  auto* structure = dynamic_cast<parStructure*>(&o);
  c.WriteText("Name", o.KindName());
  c.WriteText("Sprite", SpriteName(o));
  c.Write("Image", SaveCode::U8, std::floor(o.imageIndex));
  c.Write("Speed", SaveCode::F32, o.imageSpeed);
  WritePosition(c, o.x, o.y);
  c.Write("Rainbow", SaveCode::U32, o.rainbow);
  c.Write("Experience", SaveCode::U32, o.xp);
  c.Write("HP", SaveCode::F32, o.hp);
  c.Write("MaxHP", SaveCode::F32, o.hpMax);
  c.Write("Killed", SaveCode::Bool, o.killedByPlayer > 0);
  c.WriteItem("CraftItem", structure ? structure->crafting[0] : kNoItem);
  c.WriteItem("CraftOrig", structure ? structure->craftingOriginal : kNoItem);
  c.WriteText("CraftCount", DecimalToText(structure ? structure->crafting[1] : 0));
  c.Write("CraftTime", SaveCode::U32, structure ? structure->craftingTimer : 0);
  c.Write("CraftInf", SaveCode::Bool, structure && structure->infiniteCraft);
  c.Write("Scroll", SaveCode::U32, structure ? std::max(0.0, structure->builderScroll) : 0);
  // Puzzle pieces and sockets are kept by the kinds that have them, a socket owner what it holds, the
  // shrine and the ballista their cool-down, a building the droid at work in it; every other object
  // stores the resting value, which the reader gives back.
  const auto* puzzle = dynamic_cast<const SolvedState*>(&o);
  c.Write("Solved", SaveCode::Bool, puzzle && puzzle->SavedSolved());
  c.WriteItem("Socket", puzzle ? puzzle->SavedSocket() : kNoItem);
  const auto* shrine = dynamic_cast<const objShrine*>(&o);
  const double cooldown = shrine ? shrine->cooldown : FindField(o, "cooldown").GetNumber().value_or(0);
  c.Write("Cooldown", SaveCode::U32, std::max(0.0, cooldown));
  c.Write("Droid", SaveCode::S16, structure ? structure->assignedDroid : kNoItem);
  c.Write("Dye", SaveCode::U32, o.dye.Number());
  // A sign keeps its text, the key of a preset one and whether the player made it; a lights-out
  // pillar whether it is pushed down.
  if (o.KindName() == "objSignpost") {
    c.WriteText("Message", FindField(o, "msg").GetText().value_or(""));
    c.WriteText("MessageID", FindField(o, "msgID").GetText().value_or(""));
    c.Write("Placed", SaveCode::Bool, FindField(o, "placed").GetBool().value_or(false));
  }
  if (o.KindName() == "objVolcanoPushDownPillar")
    c.Write("Down", SaveCode::Bool, FindField(o, "down").GetBool().value_or(false));
  WriteChest(c, o);
  // The variables a mod flagged on this object travel with it.
  if (const SavedModObject flagged = SaveModVariables(o); !flagged.keys.empty()) {
    c.WriteTextArray("SerializationKeys", flagged.keys);
    c.WriteText("SerializationData", flagged.data);
  }
  if (!structure) return;
  const StructureRecord* record = content ? StructureGet(*content, structure->structure) : nullptr;
  c.WriteText("Structure", record ? record->saveId : std::string());
  c.Write("Type", SaveCode::U8, structure->type);
  c.Write("Face", SaveCode::S8, structure->facedir);
  c.Write("IsNuclear", SaveCode::Bool, structure->isNuclear);
  c.Write("FuelCells", SaveCode::S32, structure->fuelCells);
  c.Write("FuelTimer", SaveCode::S16, structure->fuelTimer);
  std::vector<double> items;
  std::vector<std::string> counts;
  for (const RecipeRow& row : structure->myMaterials) {
    items.push_back(row.item);
    counts.push_back(DecimalToText(row.count));
  }
  c.WriteArray("MatItems", SaveCode::Item, items);
  c.WriteTextArray("MatCounts", counts);
  if (const auto* store = dynamic_cast<const StorageOwner*>(&o))
    WriteStore(c, *store, true, !store->IsVault());
}

// What a skeleton keeps across a save (surviving the day, its chest, its size) and which kind a spike
// trap is, under their keys.
constexpr std::pair<std::string_view, std::string_view> kEnemyFlags[] = {
    {"SurvivesDay", "survivesDay"}, {"DropsChest", "dropsChest"}, {"BigSkeleton", "bigSkeleton"}};
constexpr std::string_view kSpikeKind = "objSpikes";
// The user event that makes a spike trap the player's own.
constexpr int kBecomePlacedTrap = 5;

void WriteEnemyFlags(SaveChunk& c, parEntity& e) {
  if (e.KindName() == "objSkeleton") {
    for (const auto& [key, field] : kEnemyFlags) {
      if (const FieldSlot slot = FindField(e, field))
        c.Write(key, SaveCode::Bool, slot.GetBool().value_or(false));
    }
  }
  if (e.KindName() == kSpikeKind) {
    if (const FieldSlot slot = FindField(e, "spikeType"))
      c.Write("SpikeType", SaveCode::U8, slot.GetNumber().value_or(0));
  }
}

void WriteEntity(SaveChunk& c, parEntity& e) {
  c.WriteText("Name", e.KindName());
  c.WriteText("Sprite", SpriteName(e));
  c.Write("Image", SaveCode::U8, std::floor(e.imageIndex));
  WritePosition(c, e.x, e.y);
  c.Write("Rainbow", SaveCode::U32, e.rainbow);
  c.Write("Experience", SaveCode::U32, e.xp);
  c.Write("HP", SaveCode::F32, e.hp);
  c.Write("MaxHP", SaveCode::F32, e.hpMax);
  const auto* animal = dynamic_cast<const LivestockBody*>(&e);
  c.Write("Pet", SaveCode::U32, animal ? std::max(0.0, animal->petDelay) : 0);
  if (const auto* pet = dynamic_cast<const objPet*>(&e)) c.Write("Sitting", SaveCode::Bool, pet->moveSitting);
  c.Write("Dye", SaveCode::U32, e.dye.Number());
  WriteEnemyFlags(c, e);
  if (const auto* npc = dynamic_cast<const parNPC*>(&e)) {
    if (const std::optional<int> step = npc->QuestNumber()) {
      c.Write("Quest", SaveCode::U8, *step);
    } else {
      c.WriteText("Quest", npc->quest);
    }
    c.Write("HasSpoken", SaveCode::Bool, npc->hasSpoken);
    c.WriteText("State", npc->state);
    std::vector<double> requirement(npc->itemRequirement.begin(), npc->itemRequirement.end());
    c.WriteArray("ItemRequirement", SaveCode::U32, requirement);
  }
  if (const auto* store = dynamic_cast<const StorageOwner*>(&e)) WriteStore(c, *store, false, true);
  // A mod's enemy keeps the row of the enemy table it fights by, as the row's SaveID: the numbers of
  // mods' rows shift when mods come, go or change their order. A row without one (gone, or never
  // registered) is kept by its number, which the reader leaves out when no such row is there.
  if (const auto* modEnemy = dynamic_cast<const objModEnemy*>(&e)) {
    if (const std::string saveId = EnemySaveId(modEnemy->enemy); !saveId.empty())
      c.WriteText("Enemy", saveId);
    else
      c.Write("Enemy", SaveCode::S32, modEnemy->enemy);
  }
  // A mod's NPC keeps which NPC it is by the record's SaveID, which holds when mods are added or moved.
  if (const auto* modNpc = dynamic_cast<const objModNPC*>(&e)) {
    if (const NpcRecord* record = modNpc->Record()) c.WriteText("NPC", record->saveId);
  }
  // An island boss keeps the death count it came at, from which its attempts are counted.
  if (IslandBossOf(e.KindName())) {
    if (const FieldSlot deaths = FindField(e, "deaths")) {
      c.Write("Deaths", SaveCode::U16, std::clamp(deaths.GetNumber().value_or(0), 0.0, 65535.0));
    }
  }
}

// Each list writes a first count and puts the true one in once its elements are written.
template <class T, class Keep, class Write>
void WriteCountedList(SaveChunk& c, std::string_view key, const std::vector<T*>& all, Keep keep,
                      Write write) {
  const std::size_t place = c.WriteList(key, all.size());
  std::size_t written = 0;
  for (T* instance : all) {
    if (!keep(*instance)) continue;
    c.BeginElement();
    write(*instance);
    c.EndElement();
    ++written;
  }
  c.SetListCount(place, written);
}

// --- Reading ----------------------------------------------------------------------------------------

// A place within a room's breadth of the room: anything farther is no place the game puts things.
std::optional<Vec2> PositionOf(const SaveFields& fields) {
  const SaveValue::Numbers* position = fields.NumberArray("Position");
  if (!position || position->size() != 2) return std::nullopt;
  const auto near = [](double value) {
    return std::isfinite(value) && value >= -kRoomSize && value <= 2 * kRoomSize;
  };
  if (!near((*position)[0]) || !near((*position)[1])) return std::nullopt;
  return Vec2{(*position)[0], (*position)[1]};
}

double NumberOr(const SaveFields& fields, std::string_view key, double fallback) {
  const double* number = fields.Number(key);
  return number && std::isfinite(*number) ? *number : fallback;
}

// Counts are stored as decimal text; one beyond what a count field holds saturates.
int CountFromText(const std::string& text) {
  return static_cast<int>(std::clamp(DecimalFromText(text), -2147483648.0, 2147483647.0));
}

int CountOr(const SaveFields& fields, std::string_view key, int fallback) {
  const std::string* text = fields.Text(key);
  return text ? CountFromText(*text) : fallback;
}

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

void ReadChest(const SaveFields& f, parObject& o, const ContentRegistry* content) {
  if (auto* chest = dynamic_cast<objTreasureChest*>(&o)) {
    chest->spawnAnimation = NumberOr(f, "Spawn", 1) != 0;
    const int reward = ToInt(NumberOr(f, "Reward", kNoItem));
    // A preset reward of content that is gone is drawn afresh.
    chest->setReward = reward != kNoItem && content && !ItemGet(*content, reward) ? kNoItem : reward;
  } else if (auto* small = dynamic_cast<objTreasureChestSmall*>(&o)) {
    small->bossChest = NumberOr(f, "Boss", 0) != 0;
  } else if (auto* ice = dynamic_cast<objFrozenChest*>(&o)) {
    // It thaws from full ice down to where it had got to.
    ice->meltTo = std::clamp(NumberOr(f, "Melt", objFrozenChest::kFrozen), 0.0, objFrozenChest::kFrozen);
  }
}

// Saved slots overwrite the store's from slot 0 up, never past the slots it has. What the file says is
// checked like anything from outside: an item that no longer exists leaves its slot empty, a count or
// price below nothing counts as nothing.
void ReadStore(const SaveFields& f, StorageOwner& store, const ContentRegistry* content) {
  const SaveValue::Numbers* items = f.NumberArray("Items");
  if (!items) return;
  const SaveValue::Texts* counts = f.TextArray("Counts");
  const SaveValue::Numbers* thirds = f.NumberArray(store.IsVault() ? "Locks" : "Values");
  const auto known = [&](int item) { return item != kNoItem && (!content || ItemGet(*content, item)); };
  const std::size_t n = std::min(items->size(), store.slot.size());
  for (std::size_t k = 0; k < n; ++k) {
    StorageSlot& stored = store.slot[k];
    const int item = ToInt((*items)[k]);
    stored.item = known(item) ? item : kNoItem;
    if (counts) stored.count = k < counts->size() ? std::max(CountFromText((*counts)[k]), 0) : 0;
    if (stored.item == kNoItem) stored.count = 0;
    if (!thirds || k >= thirds->size()) continue;
    const int third = ToInt((*thirds)[k]);
    if (store.IsVault()) {
      stored.lock = known(third) ? third : kNoItem;
    } else {
      stored.lock = std::max(third, 0);
    }
  }
}

void ReadInstance(const SaveFields& f, parObject& o, const ContentRegistry* content) {
  o.imageIndex = NumberOr(f, "Image", o.imageIndex);
  o.imageSpeed = NumberOr(f, "Speed", o.imageSpeed);
  o.rainbow = NumberOr(f, "Rainbow", o.rainbow);
  o.xp = NumberOr(f, "Experience", o.xp);
  o.hp = NumberOr(f, "HP", o.hp);
  o.hpMax = NumberOr(f, "MaxHP", o.hpMax);
  o.killedByPlayer = NumberOr(f, "Killed", 0) != 0 ? 1 : 0;
  o.dye = Color::FromNumber(static_cast<std::uint32_t>(NumberOr(f, "Dye", o.dye.Number())) & 0xFFFFFF);
  if (o.KindName() == "objSignpost") {
    if (const std::string* message = f.Text("Message")) FindField(o, "msg").SetText(*message);
    if (const std::string* key = f.Text("MessageID")) FindField(o, "msgID").SetText(*key);
    FindField(o, "placed").SetBool(NumberOr(f, "Placed", 0) != 0);
  }
  if (o.KindName() == "objVolcanoPushDownPillar") FindField(o, "down").SetBool(NumberOr(f, "Down", 0) != 0);
  if (auto* store = dynamic_cast<StorageOwner*>(&o)) ReadStore(f, *store, content);
  if (auto* shrine = dynamic_cast<objShrine*>(&o)) {
    shrine->cooldown = NumberOr(f, "Cooldown", 0);
  } else if (const FieldSlot cooldown = FindField(o, "cooldown"); cooldown.GetNumber()) {
    cooldown.SetNumber(std::max(0.0, NumberOr(f, "Cooldown", 0)));
  }
  const SaveValue::Texts* modKeys = f.TextArray("SerializationKeys");
  if (const std::string* modData = f.Text("SerializationData"); modKeys && modData)
    RestoreModVariables(o, *modKeys, *modData);
  auto* structure = dynamic_cast<parStructure*>(&o);
  if (!structure) return;
  structure->crafting[0] = ToInt(NumberOr(f, "CraftItem", kNoItem));
  structure->craftingOriginal = ToInt(NumberOr(f, "CraftOrig", kNoItem));
  structure->crafting[1] = CountOr(f, "CraftCount", 0);
  structure->craftingTimer = NumberOr(f, "CraftTime", 0);
  structure->infiniteCraft = NumberOr(f, "CraftInf", 0) != 0;
  structure->builderScroll = NumberOr(f, "Scroll", 0);
  structure->TakeSavedDroid(NumberOr(f, "Droid", kNoItem));
  // A job whose item no longer exists is no job.
  if (structure->crafting[0] != kNoItem && content && !ItemGet(*content, structure->crafting[0])) {
    structure->crafting = {kNoItem, 0};
    structure->craftingTimer = 0;
  }
  if (const std::string* saveId = f.Text("Structure"); saveId && content) {
    if (const auto number = content->structureIdTranslations.Find(*saveId)) structure->structure = *number;
  }
  structure->type = ToInt(NumberOr(f, "Type", structure->type));
  structure->facedir = ToInt(NumberOr(f, "Face", structure->facedir));
  structure->isNuclear = NumberOr(f, "IsNuclear", structure->isNuclear) != 0;
  structure->fuelCells = ToInt(NumberOr(f, "FuelCells", structure->fuelCells));
  structure->fuelTimer = NumberOr(f, "FuelTimer", structure->fuelTimer);
  const SaveValue::Numbers* items = f.NumberArray("MatItems");
  const SaveValue::Texts* counts = f.TextArray("MatCounts");
  if (!items) return;
  structure->myMaterials.clear();
  for (std::size_t i = 0; i < items->size(); ++i) {
    const int item = ToInt((*items)[i]);
    const int count = counts && i < counts->size() ? CountFromText((*counts)[i]) : 0;
    // Materials of content that is gone cannot be given back and are dropped.
    if (item != kNoItem) structure->myMaterials.push_back({item, count});
  }
}

void ReadEnemyFlags(const SaveFields& f, parEntity& e) {
  if (e.KindName() == "objSkeleton") {
    for (const auto& [key, field] : kEnemyFlags) {
      if (const double* value = f.Number(key)) FindField(e, field).SetBool(*value != 0);
    }
  }
  if (e.KindName() == kSpikeKind && NumberOr(f, "SpikeType", 0) == 1)
    TheWorld().RunUserEvent(e, kBecomePlacedTrap);
}

// The enemy row a saved mod enemy fights by: its SaveID, or in older saves its number; -1 for a row that
// is not there now, nothing when the save names none.
std::optional<int> SavedEnemyRow(const SaveFields& f) {
  if (const std::string* saveId = f.Text("Enemy")) return EnemyOfSaveId(*saveId).value_or(-1);
  const int number = ToInt(NumberOr(f, "Enemy", -4));
  if (number < 0) return std::nullopt;
  return number >= kGameEnemies && !EnemyAdded(number) ? -1 : number;
}

void ReadEntity(const SaveFields& f, parEntity& e) {
  // A mod's enemy takes its row first; the saved numbers below then stand over the row's.
  if (auto* modEnemy = dynamic_cast<objModEnemy*>(&e)) {
    if (const std::optional<int> row = SavedEnemyRow(f); row && *row >= 0) EnemySetType(*modEnemy, *row);
  }
  if (const std::string* sprite = f.Text("Sprite")) e.SetSprite(FindSprite(*sprite));
  e.imageIndex = NumberOr(f, "Image", e.imageIndex);
  e.rainbow = NumberOr(f, "Rainbow", e.rainbow);
  e.xp = NumberOr(f, "Experience", e.xp);
  e.hp = NumberOr(f, "HP", e.hp);
  e.hpMax = NumberOr(f, "MaxHP", e.hpMax);
  e.dye = Color::FromNumber(static_cast<std::uint32_t>(NumberOr(f, "Dye", e.dye.Number())) & 0xFFFFFF);
  if (auto* animal = dynamic_cast<LivestockBody*>(&e)) animal->petDelay = NumberOr(f, "Pet", 0);
  if (auto* pet = dynamic_cast<objPet*>(&e)) pet->moveSitting = NumberOr(f, "Sitting", 0) != 0;
}

// An NPC's place in its quests.
void ReadNpc(const SaveFields& f, parNPC& npc) {
  const bool spoken = NumberOr(f, "HasSpoken", 0) != 0;
  if (const double* step = f.Number("Quest")) {
    npc.hasSpoken = spoken;
    npc.RestoreQuestNumber(ToInt(*step));
    return;
  }
  const std::string* quest = f.Text("Quest");
  const std::string* state = f.Text("State");
  if (!quest || !state) return;
  std::vector<int> requirement;
  if (const SaveValue::Numbers* saved = f.NumberArray("ItemRequirement")) {
    for (const double value : *saved) requirement.push_back(ToInt(value));
  }
  npc.RestoreQuest(*quest, spoken, *state, requirement);
}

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
  ReadInstance(f, *made, content);
  ReadChest(f, *made, content);
  if (auto* puzzle = dynamic_cast<SolvedState*>(made)) {
    const int socket = ToInt(NumberOr(f, "Socket", kNoItem));
    puzzle->RestoreSolved(NumberOr(f, "Solved", 0) != 0,
                          socket != kNoItem && content && !ItemGet(*content, socket) ? kNoItem : socket);
  }
  return made;
}

parEntity* MakeSavedEntity(const SaveFields& f) {
  const ContentRegistry* content = GameContent();
  const KindId kind = ListedKind(f, FindKind("parEntity"));
  const auto at = PositionOf(f);
  if (!kind || !at || Unsaved(KindName(kind))) return nullptr;
  // A mod's NPC comes back only while its mod has made its record again, as the mods' own objects do.
  // A mod's enemy, likewise, only while its row is there again.
  if (kind == KindOf<objModEnemy>()) {
    if (const std::optional<int> row = SavedEnemyRow(f); row && *row < 0) return nullptr;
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
  ReadEntity(f, *made);
  ReadEnemyFlags(f, *made);
  // A boss whose attempts ran out while it was away does not come back.
  if (IslandBossOf(made->KindName())) {
    if (const double* deaths = f.Number("Deaths"); deaths && std::isfinite(*deaths)) {
      if (const FieldSlot slot = FindField(*made, "deaths"))
        slot.SetNumber(std::clamp(*deaths, 0.0, 65535.0));
    }
    if (DespawnTiredBoss(*made)) return nullptr;
  }
  if (auto* npc = dynamic_cast<parNPC*>(made)) ReadNpc(f, *npc);
  if (auto* store = dynamic_cast<StorageOwner*>(made)) ReadStore(f, *store, content);
  // A worn lantern or halo floats beside the player again.
  if (auto* follower = dynamic_cast<ArtifactFollower*>(made); follower && PlayerFind(0))
    follower->following = Ref<Instance>(*PlayerFind(0));
  return made;
}

namespace {

void CreateZoneInstances(const SaveFields& data) {
  const ContentRegistry* content = GameContent();
  if (const auto at = PositionOf(data)) {
    if (parEntity* player = PlayerFind(0)) {
      player->x = at->x;
      player->y = at->y;
    }
    if (WorldControl* control = TheWorldControl()) {
      control->x = at->x;
      control->y = at->y;
    }
  }
  ForEachElement(data, "Instances", [](const SaveFields& f) { MakeSavedObject(f); });
  ForEachElement(data, "DigSpots", [&](const SaveFields& f) {
    const auto at = PositionOf(f);
    if (!at) return;
    auto* spot = CreateAt<objDigSpot>(KindOf<objDigSpot>(), *at);
    if (!spot) return;
    spot->imageIndex = std::clamp(NumberOr(f, "Image", 0), 0.0, 1.0);
    spot->puzzle = NumberOr(f, "Puzzle", 0) != 0;
  });
  for (const auto& [list, name] : {std::pair{"Bridges", "objBridge"}, std::pair{"Bombs", "objBomb"},
                                   std::pair{"NoSave", "objDontSaveHere"}}) {
    const KindId kind = FindKind(name);
    if (!kind) continue;
    ForEachElement(data, list, [&](const SaveFields& f) {
      if (const auto at = PositionOf(f)) TheWorld().Create(kind, at->x, at->y);
    });
  }
  ForEachElement(data, "Entities", [](const SaveFields& f) { MakeSavedEntity(f); });
  // The soil before the plants on it, so that each plant holds its cell's fresh crumble clock.
  ForEachElement(data, "Dirt", [&](const SaveFields& f) {
    const auto at = PositionOf(f);
    const std::string* sprite = f.Text("Sprite");
    if (!at || !sprite) return;
    const bool irrigated = *sprite == "sprDirtIrrigated";
    if (!irrigated && *sprite != "sprDirt") return;
    if (DirtAt(at->x, at->y) != kNoDirt) return;
    if (DirtPatch* patch = DirtPatchOf(CreateDirt(at->x, at->y, irrigated)))
      patch->frame = std::max(0.0, NumberOr(f, "Image", 0));
  });
  const KindId herbBranch = FindKind("parHerb");
  ForEachElement(data, "Herbs", [&](const SaveFields& f) {
    const KindId kind = ListedKind(f, herbBranch);
    const auto at = PositionOf(f);
    if (!kind || !at) return;
    auto* herb = CreateAt<parHerb>(kind, *at);
    if (!herb) return;
    herb->imageIndex = NumberOr(f, "Image", herb->imageIndex);
    if (const double* grows = f.Number("Grows")) herb->grows = *grows != 0;
  });
  // Mod objects of the mods that are active; their owners give them their methods again.
  ForEachElement(data, "ModObjects", [&](const SaveFields& f) {
    const std::string* owner = f.Text("ModIndex");
    const std::string* values = f.Text("SerializationData");
    const auto* keys = f.TextArray("SerializationKeys");
    if (owner && values && keys) RestoreModObject({*owner, *keys, *values});
  });
  const KindId resourceKind = FindKind("parResource");
  ForEachElement(data, "Resources", [&](const SaveFields& f) {
    const auto at = PositionOf(f);
    const int item = ToInt(NumberOr(f, "Item", kNoItem));
    const int stack = CountOr(f, "Stack", 0);
    // Items of content that is gone, and empty stacks, are not laid back down.
    if (!resourceKind || !at || item == kNoItem || stack <= 0 || item == ToId(kSharedRepositoryItem)) return;
    if (content && !ItemGet(*content, item)) return;
    auto* made = CreateAt<parResource>(resourceKind, *at);
    if (!made) return;
    made->item = static_cast<Item>(item);
    made->stack = stack;
    made->autoCollect = NumberOr(f, "Collect", 0) != 0;
    // It lies where it was, already landed.
    made->startX = made->targetX = at->x;
    made->startY = made->targetY = at->y;
    made->yy = at->y;
    made->timer = made->length;
  });
}

void SetTerrain(const SaveFields& data) {
  GameWorld& world = TheGameWorld();
  Terrain& terrain = world.terrain;
  if (const SaveValue::Numbers* cells = data.NumberArray("TerrainData")) {
    for (int row = 0; row < kRoomCells; ++row) {
      for (int column = 0; column < kRoomCells; ++column) {
        const int packed =
            ToInt((*cells)[static_cast<std::size_t>(column) * kRoomCells + static_cast<std::size_t>(row)]);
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
    if (const SaveValue::Numbers* floors = data.NumberArray(Format("Tilemap{}", FloorLayerName(kind))))
      world.floors.Restore(kind, *floors);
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
  const ContentRegistry* content = GameContent();
  const parEntity* player = PlayerFind(0);
  WritePosition(c, player ? player->x.Get() : TheGameWorld().spawnPlayerX,
                player ? player->y.Get() : TheGameWorld().spawnPlayerY);

  const auto objects = Listed<parObject>(FindKind("parObject"));
  WriteCountedList(
      c, "Instances", objects, [](parObject&) { return true; },
      [&](parObject& o) { WriteInstance(c, o, content); });
  for (const std::string_view list : {"Bridges", "Bombs"}) {
    const KindId kind = FindKind(list == "Bridges" ? "objBridge" : "objBomb");
    std::vector<Instance*> found;
    if (kind) TheWorld().ForEach(kind, [&](Instance& instance) { found.push_back(&instance); });
    WriteCountedList(
        c, list, found, [](Instance&) { return true; },
        [&](Instance& instance) { WritePosition(c, instance.x, instance.y); });
  }
  std::vector<Instance*> markers;
  if (const KindId marker = FindKind("objDontSaveHere"))
    TheWorld().ForEach(marker, [&](Instance& instance) { markers.push_back(&instance); });
  WriteCountedList(
      c, "NoSave", markers, [](Instance&) { return true; },
      [&](Instance& instance) { WritePosition(c, instance.x, instance.y); });

  const auto creatures = Listed<parEntity>(FindKind("parEntity"));
  WriteCountedList(
      c, "Entities", creatures,
      [](parEntity& e) {
        const auto* npc = dynamic_cast<const parNPC*>(&e);
        return !Unsaved(e.KindName()) && (!npc || npc->Saved());
      },
      [&](parEntity& e) { WriteEntity(c, e); });
  // Each soil cell by its sprite's name and frame.
  const std::vector<int> soil = DirtHandles();
  c.WriteList("Dirt", soil.size());
  for (const int handle : soil) {
    const DirtPatch* patch = DirtPatchOf(handle);
    c.BeginElement();
    WritePosition(c, patch->x, patch->y);
    c.WriteText("Sprite", GetSprite(patch->sprite).name);
    c.Write("Image", SaveCode::U8, std::floor(patch->frame));
    c.EndElement();
  }
  const auto spots = Listed<objDigSpot>(KindOf<objDigSpot>());
  WriteCountedList(
      c, "DigSpots", spots, [](objDigSpot&) { return true; },
      [&](objDigSpot& spot) {
        WritePosition(c, spot.x, spot.y);
        c.Write("Image", SaveCode::U8, std::floor(spot.imageIndex));
        c.Write("Puzzle", SaveCode::Bool, spot.puzzle);
      });

  const auto herbs = Listed<parHerb>(FindKind("parHerb"));
  WriteCountedList(
      c, "Herbs", herbs, [](parHerb&) { return true; },
      [&](parHerb& h) {
        c.WriteText("Name", h.KindName());
        WritePosition(c, h.x, h.y);
        c.Write("Image", SaveCode::U8, std::floor(h.imageIndex));
        c.Write("Grows", SaveCode::Bool, h.grows);
      });
  const auto ground = Listed<parResource>(FindKind("parResource"));
  WriteCountedList(
      c, "Resources", ground, [](parResource& r) { return !r.kill && r.item != kSharedRepositoryItem; },
      [&](parResource& r) {
        WritePosition(c, r.x, r.y);
        c.WriteItem("Item", ToId(r.item));
        c.WriteText("Stack", DecimalToText(r.stack));
        c.Write("Collect", SaveCode::Bool, r.autoCollect);
      });
  const std::vector<SavedModObject> modObjects = SavedModObjects();
  c.WriteList("ModObjects", modObjects.size());
  for (const SavedModObject& saved : modObjects) {
    c.BeginElement();
    c.WriteTextArray("SerializationKeys", saved.keys);
    c.WriteText("SerializationData", saved.data);
    c.WriteText("ModIndex", saved.owner);
    c.EndElement();
  }
  const std::vector<double> terrain = GetAllTileMapData();
  c.WriteArray("TerrainData", SaveCode::U16, terrain);
  for (int kind = 0; kind < kFloorKinds; ++kind)
    c.WriteArray(Format("Tilemap{}", FloorLayerName(kind)), SaveCode::U32, TheFloors().Saved(kind));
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
  // While the zone is made, solids and plants leave the solid grid to the one pass at the end.
  TheWorldFlags().loading = true;
  CreateZoneInstances(data);
  TheWorldFlags().loading = false;
  for (const char* kind : {"parSolid", "parHerb", "objBridge"}) {
    if (const KindId found = FindKind(kind))
      TheWorld().ForEach(found, [](Instance& instance) {
        if (auto* object = dynamic_cast<GameObject*>(&instance)) SolidInit(*object);
      });
  }
  SetTerrain(data);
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
  const KindId objectBranch = FindKind("parObject");
  ForEachElement(*zone, "Instances", [&](const SaveFields& f) {
    const KindId kind = ListedKind(f, objectBranch);
    const auto at = PositionOf(f);
    if (!kind || !at) return;
    const std::string* store = f.Text("Name");
    if (!store || *store != "objVault") return;
    auto* made = CreateAt<parObject>(kind, Vec2{-10000, -10000});
    if (!made) return;
    ReadInstance(f, *made, content);
    // Out of sight and out of reach: it only counts.
    TheWorld().Deactivate(*made);
  });
}
