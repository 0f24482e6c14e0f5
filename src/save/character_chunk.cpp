/*
 * Saves and loads the character through one set of Describe functions shared by both directions.
 * Io::kReading picks the branch at compile time: writing gathers lists from the state and the
 * content registry and hands them to the writer, while reading fills the same lists and copies
 * them back. Key names must stay as they are, or saves already made no longer match. Item unlocks
 * and the toolbar flags of gear live in the content registry, so loading changes that as well as
 * the character state.
 */
#include "save/character_chunk.h"

#include <algorithm>

#include "content/content_registry.h"
#include "content/item_ids.h"
#include "engine/base/math.h"
#include "save/save_record.h"

namespace {

constexpr const char* kShortcutKeys[] = {"ShortcutA", "ShortcutB", "ShortcutC"};
constexpr const char* kToolIndexKeys[] = {"ShortcutAToolIndex", "ShortcutBToolIndex", "ShortcutCToolIndex"};
// Ids below this are the game's own items, saved by position; ids from here up are mod items,
// saved one by one.
constexpr int kGameItems = ToId(Item::Count);

// One gear category as stored: it goes by its saveId instead of its index, and loading looks the
// index up again.
struct GearElement {
  std::string category;
  int item = kNoItem;
  bool toolbar = false;
};

struct ModItemElement {
  int item = kNoItem;
  bool unlocked = false;
};

// One body serves both directions: with a writer each call stores the field, with a reader it sets
// it. Name and save code thus cannot differ between saving and loading.
template <class Io>
void DescribePlayer(Io& io, PlayerCharacter& p) {
  io.Number("Direction", SaveCode::S8, p.facing);
  io.Number("HP", SaveCode::U8, p.hp);
  io.Number("MaxHP", SaveCode::U8, p.hpMax);
  io.Number("Energy", SaveCode::F32, p.energy);
  io.Number("MaxEnergy", SaveCode::F32, p.energyMax);
  io.Number("EnergyDrain", SaveCode::F32, p.energyDrain);
  io.Number("EnergyGain", SaveCode::F32, p.eat);
  io.Number("Experience", SaveCode::F32, p.xp);
  io.Number("ExperienceGain", SaveCode::F32, p.xpToGain);
  io.Number("ExperienceCap", SaveCode::F32, p.xpCap);
  io.Number("AttackSpeed", SaveCode::F32, p.attackSpeed);
  io.Number("Friction", SaveCode::F32, p.friction);
  io.Number("Acceleration", SaveCode::F32, p.acceleration);
  io.Number("MaxSpeed", SaveCode::F32, p.maxSpeed);
  io.Number("Wrath", SaveCode::F32, p.wrath);
  for (int i = 0; i < 3; ++i) {
    // A save without the key has the shortcut unset.
    if constexpr (Io::kReading) {
      if (!io.Has(kShortcutKeys[i])) p.shortcutGear[i] = kNoItem;
    }
    io.Number(kShortcutKeys[i], SaveCode::S16, p.shortcutGear[i]);
  }
  for (int i = 0; i < 3; ++i) {
    if constexpr (Io::kReading) {
      // Put to -1 before the read, so a save without the key does not keep an index from the
      // earlier state.
      if (!io.Has(kToolIndexKeys[i])) p.shortcutToolIndex[i] = -1;
    }
    io.Number(kToolIndexKeys[i], SaveCode::S8, p.shortcutToolIndex[i]);
  }
  // The list passes through a copy so that a saved one of another length cannot resize p.buffs:
  // with 5 saved and 8 held, the first 5 are set and the other 3 keep their values.
  std::vector<double> buffs = p.buffs;
  io.Numbers("Buffs", SaveCode::U16, buffs);
  if constexpr (Io::kReading) {
    for (std::size_t i = 0; i < std::min(buffs.size(), p.buffs.size()); ++i) p.buffs[i] = buffs[i];
  }
}

// The part of the player that follows the toolbar in the file.
template <class Io>
void DescribePlayerInventory(Io& io, PlayerCharacter& p) {
  io.Number("ToolbarLocked", SaveCode::Bool, p.toolbarLocked);
  io.Numbers("ToolbarGearWhitelist", SaveCode::U16, p.toolbarGearWhitelist);
}

void WriteInventory(RecordWriter& io, PlayerCharacter& p) {
  std::vector<double> items;
  std::vector<std::string> counts;
  for (int i = 0; i < kInventorySlots; ++i) {
    // The shared-chest scroll of the two-player game is never saved.
    const bool shared = p.inventoryItems[i] == ToId(kSharedRepositoryItem);
    // A hidden scroll still leaves an empty entry, since the position in the list is the slot
    // number and later slots would shift without it.
    items.push_back(shared ? kNoItem : p.inventoryItems[i]);
    counts.push_back(shared ? "0" : DecimalToText(p.inventoryCounts[i]));
  }
  io.Numbers("InventoryData", SaveCode::Item, items);
  io.Texts("InventoryCounts", counts);
}

void ReadInventory(RecordReader& io, PlayerCharacter& p) {
  std::vector<double> items;
  std::vector<std::string> counts;
  io.Numbers("InventoryData", SaveCode::Item, items);
  io.Texts("InventoryCounts", counts);
  // Without the key the inventory stays as it was; past this point each slot is overwritten.
  if (!io.Has("InventoryData")) return;
  for (int i = 0; i < kInventorySlots; ++i) {
    // Slots beyond the end of the saved list are emptied.
    const int item = i < static_cast<int>(items.size()) ? ToInt(items[i]) : kNoItem;
    p.inventoryItems[i] = item;
    // A count is read only beside an item, and a missing one becomes 0.
    p.inventoryCounts[i] =
        item != kNoItem && i < static_cast<int>(counts.size()) ? DecimalFromText(counts[i]) : 0;
  }
}

template <class Io>
void DescribePartner(Io& io, PlayerGlobals& p) {
  io.Number("PartnerLevel", SaveCode::U32, p.level);
  io.Number("PartnerPoints", SaveCode::U32, p.skillPoints);
  io.DecimalText("PartnerCoins", p.coins);
  io.Texts("PartnerCosmetics", p.cosmetics);
  io.Number("PartnerTimestamp", SaveCode::U32, p.savedAt);
}

// Content is deduced as const when writing, so a line that edits the registry has to sit in a
// reading branch of if constexpr, or the writer's version would not compile.
template <class Io, class Content>
void DescribeCharacter(Io& io, CharacterSaveState& s, Content& content) {
  io.Numbers("Position", SaveCode::F32, s.position);
  // Without a player these fields are neither written nor read, while gear, unlocks and structures
  // still are.
  if (s.player) DescribePlayer(io, *s.player);
  if constexpr (Io::kReading) {
    // PartnerLevel stands for the whole block: when it is absent, a partner already in the state
    // is left alone.
    if (io.Has("PartnerLevel")) {
      PlayerGlobals partner;
      DescribePartner(io, partner);
      s.partner = std::move(partner);
    }
  } else if (s.partner) {
    DescribePartner(io, *s.partner);
  }

  if constexpr (Io::kReading) {
    if (io.Has("Toolbar")) {
      std::vector<double> toolbar;
      io.Numbers("Toolbar", SaveCode::Item, toolbar);
      // Empty entries are removed, so what follows moves forward: an item, a gap and an item load
      // as two neighbours.
      std::erase(toolbar, kNoItem);
      s.toolbar = std::move(toolbar);
    }
  } else {
    io.Numbers("Toolbar", SaveCode::Item, s.toolbar);
  }
  if (s.player) {
    DescribePlayerInventory(io, *s.player);
    io.Number("ToolbarSelected", SaveCode::U8, s.player->toolSelected);
  }

  std::vector<GearElement> gear;
  if constexpr (!Io::kReading) {
    for (std::size_t category = 0; category < content.gear.size(); ++category) {
      if (!content.gear[category]) continue;
      // A category past the end of gearCurrent counts as holding nothing, but is still listed for
      // its toolbar flag.
      const int worn = category < s.gearCurrent.size() ? s.gearCurrent[category] : kNoItem;
      gear.push_back({content.gear[category]->saveId, worn, content.gear[category]->toolbar});
    }
  }
  io.List("GearData", gear, [](auto& element, GearElement& entry) {
    element.Text("Category", entry.category);
    element.Item("Item", entry.item);
    element.Number("Toolbar", SaveCode::Bool, entry.toolbar);
  });
  if constexpr (Io::kReading) {
    for (const GearElement& entry : gear) {
      // A category that no longer exists is passed over.
      const auto category = content.gearIdTranslations.Find(entry.category);
      GearCategoryRecord* record = category ? GearCategoryEdit(content, *category) : nullptr;
      if (!record) continue;
      // Grows the list when needed and fills the gap with kNoItem: size 2 and category 4 give size
      // 5, with 2 and 3 empty.
      if (static_cast<int>(s.gearCurrent.size()) <= *category) s.gearCurrent.resize(*category + 1, kNoItem);
      s.gearCurrent[*category] = entry.item;
      record->toolbar = entry.toolbar;
    }
  }

  if (s.player) {
    io.Number("InventorySize", SaveCode::U8, s.player->inventorySize);
    if constexpr (Io::kReading) {
      ReadInventory(io, *s.player);
    } else {
      WriteInventory(io, *s.player);
    }
  }

  std::vector<bool> itemUnlocks;
  std::vector<ModItemElement> modItems;
  if constexpr (!Io::kReading) {
    for (int item = 0; item < kGameItems; ++item) {
      const ItemRecord* record = ItemGet(content, item);
      // An id without a record still adds false, which keeps each flag at the position of its id.
      itemUnlocks.push_back(record && record->unlocked);
    }
    for (int item = kGameItems; item < static_cast<int>(content.items.size()); ++item) {
      // Each entry names its own item, so ids without a record can be left out here.
      if (const ItemRecord* record = ItemGet(content, item)) modItems.push_back({item, record->unlocked});
    }
  }
  io.Flags("ItemUnlocks", itemUnlocks);
  io.List("ModItemUnlocks", modItems, [](auto& element, ModItemElement& entry) {
    element.Item("Name", entry.item);
    element.Number("Unlocked", SaveCode::Bool, entry.unlocked);
  });
  if constexpr (Io::kReading) {
    // A shorter saved list leaves the items past its end with the unlock state they had.
    for (int item = 0; item < std::min<int>(kGameItems, static_cast<int>(itemUnlocks.size())); ++item) {
      if (ItemRecord* record = ItemEdit(content, item)) record->unlocked = itemUnlocks[item];
    }
    // Items of mods that are gone read back as -4 and are passed over.
    for (const ModItemElement& entry : modItems) {
      // The id test keeps this list from changing the game's own items.
      if (ItemRecord* record = entry.item >= kGameItems ? ItemEdit(content, entry.item) : nullptr) {
        record->unlocked = entry.unlocked;
      }
    }
  }

  std::vector<bool> structureUnlocks;
  std::vector<double> scaling;
  for (const StructureProgress& structure : s.structures) {
    structureUnlocks.push_back(structure.unlocked);
    scaling.push_back(structure.scaling);
  }
  io.Flags("StructureUnlocks", structureUnlocks);
  io.Numbers("StructureScaling", SaveCode::F32, scaling);
  if constexpr (Io::kReading) {
    // Structures are matched by position and the list is not resized, so the caller has to fill it
    // before loading; extra saved values are ignored.
    for (std::size_t i = 0; i < s.structures.size(); ++i) {
      if (i < structureUnlocks.size()) s.structures[i].unlocked = structureUnlocks[i];
      // Scaling is held at 1 or more: a saved 0.5 loads as 1.
      if (i < scaling.size()) s.structures[i].scaling = std::max(1.0, scaling[i]);
    }
  }
}

}  // namespace

void WriteCharacterChunk(SaveChunk& chunk, const CharacterSaveState& state, const ContentRegistry& content) {
  RecordWriter writer(chunk);
  // The shared functions take a state they may change, so writing works on a copy and the caller's
  // can stay const.
  CharacterSaveState copy = state;
  DescribeCharacter(writer, copy, content);
}

// Fills the given state in place, so the player has to be set beforehand for its fields to load.
// Refused is asked only after the full pass, so the result takes in the whole read.
int ReadCharacterChunk(const SaveFields& fields, CharacterSaveState& state, ContentRegistry& content) {
  RecordReader reader(fields);
  DescribeCharacter(reader, state, content);
  return reader.Refused();
}
