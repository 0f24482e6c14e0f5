#pragma once

#include <optional>
#include <string>
#include <vector>

// What the player carries is decided per gear category: each category lists its items in tier order,
// and the player holds at most one item of each, its current item. Crafting stations offer the next
// tier, the toolbar shows the current items of the toolbar categories, and saves store the current item
// and the toolbar flag per category.

class ContentRegistry;

// The game's own categories. Mods may add more after these.
enum class Gear : int {
  Pickaxe = 0,
  Shovel,
  Sword,
  Bow,
  ThunderRod,
  IceRod,
  FireRod,
  Amulet,
  Boots,
  Gloves,
  Book,
  Backpack,
  Wallet,
  Glasses,
  TopHat,
  PinkBow,
  Lantern,
  SkeletonKey,
  SkeletonMask,
  FairyAura,
  Quiver,
  VampireWings,
  Shield,
  MagicScepter,
  Halo,
  SealOne,
  SealTwo,
  SealThree,
  SealFour,
  SealFive,
  SealSix,
  SealSeven,
  SealEight,
  SealNine,
  NecroRod,
  Obliterator,
  FishNet,
  MerchantMedallion,
  LunarMedallion,
  Hammer,
  FishingRod,
  Count
};

constexpr int ToId(Gear gear) { return static_cast<int>(gear); }

// The slots of a category as mods and saves number them. The current item is the player's, not the
// record's: `GearGet` reaches it through the player.
enum class GearData { Name, Items, Current, Toolbar, Rotates, Index, Source, SaveID, Count };

struct GearCategoryRecord {
  // As it was given: neither lower-cased nor translated.
  std::string name = "unnamed gear category";
  // Lowest tier first.
  std::vector<int> items;
  // Whether the current item belongs on the toolbar; saved with the game.
  bool toolbar = false;
  // Whether the held item turns toward the pointer.
  bool rotates = false;
  int index = 0;
  std::string source = "Tillwick";
  std::string saveId = "unset id";
};

struct GearCategoryCreateArgs {
  std::optional<int> index;
  std::string name;
  std::optional<bool> toolbar;
  std::optional<bool> rotates;
};

int GearCategoryCreate(ContentRegistry& registry, const GearCategoryCreateArgs& args);
const GearCategoryRecord* GearCategoryGet(const ContentRegistry& registry, int category);
GearCategoryRecord* GearCategoryEdit(ContentRegistry& registry, int category);

// Appends the items to the category in tier order and marks each item as belonging to it. An item added
// to two categories belongs to the later.
void GearCategoryAddItems(ContentRegistry& registry, int category, const std::vector<int>& items);

// The item that follows `current` in the category's tiers: the first tier when the player has none of
// the category (`current` is -4), and -4 after the last tier, for an item not in the list, or when
// there is no player (`current` empty).
int GearGetNext(const ContentRegistry& registry, int category, std::optional<int> current);

// Builds the game's 41 categories in id order, then reports every gear item that has no category.
void BuildGearCategories(ContentRegistry& registry);
