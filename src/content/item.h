#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/item_ids.h"
#include "content/skill_ids.h"
#include "engine/base/asset_ids.h"
#include "mods/script_ref.h"

// An item is anything the player can hold, craft, eat, use, place or equip. Each is one record of the
// item table, addressed by its id. Two reads are computed rather than stored: the recipe, which
// potions, scrolls and the droid read differently from what is stored, and the crafting time, which
// follows from an item's kind and worth unless a record sets it.

class ContentRegistry;

enum class ItemType { Material, Consumable, Gear, Count };
enum class ItemSubType { None, Potion, Scroll, Gem, Structure, Tile, Seed, Nuclear, Count };

// The slots of an item record as mods and the save code number them.
enum class ItemData {
  Sprite,
  Name,
  Type,
  Value,
  Healing,
  Energy,
  Blueprint,
  CraftingTime,
  Damage,
  Description,
  Structure,
  Tilemap,
  Unlocked,
  SubType,
  Index,
  Source,
  OnUse,
  SaveID,
  OnDestroySound,
  SkillScalers,
  GearCategory,
  Count
};

struct RecipeRow {
  int item = 0;
  int count = 0;
  friend bool operator==(const RecipeRow&, const RecipeRow&) = default;
};

// Runs when the player uses the item; true when one item was used up.
using ItemUseFunction = bool(int item);

struct ItemRecord {
  // Nothing is drawn for the default, an item without a picture.
  SpriteId sprite;
  // Always lower-case.
  std::string name = "unnamed item";
  ItemType type = ItemType::Material;
  // Worth of one item in coins; also the base of the derived crafting time.
  double value = 0;
  double healing = 0;
  double energy = 0;
  // The recipe as stored: one `Wood` unless the table says otherwise.
  std::vector<RecipeRow> blueprint{{ToId(Item::Wood), 1}};
  // In frames; derived from the kind and worth when not set.
  std::optional<double> craftingTime;
  double damage = 1;
  std::string description;
  // The structure it places, and the floor kind.
  std::optional<int> structure;
  std::optional<int> tilemap;
  // Locked recipes show as a question mark and cannot be crafted.
  bool unlocked = true;
  ItemSubType subType = ItemSubType::None;
  int index = 0;
  std::string source = "Tillwick";
  // Empty: the item cannot be used.
  ScriptRef<ItemUseFunction> onUse;
  std::string saveId = "unsetID";
  // Played when the item, used as a pickaxe, breaks a floor tile; empty plays the rock's own.
  SoundId onDestroySound;
  // Each of these skills that the player owns cuts this item's count in building costs by a quarter.
  std::vector<Skill> skillScalers{Skill::Architecture};
  // The gear category that holds a gear item.
  std::optional<int> gearCategory;
};

// What ItemCreate takes; whatever is left empty keeps the record's default.
struct ItemCreateArgs {
  std::optional<int> index;
  std::optional<std::string> name;
  std::optional<std::string> description;
  std::optional<SpriteId> sprite;
  std::optional<ItemType> type;
  std::optional<ItemSubType> subType;
  std::optional<double> value;
  std::optional<double> healing;
  std::optional<double> energy;
  std::optional<std::vector<RecipeRow>> blueprint;
  std::optional<ScriptRef<ItemUseFunction>> onUse;
  std::optional<double> craftingTime;
  std::optional<bool> unlocked;
  std::optional<double> damage;
  std::optional<int> structure;
  std::optional<int> tilemap;
  std::optional<SoundId> onDestroySound;
  std::optional<std::vector<Skill>> skillScalers;
};

// Makes an item at `index`, or appended, and returns its id. Names and descriptions not given come from
// the texts "itemName" and "itemDescription" with the id. The SaveID of a game item is built from its
// English name, so saves read the same in every language; a mod's items carry the mod's ID instead.
int ItemCreate(ContentRegistry& registry, const ItemCreateArgs& args);

// The record, or nullptr for an id outside the table or one that holds no record.
const ItemRecord* ItemGet(const ContentRegistry& registry, int item);
ItemRecord* ItemEdit(ContentRegistry& registry, int item);

// The recipe as crafting reads it: potions and scrolls need a third less of each ingredient (rounded
// up), and each further droid costs more than the last. Empty for an item that does not exist.
std::vector<RecipeRow> ItemRecipe(const ContentRegistry& registry, int item, int droidsOwned);

// The crafting time in frames: as stored, else the item's worth in seconds held within 5 to 600, two
// minutes for gear, and fifteen seconds for what places a structure or a floor.
std::optional<double> ItemCraftingTime(const ContentRegistry& registry, int item);
