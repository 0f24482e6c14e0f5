/*
 * Creates item records and computes the two values that are not read straight from them, recipe
 * and crafting time. ItemCreate fills a default record from the arguments, settles name, source
 * and SaveID, then stores the record and registers the SaveID under its id. The computed reads
 * look the record up afresh and leave it unchanged, so an edit through ItemEdit shows in the next
 * call.
 */
#include "content/item.h"

#include <algorithm>
#include <cmath>

#include "content/content_registry.h"
#include "core/game_time.h"
#include "core/localization.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "mods/mod_scope.h"

namespace {

constexpr double kMaxDamage = 100000000;

}  // namespace

int ItemCreate(ContentRegistry& registry, const ItemCreateArgs& args) {
  ItemRecord item;
  item.index = args.index.value_or(static_cast<int>(registry.items.size()));
  const std::string number = std::to_string(item.index);
  item.name = args.name ? *args.name : DefaultText("itemName" + number);
  item.description = args.description ? *args.description : DefaultText("itemDescription" + number);
  CopyIfGiven(item.sprite, args.sprite);
  CopyIfGiven(item.type, args.type);
  CopyIfGiven(item.subType, args.subType);
  CopyIfGiven(item.value, args.value);
  CopyIfGiven(item.healing, args.healing);
  CopyIfGiven(item.energy, args.energy);
  CopyIfGiven(item.blueprint, args.blueprint);
  CopyIfGiven(item.onUse, args.onUse);
  if (args.craftingTime) item.craftingTime = args.craftingTime;
  CopyIfGiven(item.unlocked, args.unlocked);
  // Given damage is held within 1 and kMaxDamage, so 0 becomes 1.
  if (args.damage) item.damage = Clamp(*args.damage, 1, kMaxDamage);
  if (args.structure) item.structure = args.structure;
  if (args.tilemap) item.tilemap = args.tilemap;
  CopyIfGiven(item.onDestroySound, args.onDestroySound);
  CopyIfGiven(item.skillScalers, args.skillScalers);
  // Comes before the SaveID below, which for a mod's item is built from the lower-cased name.
  item.name = LowerCase(std::move(item.name));

  if (InsideMod()) {
    item.description = LowerCase(std::move(item.description));
    item.source = std::string(RunningModId());
    item.saveId = SaveIdConstruct(item.name);
  } else {
    item.source = std::string(kGameSource);
    item.saveId = SaveIdConstruct(EnglishText("itemName" + number));
    // Two game items can share an English name; the later one gets its number added, so item 12
    // ends in "_12" and the earlier keeps its entry.
    if (registry.itemIdTranslations.Contains(item.saveId)) {
      item.saveId += "_" + number;
      LogDebug("WARNING: SaveID is occupied, using \"{}\" instead", item.saveId);
    }
  }
  // Kept aside because the record is moved into the table before its id is known.
  const std::string saveId = item.saveId;
  const int id = StoreRecord(registry.items, std::move(item));
  registry.itemIdTranslations.Set(saveId, id);
  return id;
}

const ItemRecord* ItemGet(const ContentRegistry& registry, int item) {
  return FindRecord(registry.items, item);
}

ItemRecord* ItemEdit(ContentRegistry& registry, int item) { return FindRecord(registry.items, item); }

std::vector<RecipeRow> ItemRecipe(const ContentRegistry& registry, int item, int droidsOwned) {
  const ItemRecord* record = ItemGet(registry, item);
  if (!record) return {};
  if (item == ToId(Item::Droid)) {
    // Grows with the square of the droids owned: 2 of each for the first, 3 with one owned, 11
    // with three.
    const int count = 2 + droidsOwned * droidsOwned;
    return {{ToId(Item::Electronics), count}, {ToId(Item::FiberGlass), count}};
  }
  std::vector<RecipeRow> rows = record->blueprint;
  if (record->subType == ItemSubType::Potion || record->subType == ItemSubType::Scroll) {
    // Works on a copy of the stored rows. A count of 4 becomes 3 and 10 becomes 7, while 1 stays
    // 1, so no ingredient drops out.
    for (RecipeRow& row : rows) row.count = Ceil(row.count / 1.5);
  }
  return rows;
}

std::optional<double> ItemCraftingTime(const ContentRegistry& registry, int item) {
  const ItemRecord* record = ItemGet(registry, item);
  if (!record) return std::nullopt;
  if (record->craftingTime) return record->craftingTime;
  // Each later rule overrides the one before: worth, then gear, then structure or tile. A worth of
  // 2 gives 5 seconds and 1000 gives 600.
  double seconds = Clamp(record->value, 5, 600);
  if (record->type == ItemType::Gear) seconds = 120;
  if (record->subType == ItemSubType::Structure || record->subType == ItemSubType::Tile) seconds = 15;
  return ToSeconds(seconds);
}
