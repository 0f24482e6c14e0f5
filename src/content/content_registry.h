#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "content/cosmetic.h"
#include "content/gear.h"
#include "content/item.h"
#include "content/npc.h"
#include "content/save_id.h"
#include "content/structure.h"
#include "content/zone.h"

// Every piece of game content, as one record in a table of its kind, addressed by id. The rest of the
// game keeps ids and reads records through the Get operations; mods create and change content through
// the same operations. A table may have holes: an id inside it that holds no record reads as absent.
// The registry is rebuilt from scratch when the language changes or the mods are compiled again, which
// throws away what mods added and every edit; saves bring the per-game values back.
class ContentRegistry {
 public:
  std::vector<std::optional<ItemRecord>> items;
  SaveIdMap itemIdTranslations;
  // The lower-case internal names by item id, which typed commands complete from.
  std::vector<std::string> itemNames;

  std::vector<std::optional<GearCategoryRecord>> gear;
  // Saves never write "." for a category, so this map has no entry for it.
  SaveIdMap gearIdTranslations{SaveIdMap::Seed::Empty};

  std::vector<std::optional<StructureRecord>> structures;
  SaveIdMap structureIdTranslations;
  // The build menu's four lists of structure ids, in the order they were added.
  std::array<std::vector<int>, static_cast<int>(BuildMenuCategory::Count)> structureCategory;

  // Indexed by NPC id; nothing in the game reads the SaveID map, which is kept for mods.
  std::vector<NpcRecord> npcs;
  SaveIdMap npcIDTranslations;

  // Indexed by cosmetic id; the game's own are 0 to 122, mods' follow.
  std::vector<std::optional<CosmeticRecord>> cosmetics;
  SaveIdMap cosmeticIDTranslations;

  // Indexed by spawn kind; the game's own are 0 to 47. Kinds have no SaveIDs.
  std::vector<std::optional<SpawnRecord>> spawns;

  // Indexed by zone; main, void and debug are 0 to 2, mods' follow.
  std::vector<std::optional<ZoneRecord>> zones;
  SaveIdMap zoneIDTranslations;
};

// The registry the running game reads; nullptr before it is built. Whoever builds it sets it here.
ContentRegistry* GameContent();
void SetGameContent(ContentRegistry* registry);
// The record of an item of the running game, or nullptr without a registry or such a record.
const ItemRecord* GameItem(int item);

// Stores `record` at its index, growing the table with holes as needed, and returns the index.
template <class Record>
int StoreRecord(std::vector<std::optional<Record>>& table, Record record) {
  const int index = record.index;
  if (index >= static_cast<int>(table.size())) table.resize(index + 1);
  table[index] = std::move(record);
  return index;
}

// A record of a table, or nullptr for an id outside it or a hole.
template <class Table>
auto FindRecord(Table& table, int id) -> decltype(&*table[0]) {
  if (id < 0 || id >= static_cast<int>(table.size()) || !table[id]) return nullptr;
  return &*table[id];
}

// What the Create operations share: names are kept in lower case, and an argument left empty keeps
// the record's default.
std::string LowerCase(std::string text);
template <class T>
void CopyIfGiven(T& slot, const std::optional<T>& given) {
  if (given) slot = *given;
}

// Looks `key` up as the English text would read, whatever the player's language: the language option
// is switched for that one lookup, so that SaveIDs of the game's own records never depend on it.
std::string EnglishText(const std::string& key);
// The text a Create takes for a name or description it was not given, in the player's language. The
// game's own records all have theirs; a mod's may have none, which is no missing text.
std::string DefaultText(const std::string& key);
