#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/item.h"

// A structure is anything the player puts into the world that stays there: crafting stations,
// machines, buildings, decorations, floors, gates and walls. Each is one record of the structure table,
// addressed by its id. Placed structures look up their object, size and cost here, the build menu lists
// the four category lists, and the crafting menu reads a station's recipe list.
//
// The building cost is computed, not stored: the stored blueprint times the structure's price scale,
// less a quarter of the base count for each skill that cuts an ingredient, and halved under the
// builder's buff in the recipe the player is shown.

class ContentRegistry;

enum class Structure : int {
  Industrial = 0,
  Furnace,
  Forge,
  SewingStation,
  MiningRod,
  OffshoreDrill,
  FlowerPress,
  Factory,
  PowerPlant,
  Ballista,
  Farming,
  Bridge,
  FishTrap,
  Torch,
  Brazier,
  Mill,
  Sprinkler,
  Cookpot,
  Quarry,
  Economic,
  Vault,
  Market,
  Bank,
  Lighthouse,
  SlotMachine,
  Magical,
  InscriptionTable,
  Cauldron,
  Shrine,
  SpiritCrystal,
  CarpentryStation,
  Fence,
  Bed,
  Bench,
  Throne,
  FairyStatue,
  BeetStatue,
  DisplayCase,
  FlowerPot,
  Gate,
  TrainingDummy,
  Locomotive,
  SpikeTrap,
  Signpost,
  MasonryTable,
  SigilMaker,
  StoneFloor,
  StoneGate,
  StoneWall,
  IronFloor,
  IronGate,
  IronWall,
  SlimeFloor,
  SlimeGate,
  SlimeWall,
  BrickFloor,
  BrickGate,
  BrickWall,
  GlassFloor,
  GlassGate,
  GlassWall,
  SteelFloor,
  SteelGate,
  SteelWall,
  RoyalFloor,
  RoyalGate,
  RoyalWall,
  PlasticFloor,
  PlasticGate,
  PlasticWall,
  ElectronicFloor,
  ElectronicGate,
  ElectronicWall,
  VoidFloor,
  VoidGate,
  VoidWall,
  CosmicFloor,
  CosmicGate,
  CosmicWall,
  VoidPortal,
  AnimalLure,
  NuclearFurnace,
  NuclearForge,
  NuclearSewingStation,
  NuclearMiningRod,
  NuclearOffshoreDrill,
  NuclearFlowerPress,
  NuclearFactory,
  NuclearPowerPlant,
  NuclearBallista,
  NuclearCarpentryStation,
  NuclearMasonryTable,
  Count
};

constexpr int ToId(Structure structure) { return static_cast<int>(structure); }

// The material family of a structure; a placed one takes it as its own.
enum class StructureType {
  Base,
  Stone,
  Steel,
  Slime,
  Royal,
  Plastic,
  Iron,
  Glass,
  Electronic,
  Cosmic,
  Brick,
  Void,
  Count
};

enum class BuildMenuCategory { Industrial, Farming, Economic, Magical, Count };

// The slots of a structure record as mods and the save code number them.
enum class StructureData {
  Sprite,
  Object,
  Name,
  Description,
  Size,
  Blueprint,
  Type,
  Index,
  Items,
  Producer,
  Scaling,
  Unlocked,
  BuildMenu,
  GearCategories,
  Source,
  SaveID,
  Placeable,
  Count
};

using IdList = std::shared_ptr<std::vector<int>>;

struct StructureRecord {
  // Sprite and object by name: the build menu shows the first, placing makes the second.
  std::string sprite = "sprEmpty";
  std::string object = "objEmpty";
  std::string name = "unnamed structure";
  std::string description;
  // Footprint edge in 16-pixel cells.
  int size = 1;
  // The base cost, before the price scale and the skills.
  std::vector<RecipeRow> blueprint{{ToId(Item::Wood), 1}};
  StructureType type = StructureType::Base;
  int index = 0;
  // What the station crafts, in menu order. Nuclear variants hold the very lists of their bases, so an
  // item added to one is craftable at both.
  IdList items = std::make_shared<std::vector<int>>();
  // Runs crafting jobs on the object ticks.
  bool producer = false;
  // Rises by 1.15 for each one built; never below 1.
  double scaling = 1;
  bool unlocked = false;
  std::optional<BuildMenuCategory> buildMenu;
  // Gear categories whose next tier this station offers in place of the category's first.
  IdList gearCategories = std::make_shared<std::vector<int>>();
  std::string source = "Tillwick";
  std::string saveId = "unsetID";
  // Placed from an item rather than built: it gives no materials back when demolished.
  bool placeable = false;
};

// What StructureCreate takes; whatever is left empty keeps the record's default.
struct StructureCreateArgs {
  std::optional<int> index;
  std::optional<std::string> name;
  std::optional<std::string> description;
  std::optional<StructureType> type;
  std::optional<std::string> sprite;
  std::optional<std::string> object;
  std::optional<std::vector<RecipeRow>> blueprint;
  std::optional<int> size;
  std::optional<bool> producer;
  std::optional<IdList> items;
  std::optional<bool> unlocked;
  std::optional<BuildMenuCategory> buildMenu;
  std::optional<IdList> gearCategories;
  std::optional<bool> placeable;
};

// Makes a structure at `index`, or appended, and returns its id. A game structure's SaveID is built
// from the English name of the item of the same number; a mod's carries the mod's ID and its own name,
// and its object is always the generic mod structure.
int StructureCreate(ContentRegistry& registry, const StructureCreateArgs& args);

const StructureRecord* StructureGet(const ContentRegistry& registry, int structure);
StructureRecord* StructureEdit(ContentRegistry& registry, int structure);
// Appends items to the structure's recipe list, shared with its nuclear variant.
void StructureAddItem(ContentRegistry& registry, int structure, const std::vector<int>& items);

// A structure's building cost as it stands: `counts` with the price scale and skills, and `recipe`,
// what the player pays, which is `counts` halved (rounded up) under the builder's buff.
struct StructureCost {
  std::vector<RecipeRow> counts;
  std::vector<RecipeRow> recipe;
};
// Whose cost it is: the skills that player has learnt and whether the builder's buff is on. Empty, it
// is nobody's: nothing learnt, no buff.
struct CostModifiers {
  std::function<bool(Skill)> hasSkill;
  bool builderBuff = false;
};
// Empty for an id outside the table.
StructureCost StructureGetCost(const ContentRegistry& registry, int structure, const CostModifiers& player);

// What the player may craft at a station now: its recipe list with each gear line at the next tier the
// player lacks, and without the lines that are complete or whose next tier is already on its way.
// `currentGear` answers the player's item of a category (-4 for none, nothing without a player);
// `onItsWay` whether an item is being crafted or lies on the ground. The result is reused by the next
// call.
const std::vector<int>& StructureItemsFilterForGear(const ContentRegistry& registry, int structure,
                                                    const std::function<std::optional<int>(int)>& currentGear,
                                                    const std::function<bool(int)>& onItsWay);

// Builds the game's 92 structures: placeholders, the build-menu structures in category order, the
// decorations, floors, gates and walls, then the nuclear variants.
void BuildStructures(ContentRegistry& registry);
