/*
 * Fills the structure table from fixed rows and answers what a structure costs and what a station
 * offers. Rows become StructureCreateArgs, and StructureCreate turns these into a record, its
 * SaveID entry and, for build-menu structures, a place in a category list. The order of building
 * matters: nuclear variants read the finished records of their bases and share their recipe lists.
 * Cost and crafting queries leave the table as it is and work on copies. Additions to a recipe
 * list go into the shared list itself, so both stations that hold it see them.
 */
#include "content/structure.h"

#include <algorithm>

#include "content/content_registry.h"
#include "content/gear.h"
#include "core/easing.h"
#include "core/localization.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "mods/mod_control.h"
#include "mods/mod_scope.h"

namespace {

using enum Item;

// Each call makes a new list, so two rows never share one by accident; sharing happens only where
// a nuclear variant is handed its base's pointer.
IdList Ids(std::initializer_list<Item> items) {
  auto list = std::make_shared<std::vector<int>>();
  for (Item item : items) list->push_back(ToId(item));
  return list;
}

IdList GearIds(std::initializer_list<Gear> categories) {
  auto list = std::make_shared<std::vector<int>>();
  for (Gear gear : categories) list->push_back(ToId(gear));
  return list;
}

// The order of the pairs is kept, and StructureGetCost returns its rows in that same order.
std::vector<RecipeRow> Cost(std::initializer_list<std::pair<Item, int>> rows) {
  std::vector<RecipeRow> cost;
  for (const auto& [item, count] : rows) cost.push_back({ToId(item), count});
  return cost;
}

// The member name's text decides the sprite and the object of the build-menu structures.
struct BuildRow {
  Structure id;
  const char* member;
  BuildMenuCategory menu;
  int size;
  std::vector<RecipeRow> cost;
  // The two flags stand side by side in a row: "true, false" is a station that crafts but starts
  // locked, "false, true" one that crafts nothing and starts unlocked, like the bridge.
  bool producer = false;
  bool unlocked = false;
  // Null means that the row names no list. BuildStructures tests for it and leaves the argument
  // unset, so the record keeps its own empty list.
  IdList items = {};
  IdList gear = {};
};

// A function rather than a constant table, so that each build of the registry gets fresh lists and
// nothing added to an earlier table's lists carries over. Structures and gear are written with S
// and G because names such as Torch or Hammer are items as well.
std::vector<BuildRow> BuildMenuRows() {
  using enum BuildMenuCategory;
  using S = Structure;
  using G = Gear;
  // Within one category, the order of the rows is the order of the build menu's list, since
  // StructureCreate appends. A gear category given to a station shows up there only if the
  // category's first item is also in the station's item list, because the filter swaps that item
  // for the next tier and adds nothing by itself.
  return {
      {S::Furnace, "Furnace", Industrial, 2, Cost({{Stone, 10}}), true, true,
       Ids({Coal, Brick, IronIngot, GoldIngot, Steel, RoyalSteel, Glass, Bread, CookedFish, CookedMeat})},
      {S::Forge, "Forge", Industrial, 2, Cost({{IronIngot, 4}, {Brick, 4}}), true, true,
       Ids({Coin, Key, Arrow, BasicShovel, Hammer, FishingRod, BasicPickaxe, Bottle, SlimeSword, SlimeBow,
            SlimeAmulet, SpikeTrap}),
       GearIds({G::Sword, G::Pickaxe, G::Shovel, G::Amulet, G::Bow, G::Hammer, G::FishingRod})},
      {S::SewingStation, "SewingStation", Industrial, 2, Cost({{Fiber, 2}, {Wood, 10}, {Brick, 4}}), true,
       true, Ids({Thread, Leather, RoyalClothing, SlimeGloves, SlimeBoots, BasicBackpack, BasicWallet}),
       GearIds({G::Gloves, G::Boots, G::Backpack, G::Wallet})},
      {S::MiningRod, "MiningRod", Industrial, 1, Cost({{Electronics, 2}, {Brick, 8}})},
      {S::OffshoreDrill, "OffshoreDrill", Industrial, 4, Cost({{RoyalSteel, 5}, {Brick, 20}}), true, false,
       Ids({BottledOil})},
      {S::FlowerPress, "FlowerPress", Industrial, 2, Cost({{Flower, 10}, {Steel, 5}, {Brick, 30}}), true,
       false, Ids({IronOre, GoldOre, CoalAlt, Sand, Crystal, SteelAlt, Landfill})},
      {S::Factory, "Factory", Industrial, 3, Cost({{Glass, 10}, {RoyalSteel, 5}, {Brick, 30}}), true, false,
       Ids({Plastic, FiberGlass, Electronics, RepairKit, Droid, EMPGrenade, AtomicBomb, Railroad, Locomotive,
            Obliterator, NuclearMachinery, NuclearFuelCell}),
       GearIds({G::Obliterator})},
      {S::PowerPlant, "PowerPlant", Industrial, 3, Cost({{Glass, 10}, {Electronics, 5}, {Brick, 30}})},
      {S::Ballista, "Ballista", Industrial, 2, Cost({{Obsidian, 5}, {Wood, 80}, {Brick, 20}})},
      {S::Bridge, "Bridge", Farming, 1, Cost({{Wood, 4}}), false, true},
      {S::FishTrap, "FishTrap", Farming, 1, Cost({{Wood, 4}, {Berry, 4}}), false, true},
      {S::CarpentryStation, "CarpentryStation", Farming, 2, Cost({{Wood, 30}, {Brick, 30}}), true, false,
       Ids({Torch, Fence, Gate, FlowerPot, Bench, Bed, Throne, FairyStatue, BeetStatue, DisplayCase, Road,
            TrainingDummy})},
      {S::MasonryTable, "MasonryTable", Farming, 2, Cost({{Stone, 30}, {Brick, 30}}), true, false,
       Ids({StoneFloor,      StoneWall,      StoneGate,      IronFloor,    IronWall,    IronGate,
            SlimeFloor,      SlimeWall,      SlimeGate,      BrickFloor,   BrickWall,   BrickGate,
            GlassFloor,      GlassWall,      GlassGate,      SteelFloor,   SteelWall,   SteelGate,
            RoyalFloor,      RoyalWall,      RoyalGate,      PlasticFloor, PlasticWall, PlasticGate,
            ElectronicFloor, ElectronicWall, ElectronicGate, VoidFloor,    VoidWall,    VoidGate,
            CosmicFloor,     CosmicWall,     CosmicGate})},
      {S::Brazier, "Brazier", Farming, 1, Cost({{Brick, 2}, {Coal, 2}})},
      {S::Mill, "Mill", Farming, 3, Cost({{Wood, 40}, {Brick, 30}, {Thread, 15}}), true, false,
       Ids({SeedTree, SeedBerry, SeedCotton, SeedBeet, SeedWheat, SeedHotPepper, SeedPumpkin, SeedFlower,
            AnimalFeed, AnimalLure, Flour, Sugar, Mayo, Cheese})},
      {S::Sprinkler, "Sprinkler", Farming, 1, Cost({{IronIngot, 4}})},
      {S::Cookpot, "Cookpot", Farming, 2, Cost({{Coal, 40}, {Brick, 40}}), true, false,
       Ids({Sushi, FruitSalad, Soup, MeatSkewer, IceCream, Cookies, Pizza, Sandwich})},
      {S::Quarry, "Quarry", Farming, 3, Cost({{Ruby, 5}, {Topaz, 5}, {Amethyst, 5}, {Emerald, 5}})},
      {S::Vault, "Vault", Economic, 2, Cost({{Steel, 3}, {Brick, 10}})},
      {S::Market, "Market", Economic, 4, Cost({{Wood, 40}, {Brick, 20}, {Leather, 5}})},
      {S::Bank, "Bank", Economic, 2, Cost({{GoldIngot, 10}, {Steel, 1}, {Brick, 20}})},
      {S::Lighthouse, "Lighthouse", Economic, 3, Cost({{Glass, 15}, {Steel, 5}, {Brick, 30}})},
      {S::SlotMachine, "SlotMachine", Economic, 2, Cost({{RoyalSteel, 1}, {Brick, 20}})},
      {S::InscriptionTable, "InscriptionTable", Magical, 2, Cost({{Wood, 12}, {Brick, 20}}), true, false,
       Ids({Paper,       MoldyBook,    GreenPigment, PurplePigment, SageScroll, BuilderScroll,
            DruidScroll, WizardScroll, MinerScroll,  DemonScroll,   StarScroll, BlueDye,
            TealDye,     LimeDye,      GreenDye,     YellowDye,     OrangeDye,  RedDye,
            PinkDye,     PurpleDye,    GrayDye,      BlackDye,      DyeRemover}),
       GearIds({G::Book})},
      {S::Cauldron, "Cauldron", Magical, 2, Cost({{Flower, 4}, {IronIngot, 8}, {Brick, 20}}), true, false,
       Ids({Bomb, HealingPotion, DraughtOfWisdom, LiquidLuck, Mandragora, Thunderbolt, GreedyMixture,
            GlitterElixir, DragonPhiltre, BloodFuryCocktail, Transmutation})},
      {S::Shrine, "Shrine", Magical, 2, Cost({{StarFragment, 1}, {Crystal, 30}, {Steel, 10}, {Brick, 50}})},
      {S::SpiritCrystal, "SpiritCrystal", Magical, 2, Cost({{Crystal, 50}, {Steel, 25}}), true, false,
       Ids({GreatSkull, SpiritOrb, VoidSteel, CosmicSteel, FireRod, ThunderRod, IceRod, NecroRod,
            VoidPortal}),
       GearIds({G::FireRod, G::ThunderRod, G::IceRod, G::NecroRod})},
      {S::SigilMaker, "SigilMaker", Magical, 2, Cost({{StarFragment, 5}, {RoyalSteel, 10}}), true, false,
       Ids({SigilSlime, SigilSkull, SigilBeet, SigilToxic})},
  };
}

// Object and sprite are both spelled out because they don't always follow the id: TrainingDummy
// goes with "objDummy" and SpikeTrap with "objSpikes".
struct DecorationRow {
  Structure id;
  const char* object;
  const char* sprite;
};

constexpr DecorationRow kDecorations[] = {
    {Structure::Torch, "objTorch", "sprTorch"},
    {Structure::Fence, "objFence", "sprFence"},
    {Structure::Bed, "objBed", "sprBed"},
    {Structure::Bench, "objBench", "sprBench"},
    {Structure::Throne, "objThrone", "sprThrone"},
    {Structure::FairyStatue, "objFairyStatue", "sprFairyStatue"},
    {Structure::BeetStatue, "objBeetStatue", "sprBeetStatue"},
    {Structure::DisplayCase, "objDisplayCase", "sprDisplayCase"},
    {Structure::FlowerPot, "objFlowerPot", "sprFlowerPot"},
    {Structure::Gate, "objGate", "sprGate"},
    {Structure::TrainingDummy, "objDummy", "sprDummy"},
    {Structure::Locomotive, "objLocomotive", "sprLocomotive"},
    {Structure::SpikeTrap, "objSpikes", "sprSpikes"},
    {Structure::Signpost, "objSignpost", "sprSignpost"},
};

struct MaterialRow {
  // Written out for each material because StructureType has an order of its own: Steel is second
  // there, while here it comes sixth.
  StructureType type;
  // The middle of the sprite names: "Iron" gives "sprIronGate" for the gate and "sprIronFence" for
  // the wall.
  const char* name;
};

// In the order of the table: floor, gate and wall of each in turn from StoneFloor on.
constexpr MaterialRow kMaterials[] = {
    {StructureType::Stone, "Stone"},           {StructureType::Iron, "Iron"},
    {StructureType::Slime, "Slime"},           {StructureType::Brick, "Brick"},
    {StructureType::Glass, "Glass"},           {StructureType::Steel, "Steel"},
    {StructureType::Royal, "Royal"},           {StructureType::Plastic, "Plastic"},
    {StructureType::Electronic, "Electronic"}, {StructureType::Void, "Void"},
    {StructureType::Cosmic, "Cosmic"},
};

// What a variant doesn't take from its base. Object, blueprint, producer flag and recipe lists
// come from the base's record when the table is built.
struct NuclearRow {
  Structure id;
  Structure base;
  // Not derived from the id, since the names differ in form: the carpentry variant has
  // "sprNuclearCarpentry" without "Station", and the ballista's keeps "sprBallista".
  const char* sprite;
  // Stated for each variant instead of copied: the nuclear ballista has an edge of 1 cell, its
  // base one of 2.
  int size;
  bool unlocked;
};

constexpr NuclearRow kNuclear[] = {
    {Structure::NuclearFurnace, Structure::Furnace, "sprNuclearFurnace", 2, true},
    {Structure::NuclearForge, Structure::Forge, "sprNuclearForge", 2, false},
    {Structure::NuclearSewingStation, Structure::SewingStation, "sprNuclearSewingStation", 2, true},
    {Structure::NuclearMiningRod, Structure::MiningRod, "sprNuclearMiningRod", 1, false},
    {Structure::NuclearOffshoreDrill, Structure::OffshoreDrill, "sprNuclearOffshoreDrill", 4, false},
    {Structure::NuclearFlowerPress, Structure::FlowerPress, "sprNuclearFlowerPress", 2, false},
    {Structure::NuclearFactory, Structure::Factory, "sprNuclearFactory", 3, false},
    {Structure::NuclearPowerPlant, Structure::PowerPlant, "sprNuclearPowerPlant", 3, false},
    {Structure::NuclearBallista, Structure::Ballista, "sprBallista", 1, false},
    {Structure::NuclearCarpentryStation, Structure::CarpentryStation, "sprNuclearCarpentry", 2, false},
    {Structure::NuclearMasonryTable, Structure::MasonryTable, "sprNuclearMasonry", 2, false},
};

}  // namespace

// Starts from a record of defaults, lays the given arguments over it, works out owner and SaveID,
// then stores it and registers it under both. The running mod, if there is one, is taken as the
// owner, so the result depends on whose code is calling.
int StructureCreate(ContentRegistry& registry, const StructureCreateArgs& args) {
  StructureRecord record;
  record.index = args.index.value_or(static_cast<int>(registry.structures.size()));
  const std::string number = std::to_string(record.index);
  // Without a name of its own, a structure takes the text of its number: Furnace, id 1, reads
  // "structureName1" and "structureDesc1".
  record.name = args.name ? *args.name : DefaultText("structureName" + number);
  record.description = args.description ? *args.description : DefaultText("structureDesc" + number);
  CopyIfGiven(record.type, args.type);
  CopyIfGiven(record.sprite, args.sprite);
  CopyIfGiven(record.object, args.object);
  CopyIfGiven(record.blueprint, args.blueprint);
  CopyIfGiven(record.size, args.size);
  CopyIfGiven(record.producer, args.producer);
  CopyIfGiven(record.items, args.items);
  CopyIfGiven(record.unlocked, args.unlocked);
  // Stays empty for structures outside the build menu, such as decorations and nuclear variants;
  // those then enter no category list.
  if (args.buildMenu) record.buildMenu = args.buildMenu;
  CopyIfGiven(record.gearCategories, args.gearCategories);
  CopyIfGiven(record.placeable, args.placeable);
  // Must come before the SaveID is made: a mod's SaveID is built from this lower-case name, so
  // lowering it later would change the SaveIDs that existing saves hold.
  record.name = LowerCase(std::move(record.name));
  record.description = LowerCase(std::move(record.description));

  // A mod's object name is set after the arguments are copied, so it replaces whatever object the
  // mod passed.
  if (InsideMod()) {
    record.source = std::string(RunningModId());
    record.saveId = SaveIdConstruct(record.name);
    record.object = "objModStructure";
  } else {
    // The SaveID below is read from the English text whatever language the player uses, so a save
    // made in one language still loads in another. It doesn't follow `args.name` either.
    record.source = std::string(kGameSource);
    // The item name of the same number: saved zones hold structures by these, so they never change.
    record.saveId = SaveIdConstruct(EnglishText("itemName" + number));
  }
  // The later record takes the SaveID over, as saves expect; the earlier one no longer loads by it.
  if (const std::optional<int> taken = registry.structureIdTranslations.Find(record.saveId);
      taken && *taken != record.index) {
    // Two structures of one name from a mod are the mod's own affair, told in its log; in the game's
    // table it is a fault.
    if (InsideMod()) {
      Trace(Format("Structure {} takes the SaveID \"{}\" from structure {}", record.index, record.saveId,
                   *taken));
    } else {
      LogError("Structure {} takes the SaveID \"{}\" from structure {}", record.index, record.saveId, *taken);
    }
  }
  // Both are copied out first because the record is moved into the table on the way, after which
  // its fields can no longer be relied on.
  const std::string saveId = record.saveId;
  const std::optional<BuildMenuCategory> menu = record.buildMenu;
  const int id = StoreRecord(registry.structures, std::move(record));
  registry.structureIdTranslations.Set(saveId, id);
  // Count is a marker, not a category, and would index past the last category's list.
  if (menu && *menu != BuildMenuCategory::Count) {
    registry.structureCategory[static_cast<int>(*menu)].push_back(id);
  }
  return id;
}

// Null when no record has the id, which callers must check. The pointer leads into the registry's
// own table, so don't keep it across a rebuild, which clears the table.
const StructureRecord* StructureGet(const ContentRegistry& registry, int structure) {
  return FindRecord(registry.structures, structure);
}

StructureRecord* StructureEdit(ContentRegistry& registry, int structure) {
  return FindRecord(registry.structures, structure);
}

void StructureAddItem(ContentRegistry& registry, int structure, const std::vector<int>& items) {
  StructureRecord* record = StructureEdit(registry, structure);
  if (!record) {
    LogWarning("Items added to structure {}, which does not exist, were dropped", structure);
    return;
  }
  // Inserts through the pointer instead of setting a new list, which would cut the tie to the
  // nuclear variant. Nothing filters duplicates: an item added twice is listed twice. `items` must
  // not be this very list, as a vector can't insert a range of itself.
  record->items->insert(record->items->end(), items.begin(), items.end());
}

// Works each ingredient through scale, skills and buff in that order. With a base count of 20 and
// a scale of 1.15, the count is 23; one matching skill takes off 5 and leaves 18, a second leaves
// 13, and the buff then asks for 7 in `recipe` while `counts` stays at 13.
StructureCost StructureGetCost(const ContentRegistry& registry, int structure, const CostModifiers& player) {
  const StructureRecord* record = StructureGet(registry, structure);
  if (!record) return {};
  StructureCost cost;
  for (const RecipeRow& row : record->blueprint) {
    double count = RoundN(row.count * record->scaling, 1);
    // A skill cuts a quarter of the base count, not of the scaled one, each rounded on its own.
    if (const ItemRecord* ingredient = ItemGet(registry, row.item); ingredient && player.hasSkill) {
      // Each matching skill the player has cuts its own quarter, so cuts add up rather than
      // multiply. The check of `hasSkill` above is needed because calling an empty std::function
      // throws.
      for (Skill skill : ingredient->skillScalers) {
        if (player.hasSkill(skill)) count -= RoundN(row.count * 25.0 / 100.0, 1);
      }
    }
    cost.counts.push_back({row.item, ToInt(count)});
  }
  // Copied before the buff is applied, so `counts` keeps the unhalved numbers.
  cost.recipe = cost.counts;
  if (player.builderBuff) {
    // Dividing by 2.0 keeps the half that Ceil rounds up: 7 becomes 4, where whole-number division
    // would give 3. A count of 1 stays 1, so the buff never makes an ingredient free.
    for (RecipeRow& row : cost.recipe) row.count = Ceil(row.count / 2.0);
  }
  return cost;
}

const std::vector<int>& StructureItemsFilterForGear(const ContentRegistry& registry, int structure,
                                                    const std::function<std::optional<int>(int)>& currentGear,
                                                    const std::function<bool(int)>& onItsWay) {
  static std::vector<int> itemArrayCache;
  // Emptied before the lookup, so an unknown structure gives an empty list and not the result of
  // the previous call.
  itemArrayCache.clear();
  const StructureRecord* record = StructureGet(registry, structure);
  if (!record) return itemArrayCache;
  // A copy, because the swaps below are for one player at one moment and must not reach the
  // station's own recipe list.
  itemArrayCache = *record->items;
  for (int category : *record->gearCategories) {
    const GearCategoryRecord* gear = GearCategoryGet(registry, category);
    // An unknown category, or one without items, has no first item to look for, and front() on an
    // empty vector is undefined.
    if (!gear || gear->items.empty()) continue;
    const int base = gear->items.front();
    const int next = GearGetNext(registry, category, currentGear(category));
    // kNoItem is tested first, so `onItsWay` is asked only about real items. For a line A, B, C
    // that stands as A in the list: if the next tier is B, A becomes B; if B is already being
    // crafted, or no tier is left, A is removed.
    if (next != kNoItem && !onItsWay(next)) {
      std::replace(itemArrayCache.begin(), itemArrayCache.end(), base, next);
    } else if (auto found = std::find(itemArrayCache.begin(), itemArrayCache.end(), base);
               found != itemArrayCache.end()) {
      itemArrayCache.erase(found);
    }
  }
  return itemArrayCache;
}

// Can run again on a filled registry, since it empties the table, the SaveID map and the category
// lists first. Ids are passed explicitly because the rows don't come in id order.
void BuildStructures(ContentRegistry& registry) {
  registry.structures.clear();
  registry.structureIdTranslations = SaveIdMap{};
  // StructureCreate only ever appends to these, so without the clearing a second build would list
  // each structure twice.
  for (std::vector<int>& list : registry.structureCategory) list.clear();

  // The category placeholders: never built, their names title the build menu's category buttons.
  for (Structure placeholder :
       {Structure::Industrial, Structure::Farming, Structure::Economic, Structure::Magical}) {
    // No build menu is given, which keeps the placeholders out of the lists they title. The empty
    // blueprint is passed on purpose: left out, the record would keep the default cost of one
    // wood.
    StructureCreate(registry, {.index = ToId(placeholder),
                               .sprite = "sprUnknownItem",
                               .blueprint = std::vector<RecipeRow>{},
                               .size = 1,
                               .producer = false,
                               .unlocked = false});
  }
  for (const BuildRow& row : BuildMenuRows()) {
    StructureCreateArgs args{.index = ToId(row.id),
                             .type = StructureType::Base,
                             .sprite = std::string("spr") + row.member,
                             .object = std::string("obj") + row.member,
                             .blueprint = row.cost,
                             .size = row.size,
                             .producer = row.producer,
                             .unlocked = row.unlocked,
                             .buildMenu = row.menu};
    // A null list must not be passed on: it would replace the record's empty list, and
    // StructureAddItem and the gear filter use the pointer without a check.
    if (row.items) args.items = row.items;
    if (row.gear) args.gearCategories = row.gear;
    StructureCreate(registry, args);
  }
  for (const DecorationRow& row : kDecorations) {
    StructureCreate(registry, {.index = ToId(row.id),
                               .type = StructureType::Base,
                               .sprite = std::string(row.sprite),
                               .object = std::string(row.object),
                               .placeable = true});
  }
  // Counts up through the whole block, so the enum must keep floor, gate, wall for each material
  // in the order of kMaterials. StoneFloor is 46, so iron, the second material, gets 49, 50 and
  // 51. A material added in only one of the two places shifts the ids after it.
  int id = ToId(Structure::StoneFloor);
  for (const MaterialRow& material : kMaterials) {
    // A floor lays a tile rather than an object, so it keeps the empty sprite and object.
    StructureCreate(registry, {.index = id++, .type = material.type, .placeable = true});
    StructureCreate(registry, {.index = id++,
                               .type = material.type,
                               .sprite = std::string("spr") + material.name + "Gate",
                               .object = std::string("objGate"),
                               .placeable = true});
    // Walls are fences to the engine: they share "objFence" with the plain fence and differ from
    // it by type and sprite.
    StructureCreate(registry, {.index = id++,
                               .type = material.type,
                               .sprite = std::string("spr") + material.name + "Fence",
                               .object = std::string("objFence"),
                               .placeable = true});
  }
  StructureCreate(registry, {.index = ToId(Structure::VoidPortal),
                             .type = StructureType::Base,
                             .sprite = std::string("sprVoidPortalStructure"),
                             .object = std::string("objVoidPortal"),
                             .placeable = true});
  StructureCreate(registry, {.index = ToId(Structure::AnimalLure),
                             .type = StructureType::Base,
                             .sprite = std::string("sprLure"),
                             .object = std::string("objLure"),
                             .placeable = true});
  for (const NuclearRow& row : kNuclear) {
    // The base has to be in the table by now, as the pointer is used unchecked; this loop
    // therefore comes last. The record is copied so that nothing here depends on its place while
    // StructureCreate adds to the table.
    const StructureRecord base = *StructureGet(registry, ToId(row.base));
    // The blueprint is a copy, unlike the recipe lists, so a later change to the base's cost
    // doesn't reach the variant. The price scale isn't passed and starts at 1.
    StructureCreateArgs args{.index = ToId(row.id),
                             .type = StructureType::Base,
                             .sprite = std::string(row.sprite),
                             .object = base.object,
                             .blueprint = base.blueprint,
                             .size = row.size,
                             .producer = base.producer,
                             .unlocked = row.unlocked};
    // Shared, not copied: what is added to the base station is craftable at its variant.
    if (base.producer) {
      // Mining rod, power plant and ballista aren't producers, so their variants keep empty lists
      // of their own.
      args.items = base.items;
      args.gearCategories = base.gearCategories;
    }
    StructureCreate(registry, args);
  }
}
