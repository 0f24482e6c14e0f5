/*
 * Holds the one skill tree and carries out what learning a skill changes. A screen asks
 * LearnableNow, then calls LearnSkill, which updates the player, the tree and the feat, applies
 * the effect from the table and opens the neighbours through the grid. Effects edit the content
 * registry set in TheSkillWorld, or the game's own. SkillsNewGame prepares the tree for play, as
 * the tree starts with nothing available or implemented.
 */
#include "player/skills.h"

#include <algorithm>
#include <vector>

#include "content/content_registry.h"
#include "content/item_ids.h"
#include "content/structure.h"
#include "core/localization.h"
#include "engine/runtime/world.h"
#include "inventory/food.h"
#include "inventory/holdings.h"
#include "player/objPlayer.h"

namespace {

// One row of the learn table; structures go by their number in the content, and either list may be
// empty.
struct LearnEffect {
  int skill;
  std::vector<Item> recipes;
  std::vector<int> structures;
};

// What each skill unlocks the moment it is learned. Skills not listed act only through the rules that
// ask HasSkill, or not at all.
const std::vector<LearnEffect>& LearnEffects() {
  static const std::vector<LearnEffect> effects = {
      {0, {Item::Steel, Item::Glass}, {}},
      {1, {}, {30}},
      {2, {}, {14, 44}},
      {3, {}, {6}},
      {4, {Item::Leather}, {}},
      {5, {Item::Hammer, Item::RoyalSteel, Item::RoyalClothing}, {}},
      {6, {}, {7}},
      {7, {}, {5}},
      {8, {Item::SlimeGloves, Item::SlimeBoots}, {}},
      {10, {Item::Railroad, Item::Locomotive}, {}},
      {11, {}, {4}},
      {12, {Item::SlimeAmulet}, {}},
      {13, {Item::AtomicBomb}, {8}},  // and every nuclear item, below
      {14, {Item::Droid, Item::EMPGrenade}, {}},
      {17, {}, {20}},
      {18, {}, {24}},
      {19, {}, {23}},
      {20, {}, {21}},
      {21, {}, {22}},
      {32, {Item::Fiber, Item::Wheat, Item::Beet}, {}},
      {34, {Item::BasicShovel}, {16, 15}},
      {36, {Item::SlimeBow, Item::Arrow}, {}},
      {37, {Item::FishingRod}, {}},
      {40, {}, {9}},
      {41, {Item::Flour, Item::Sugar, Item::Mayo, Item::Cheese}, {17}},
      {47, {}, {18}},
      {49, {}, {27}},
      {50, {}, {26}},
      {51,
       {Item::PurplePigment, Item::WizardScroll, Item::MinerScroll, Item::DemonScroll, Item::StarScroll,
        Item::GreedyMixture, Item::GlitterElixir, Item::DragonPhiltre, Item::BloodFuryCocktail,
        Item::Mandragora},
       {}},
      {52, {Item::SlimeSword}, {}},
      {55, {}, {28}},
      {58, {Item::Transmutation, Item::VoidSteel}, {}},
      {62, {}, {45}},
      {63, {Item::CosmicSteel}, {}},
  };
  return effects;
}

// The content the skills edit: the game's own unless a caller has set another.
ContentRegistry* SkillContent() {
  // The result can still be null, so callers test it before editing.
  ContentRegistry* registry = TheSkillWorld().registry;
  return registry ? registry : GameContent();
}

void UnlockRecipe(int item) {
  ContentRegistry* registry = SkillContent();
  if (!registry) return;
  if (ItemRecord* record = ItemEdit(*registry, item)) record->unlocked = true;
}

// Unlock flags can be set twice without harm, but the coins and bag slots are added on every call,
// so this must run once per learned skill.
void ApplyLearnEffect(int skill) {
  const SkillWorld& world = TheSkillWorld();
  for (const LearnEffect& effect : LearnEffects()) {
    if (effect.skill != skill) continue;
    for (Item item : effect.recipes) UnlockRecipe(ToId(item));
    for (int structure : effect.structures) {
      // A set callback replaces the direct edit of the structure's record; the two are never both
      // done.
      if (world.unlockStructure) {
        world.unlockStructure(structure);
      } else if (ContentRegistry* registry = SkillContent()) {
        if (StructureRecord* record = StructureEdit(*registry, structure)) record->unlocked = true;
      }
    }
  }
  objPlayer* player = LocalPlayer();
  if (skill == static_cast<int>(Skill::Economy) && player) player->coins += 40;
  if (skill == static_cast<int>(Skill::Gathering) && player)
    player->inventorySize = std::min(player->inventorySize + 4, kInventorySlots);
  // A bank's efficiency counts its neighbours once Treasury is learned, so every bank, culled ones too,
  // takes its placement event again.
  if (skill == static_cast<int>(Skill::Treasury)) {
    if (const KindId bank = FindKind("objBank")) {
      World& world = TheWorld();
      // The banks are gathered first and sent their event afterwards, so whatever the event does
      // to the world cannot disturb the walk over its instances.
      std::vector<Instance*> banks;
      world.ForEachInstance([&](Instance& instance) {
        if (instance.IsKind(bank)) banks.push_back(&instance);
      });
      for (Instance* each : banks) world.RunUserEvent(*each, 2);
    }
  }
  // Physics unlocks whatever is nuclear when it is learned, mods' items included.
  if (ContentRegistry* registry = SkillContent(); skill == static_cast<int>(Skill::Physics) && registry) {
    // Slots of the registry may be empty, hence the test of the optional before its subtype is
    // read.
    for (std::optional<ItemRecord>& record : registry->items) {
      if (record && record->subType == ItemSubType::Nuclear) record->unlocked = true;
    }
  }
}

}  // namespace

// Indexed by row, then column. Each number from 0 to 63 appears exactly once, which gives
// SkillCell a single answer; the roots 0, 16, 32 and 48 fill the middle four cells.
const std::array<std::array<int, kSkillGridSize>, kSkillGridSize> kSkillGrid = {{
    {15, 14, 13, 12, 28, 29, 30, 31},
    {11, 10, 9, 8, 24, 25, 26, 27},
    {7, 6, 5, 4, 20, 21, 22, 23},
    {3, 2, 1, 0, 16, 17, 18, 19},
    {35, 34, 33, 32, 48, 49, 50, 51},
    {39, 38, 37, 36, 52, 53, 54, 55},
    {43, 42, 41, 40, 56, 57, 58, 59},
    {47, 46, 45, 44, 60, 61, 62, 63},
}};

SkillTree& Skills() {
  static SkillTree tree = [] {
    SkillTree fresh;
    // Plain initialisation would leave the states at 0, which is none of the named values.
    fresh.unlocked.fill(SkillState::Hidden);
    return fresh;
  }();
  return tree;
}

// Resets the tree alone; recipes and buildings that learning unlocked in the content are not
// locked again here.
void SkillsNewGame() {
  SkillTree& tree = Skills();
  tree.unlocked.fill(SkillState::Hidden);
  for (int root : {0, 16, 32, 48}) tree.unlocked[root] = SkillState::Available;
  tree.learnedSkills = 0;
  tree.skillReset = false;
  tree.implemented.fill(true);
}

SkillWorld& TheSkillWorld() {
  static SkillWorld world;
  return world;
}

bool HasSkill(int skill) {
  // The range is tested before the array is read, so a number such as -4 simply counts as not
  // learned.
  return skill >= 0 && skill < kSkillCount && Skills().unlocked[skill] == SkillState::Learned;
}

std::string GetSkillData(int skill, int field) {
  if (field == 0) return Localize("skillName" + std::to_string(skill));
  if (field == 1) return Localize("skillDesc" + std::to_string(skill));
  return {};
}

int GetPlayerSkillPoints() {
  const objPlayer* player = LocalPlayer();
  return player ? player->skills : 0;
}

// Learning a skill twice would spend another point, raise the count and repeat the effect, so the
// caller must rule that out.
void LearnSkill(int skill) {
  if (skill < 0 || skill >= kSkillCount) return;
  SkillTree& tree = Skills();
  if (objPlayer* player = LocalPlayer()) player->skills = std::max(player->skills - 1, 0);
  // The state is set before the effect runs, so that code the effect triggers, such as the banks'
  // event, already finds the skill learned.
  tree.unlocked[skill] = SkillState::Learned;
  tree.learnedSkills = std::min(tree.learnedSkills + 1, kSkillCount);
  // The factor is 100 / 64: 16 learned skills report 25 and all 64 report 100. The callback is
  // tested first because calling an empty std::function throws.
  if (TheSkillWorld().learnedFeatProgress) TheSkillWorld().learnedFeatProgress(tree.learnedSkills * 1.5625);
  ApplyLearnEffect(skill);

  const auto cell = SkillCell(skill);
  if (!cell) return;
  const auto [column, row] = *cell;
  // Steps are row, then column. Skill 0 sits at row 3, column 3, so it reaches 4, 32, 1 and 16;
  // corner skill 15 reaches only 11 and 14.
  const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& step : steps) {
    const int r = row + step[0];
    const int c = column + step[1];
    if (r < 0 || r >= kSkillGridSize || c < 0 || c >= kSkillGridSize) continue;
    SkillState& neighbour = tree.unlocked[kSkillGrid[r][c]];
    // Only hidden neighbours change, or a learned one would fall back to available.
    if (neighbour == SkillState::Hidden) neighbour = SkillState::Available;
  }
}

namespace {

struct Mineral {
  Item item;
  double energy;
};
constexpr Mineral kMinerals[] = {
    {Item::Stone, 5},          {Item::IronOre, 5},   {Item::GoldOre, 10},       {Item::Coal, 10},
    {Item::Crystal, 25},       {Item::Ruby, 250},    {Item::Emerald, 250},      {Item::Topaz, 250},
    {Item::Amethyst, 250},     {Item::Obsidian, 40}, {Item::StarFragment, 250}, {Item::VoidStone, 60},
    {Item::LegendaryGem, 250},
};

}  // namespace

// Writes fixed values into the records, so running it again changes nothing more. Minerals that
// the content lacks are passed over.
void CalciverousUpdate() {
  ContentRegistry* registry = SkillContent();
  if (!registry || !HasSkill(Skill::Calciverous)) return;
  for (const Mineral& mineral : kMinerals) {
    ItemRecord* record = ItemEdit(*registry, ToId(mineral.item));
    if (!record) continue;
    record->type = ItemType::Consumable;
    record->energy = mineral.energy;
    // Assigns the whole handler, so its other members return to their defaults.
    record->onUse = {.game = &UseConsume};
  }
}

bool LearnableNow(int skill) {
  if (skill < 0 || skill >= kSkillCount) return false;
  const SkillTree& tree = Skills();
  // Without a local player the points read 0, so nothing is learnable.
  return tree.unlocked[skill] == SkillState::Available && tree.implemented[skill] &&
         GetPlayerSkillPoints() > 0;
}

// Returns column first, the reverse of the grid's indexing: skill 20 gives column 4, row 2. A
// number not on the grid gives nullopt.
std::optional<std::pair<int, int>> SkillCell(int skill) {
  for (int row = 0; row < kSkillGridSize; ++row) {
    for (int column = 0; column < kSkillGridSize; ++column) {
      if (kSkillGrid[row][column] == skill) return std::pair{column, row};
    }
  }
  return std::nullopt;
}
