#include "player/skills.h"

#include <vector>

#include "content/content_registry.h"
#include "content/item_ids.h"
#include "core/localization.h"
#include "player/objPlayer.h"

namespace {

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
      {13, {Item::AtomicBomb}, {8}},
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

void UnlockRecipe(int item) {
  ContentRegistry* registry = TheSkillWorld().registry;
  if (!registry) return;
  if (ItemRecord* record = ItemEdit(*registry, item)) record->unlocked = true;
}

void ApplyLearnEffect(int skill) {
  const SkillWorld& world = TheSkillWorld();
  for (const LearnEffect& effect : LearnEffects()) {
    if (effect.skill != skill) continue;
    for (Item item : effect.recipes) UnlockRecipe(ToId(item));
    if (world.unlockStructure) {
      for (int structure : effect.structures) world.unlockStructure(structure);
    }
  }
  objPlayer* player = LocalPlayer();
  if (skill == static_cast<int>(Skill::Economy) && player) player->coins += 40;
  if (skill == static_cast<int>(Skill::Gathering) && player) player->inventorySize += 4;
  // Physics unlocks whatever is nuclear when it is learned, mods' items included.
  if (skill == static_cast<int>(Skill::Physics) && world.registry) {
    for (std::optional<ItemRecord>& record : world.registry->items) {
      if (record && record->subType == ItemSubType::Nuclear) record->unlocked = true;
    }
  }
}

}  // namespace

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
    fresh.unlocked.fill(SkillState::Hidden);
    return fresh;
  }();
  return tree;
}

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

void LearnSkill(int skill) {
  if (skill < 0 || skill >= kSkillCount) return;
  SkillTree& tree = Skills();
  if (objPlayer* player = LocalPlayer()) player->skills -= 1;
  tree.unlocked[skill] = SkillState::Learned;
  tree.learnedSkills += 1;
  if (TheSkillWorld().learnedFeatProgress) TheSkillWorld().learnedFeatProgress(tree.learnedSkills * 1.5625);
  ApplyLearnEffect(skill);

  for (int row = 0; row < kSkillGridSize; ++row) {
    for (int column = 0; column < kSkillGridSize; ++column) {
      if (kSkillGrid[row][column] != skill) continue;
      const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
      for (const auto& step : steps) {
        const int r = row + step[0];
        const int c = column + step[1];
        if (r < 0 || r >= kSkillGridSize || c < 0 || c >= kSkillGridSize) continue;
        SkillState& neighbour = tree.unlocked[kSkillGrid[r][c]];
        if (neighbour == SkillState::Hidden) neighbour = SkillState::Available;
      }
      return;
    }
  }
}
