/*
 * Turns a fixed table of gear categories into registry records and answers which item comes next
 * in a category. BuildGearCategories empties the registry's gear, then sends each table row
 * through GearCategoryCreate, which stores the record and its SaveID, and GearCategoryAddItems,
 * which fills the item list. Membership is kept twice, as the category's list and as a mark on the
 * item record, so the item records have to exist before the build. GearGetNext reads only the
 * list, whose order is therefore the upgrade path.
 */
#include "content/gear.h"

#include <algorithm>

#include "content/content_registry.h"
#include "engine/base/log.h"
#include "mods/mod_scope.h"

namespace {

// One category as written in the table, with typed ids; BuildGearCategories turns these into the
// plain numbers that registry records use, so that categories and items from mods fit the same
// records.
struct GearRow {
  Gear id;
  const char* name;
  bool toolbar;
  bool rotates;
  std::vector<Item> items;
};

// The categories in id order, each with its items lowest tier first.
const std::vector<GearRow>& GearTable() {
  // Built once, at the first call, and only read afterwards. The order within `items` is what
  // GearGetNext steps through: moving an item changes which one follows it, and an item left out
  // of every list is reported at the end of the build.
  static const std::vector<GearRow> table{
      {.id = Gear::Pickaxe,
       .name = "Pickaxe",
       .toolbar = true,
       .rotates = false,
       .items = {Item::BasicPickaxe, Item::SlimePickaxe, Item::GoldenPickaxe, Item::SkullPickaxe,
                 Item::CrystalPickaxe, Item::DemonPickaxe, Item::VoidPickaxe, Item::CosmicPickaxe,
                 Item::NuclearPickaxe}},
      {.id = Gear::Shovel,
       .name = "Shovel",
       .toolbar = true,
       .rotates = false,
       .items = {Item::BasicShovel, Item::WaterShovel, Item::NomadShovel, Item::RoyalShovel,
                 Item::RoboticShovel}},
      {.id = Gear::Sword,
       .name = "Sword",
       .toolbar = true,
       .rotates = true,
       .items = {Item::SlimeSword, Item::GoldenSword, Item::SkullSword, Item::CrystalSword, Item::DemonSword,
                 Item::VoidSword, Item::CosmicSword, Item::NuclearSword}},
      {.id = Gear::Bow,
       .name = "Bow",
       .toolbar = true,
       .rotates = true,
       .items = {Item::SlimeBow, Item::GoldenBow, Item::SkullBow, Item::CrystalBow, Item::DemonBow,
                 Item::VoidBow, Item::CosmicBow, Item::NuclearBow}},
      {.id = Gear::ThunderRod,
       .name = "ThunderRod",
       .toolbar = true,
       .rotates = true,
       .items = {Item::ThunderRod, Item::StormRod}},
      {.id = Gear::IceRod,
       .name = "IceRod",
       .toolbar = true,
       .rotates = true,
       .items = {Item::IceRod, Item::BlizzardRod}},
      {.id = Gear::FireRod,
       .name = "FireRod",
       .toolbar = true,
       .rotates = true,
       .items = {Item::FireRod, Item::MeteorRod}},
      {.id = Gear::Amulet,
       .name = "Amulet",
       .toolbar = false,
       .rotates = false,
       .items = {Item::SlimeAmulet, Item::GoldenAmulet, Item::SkullAmulet, Item::CrystalAmulet,
                 Item::DemonAmulet, Item::VoidAmulet, Item::CosmicAmulet, Item::NuclearAmulet}},
      {.id = Gear::Boots,
       .name = "Boots",
       .toolbar = false,
       .rotates = false,
       .items = {Item::SlimeBoots, Item::GoldenBoots, Item::SkullBoots, Item::CrystalBoots, Item::DemonBoots,
                 Item::VoidBoots, Item::CosmicBoots, Item::NuclearBoots}},
      {.id = Gear::Gloves,
       .name = "Gloves",
       .toolbar = false,
       .rotates = false,
       .items = {Item::SlimeGloves, Item::GoldenGloves, Item::SkullGloves, Item::CrystalGloves,
                 Item::DemonGloves, Item::VoidGloves, Item::CosmicGloves, Item::NuclearGloves}},
      {.id = Gear::Book,
       .name = "Book",
       .toolbar = false,
       .rotates = false,
       .items = {Item::MoldyBook, Item::SlimyTome, Item::Necronomicon, Item::GlacialScriptures,
                 Item::HellfireGlyphs, Item::VoidGuide, Item::MagnumOpus, Item::NuclearCodex}},
      {.id = Gear::Backpack,
       .name = "Backpack",
       .toolbar = false,
       .rotates = false,
       .items = {Item::BasicBackpack, Item::SmallBackpack, Item::MediumBackpack, Item::BigBackpack,
                 Item::HugeBackpack, Item::TycoonBackpack}},
      {.id = Gear::Wallet,
       .name = "Wallet",
       .toolbar = false,
       .rotates = false,
       .items = {Item::BasicWallet, Item::SlimeWallet, Item::GoldenWallet, Item::SkullWallet,
                 Item::CrystalWallet, Item::DemonWallet, Item::VoidWallet, Item::CosmicWallet,
                 Item::NuclearWallet}},
      {.id = Gear::Glasses, .name = "Glasses", .toolbar = false, .rotates = false, .items = {Item::Glasses}},
      {.id = Gear::TopHat, .name = "TopHat", .toolbar = false, .rotates = false, .items = {Item::TopHat}},
      {.id = Gear::PinkBow, .name = "PinkBow", .toolbar = false, .rotates = false, .items = {Item::PinkBow}},
      {.id = Gear::Lantern, .name = "Lantern", .toolbar = false, .rotates = false, .items = {Item::Lantern}},
      {.id = Gear::SkeletonKey,
       .name = "SkeletonKey",
       .toolbar = false,
       .rotates = false,
       .items = {Item::SkeletonKey}},
      {.id = Gear::SkeletonMask,
       .name = "SkeletonMask",
       .toolbar = false,
       .rotates = false,
       .items = {Item::SkeletonMask}},
      {.id = Gear::FairyAura,
       .name = "FairyAura",
       .toolbar = false,
       .rotates = false,
       .items = {Item::FairyAura}},
      {.id = Gear::Quiver, .name = "Quiver", .toolbar = false, .rotates = false, .items = {Item::Quiver}},
      {.id = Gear::VampireWings,
       .name = "VampireWings",
       .toolbar = false,
       .rotates = false,
       .items = {Item::VampireWings}},
      {.id = Gear::Shield, .name = "Shield", .toolbar = false, .rotates = false, .items = {Item::Shield}},
      {.id = Gear::MagicScepter,
       .name = "MagicScepter",
       .toolbar = false,
       .rotates = false,
       .items = {Item::MagicScepter}},
      {.id = Gear::Halo, .name = "Halo", .toolbar = false, .rotates = false, .items = {Item::Halo}},
      {.id = Gear::SealOne, .name = "SealOne", .toolbar = false, .rotates = false, .items = {Item::SealOne}},
      {.id = Gear::SealTwo, .name = "SealTwo", .toolbar = false, .rotates = false, .items = {Item::SealTwo}},
      {.id = Gear::SealThree,
       .name = "SealThree",
       .toolbar = false,
       .rotates = false,
       .items = {Item::SealThree}},
      {.id = Gear::SealFour,
       .name = "SealFour",
       .toolbar = false,
       .rotates = false,
       .items = {Item::SealFour}},
      {.id = Gear::SealFive,
       .name = "SealFive",
       .toolbar = false,
       .rotates = false,
       .items = {Item::SealFive}},
      {.id = Gear::SealSix, .name = "SealSix", .toolbar = false, .rotates = false, .items = {Item::SealSix}},
      {.id = Gear::SealSeven,
       .name = "SealSeven",
       .toolbar = false,
       .rotates = false,
       .items = {Item::SealSeven}},
      {.id = Gear::SealEight,
       .name = "SealEight",
       .toolbar = false,
       .rotates = false,
       .items = {Item::SealEight}},
      {.id = Gear::SealNine,
       .name = "SealNine",
       .toolbar = false,
       .rotates = false,
       .items = {Item::SealNine}},
      {.id = Gear::NecroRod,
       .name = "NecroRod",
       .toolbar = true,
       .rotates = true,
       .items = {Item::NecroRod, Item::DeathRod}},
      {.id = Gear::Obliterator,
       .name = "Obliterator",
       .toolbar = true,
       .rotates = true,
       .items = {Item::Obliterator}},
      {.id = Gear::FishNet, .name = "FishNet", .toolbar = false, .rotates = false, .items = {Item::FishNet}},
      {.id = Gear::MerchantMedallion,
       .name = "MerchantMedallion",
       .toolbar = false,
       .rotates = false,
       .items = {Item::MerchantMedallion}},
      {.id = Gear::LunarMedallion,
       .name = "LunarMedallion",
       .toolbar = false,
       .rotates = false,
       .items = {Item::LunarMedallion}},
      {.id = Gear::Hammer, .name = "Hammer", .toolbar = true, .rotates = true, .items = {Item::Hammer}},
      {.id = Gear::FishingRod,
       .name = "FishingRod",
       .toolbar = true,
       .rotates = true,
       .items = {Item::FishingRod}},
  };
  return table;
}

}  // namespace

// Stores a category with an empty item list; GearCategoryAddItems fills it afterwards. The id
// returned comes from StoreRecord and is the one to use for later calls.
int GearCategoryCreate(ContentRegistry& registry, const GearCategoryCreateArgs& args) {
  GearCategoryRecord record;
  // Without an index the category goes after the last slot: with 41 slots in the table it gets 41.
  record.index = args.index.value_or(static_cast<int>(registry.gear.size()));
  record.name = args.name;
  record.toolbar = args.toolbar.value_or(false);
  record.rotates = args.rotates.value_or(false);
  // The source depends on who is running at the moment of the call, so a mod's category has to be
  // created while that mod's code runs.
  record.source = InsideMod() ? std::string(RunningModId()) : std::string(kGameSource);
  record.saveId = SaveIdConstruct(record.name);
  // Copied first, because the next line moves the record and its strings away, while the SaveID
  // can be registered only once the id is known.
  const std::string saveId = record.saveId;
  const int id = StoreRecord(registry.gear, std::move(record));
  registry.gearIdTranslations.Set(saveId, id);
  return id;
}

const GearCategoryRecord* GearCategoryGet(const ContentRegistry& registry, int category) {
  return FindRecord(registry.gear, category);
}

// The same lookup with write access. Changing the name through this pointer leaves the SaveID and
// its entry in the translation map as they were, since both are set only at creation.
GearCategoryRecord* GearCategoryEdit(ContentRegistry& registry, int category) {
  return FindRecord(registry.gear, category);
}

// Keeps both sides of the membership together: the mark on the item and the entry in the list.
// Items go behind those already there, so a later call adds higher tiers. An unknown category
// changes nothing, on either side.
void GearCategoryAddItems(ContentRegistry& registry, int category, const std::vector<int>& items) {
  GearCategoryRecord* record = GearCategoryEdit(registry, category);
  if (!record) return;
  for (const int item : items) {
    // An id without an item record gets no mark but still enters the list. The mark is overwritten
    // when the item had another category, whose list keeps the item.
    if (ItemRecord* itemRecord = ItemEdit(registry, item)) itemRecord->gearCategory = category;
    record->items.push_back(item);
  }
}

// Finds the current item's place and steps one on. For the shovels, BasicShovel gives WaterShovel,
// RoboticShovel as the last gives kNoItem, and kNoItem itself gives BasicShovel.
int GearGetNext(const ContentRegistry& registry, int category, std::optional<int> current) {
  const GearCategoryRecord* record = GearCategoryGet(registry, category);
  if (!record || !current) return kNoItem;
  const auto found = std::find(record->items.begin(), record->items.end(), *current);
  // Not being found has two meanings: kNoItem stands for a player who has none yet and goes on to
  // the first tier, while another id is foreign to this category and has no successor.
  if (found == record->items.end() && *current != kNoItem) return kNoItem;
  const auto next = found == record->items.end() ? record->items.begin() : found + 1;
  // Also covers a category without items, where the first place is already the end and must not be
  // read.
  return next == record->items.end() ? kNoItem : *next;
}

// Can run again on the same registry, as it starts by discarding the old categories, those of mods
// included. Pointers to earlier category records must not be kept across the call.
void BuildGearCategories(ContentRegistry& registry) {
  registry.gear.clear();
  // Cleared together with the records, so that no SaveID leads to a category of the build before.
  registry.gearIdTranslations = SaveIdMap(SaveIdMap::Seed::Empty);
  for (const GearRow& row : GearTable()) {
    // The index is given outright, so a category's id follows its enum value and not its place in
    // the table.
    const int id = GearCategoryCreate(
        registry, {.index = ToId(row.id), .name = row.name, .toolbar = row.toolbar, .rotates = row.rotates});
    std::vector<int> items;
    for (const Item item : row.items) items.push_back(ToId(item));
    GearCategoryAddItems(registry, id, items);
  }
  // Has to come after the loop above, which sets the marks it reads. It covers the game's own item
  // ids only, skips ids without a record, and merely logs: the build finishes either way.
  for (int item = 0; item < ToId(Item::Count); ++item) {
    const ItemRecord* record = ItemGet(registry, item);
    if (record && record->type == ItemType::Gear && !record->gearCategory) {
      LogError("Gear item does not belong to a category: {}", record->name);
    }
  }
}
