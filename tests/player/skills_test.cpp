/*
 * Tests the rules of the skill tree: which skills start open, what learning one opens and spends,
 * and what it changes elsewhere. The states live in the global Skills(), which the fixture resets
 * around each test. Effects outside the tree go through TheSkillWorld(), where a test plugs in a
 * registry and callbacks that record what was unlocked. LearnSkill applies a skill without asking
 * whether it is available, and LearnableNow is the check the screens make first.
 */
#include "player/skills.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "content/content_registry.h"
#include "player/player_fixture.h"

namespace {

using SkillsTest = PlayerTest;

// Learned skills are left out as well as hidden ones, so a skill disappears from this set once it
// is learned.
std::set<int> Available() {
  std::set<int> open;
  for (int skill = 0; skill < kSkillCount; ++skill) {
    if (Skills().unlocked[skill] == SkillState::Available) open.insert(skill);
  }
  return open;
}

TEST_F(SkillsTest, ANewGameOpensOnlyTheRoots) {
  EXPECT_EQ(Available(), (std::set<int>{0, 16, 32, 48}));
  for (int skill = 0; skill < kSkillCount; ++skill) EXPECT_FALSE(HasSkill(skill));
  EXPECT_EQ(Skills().learnedSkills, 0);
  // Every skill sits in exactly one cell.
  std::set<int> seen;
  for (const auto& row : kSkillGrid) seen.insert(row.begin(), row.end());
  EXPECT_EQ(seen.size(), 64u);
}

TEST_F(SkillsTest, LearningOpensHiddenNeighboursAcrossSeamsAndSpendsAPoint) {
  objPlayer& player = Player(100, 100);
  player.skills = 3;
  LearnSkill(0);
  EXPECT_TRUE(HasSkill(Skill::Industry));
  EXPECT_EQ(player.skills, 2);
  // Skill 0 has left the set and its neighbours 1 and 4 have joined the three roots still open.
  EXPECT_EQ(Available(), (std::set<int>{1, 4, 16, 32, 48}));

  // Jewelry borders Supply across the column seam; a learned neighbour stays learned.
  Skills().unlocked[28] = SkillState::Learned;
  LearnSkill(12);
  EXPECT_EQ(Skills().unlocked[28], SkillState::Learned);
  Skills().unlocked[28] = SkillState::Hidden;
  // Skill 12 is learned already, yet learning it again still opens the neighbour that was put back
  // to hidden.
  LearnSkill(12);
  EXPECT_EQ(Skills().unlocked[28], SkillState::Available);

  // A corner opens two at most.
  SkillsNewGame();
  LearnSkill(63);
  // 59 and 62 are the two neighbours of corner 63, and the four roots are open from the new game.
  EXPECT_EQ(Available(), (std::set<int>{0, 16, 32, 48, 59, 62}));
}

TEST_F(SkillsTest, LearnTimeEffects) {
  auto registry = std::make_unique<ContentRegistry>();
  for (Item item : {Item::Steel, Item::Glass}) {
    ItemCreate(*registry, {.index = ToId(item), .unlocked = false});
  }
  // This record is marked by its Nuclear sub-type and a bare index, to show that Physics reaches
  // such an item too.
  const int modNuclear =
      ItemCreate(*registry, {.index = 400, .subType = ItemSubType::Nuclear, .unlocked = false});
  // The skill world keeps a plain pointer, so the registry has to live as long as skills are being
  // learned. The fixture's teardown clears the pointer.
  TheSkillWorld().registry = registry.get();
  std::set<int> buildings;
  TheSkillWorld().unlockStructure = [&](int structure) { buildings.insert(structure); };
  double featProgress = 0;
  TheSkillWorld().learnedFeatProgress = [&](double progress) { featProgress = progress; };

  objPlayer& player = Player(100, 100);
  LearnSkill(static_cast<int>(Skill::Industry));
  EXPECT_TRUE(ItemGet(*registry, ToId(Item::Steel))->unlocked);
  EXPECT_TRUE(ItemGet(*registry, ToId(Item::Glass))->unlocked);
  LearnSkill(static_cast<int>(Skill::Economy));
  EXPECT_EQ(player.coins, 40);
  LearnSkill(static_cast<int>(Skill::Gathering));
  EXPECT_EQ(player.inventorySize, 20);
  LearnSkill(static_cast<int>(Skill::Masonry));
  // The set gathers from the first LearnSkill on, so this also shows that Industry, Economy and
  // Gathering unlocked no other structure.
  EXPECT_EQ(buildings, (std::set<int>{14, 44}));
  LearnSkill(static_cast<int>(Skill::Physics));
  EXPECT_TRUE(ItemGet(*registry, modNuclear)->unlocked);

  // Skipping the learned ones means the count reaches 64 with each skill learned once.
  for (int skill = 0; skill < kSkillCount; ++skill) {
    if (!HasSkill(skill)) LearnSkill(skill);
  }
  EXPECT_EQ(Skills().learnedSkills, 64);
  EXPECT_EQ(featProgress, 100);
}

TEST_F(SkillsTest, CalciverousMakesMineralsFoodOnlyOnceLearned) {
  auto registry = std::make_unique<ContentRegistry>();
  for (Item item : {Item::Stone, Item::Ruby, Item::LegendaryGem})
    ItemCreate(*registry, {.index = ToId(item)});
  TheSkillWorld().registry = registry.get();
  // Before the skill is learned the update leaves the record as it was.
  CalciverousUpdate();
  EXPECT_EQ(ItemGet(*registry, ToId(Item::Stone))->type, ItemType::Material);

  Skills().unlocked[static_cast<int>(Skill::Calciverous)] = SkillState::Learned;
  CalciverousUpdate();
  for (const auto& [item, energy] :
       {std::pair{Item::Stone, 5.0}, {Item::Ruby, 250.0}, {Item::LegendaryGem, 250.0}}) {
    const ItemRecord* record = ItemGet(*registry, ToId(item));
    EXPECT_EQ(record->type, ItemType::Consumable);
    EXPECT_EQ(record->energy, energy);
    // The change of type comes with a use function, which these records were created without.
    EXPECT_FALSE(record->onUse.Empty());
  }
}

TEST_F(SkillsTest, ScreensLearnOnlyAvailableImplementedSkillsWithAPoint) {
  objPlayer& player = Player(100, 100);
  EXPECT_FALSE(LearnableNow(0));  // no point
  player.skills = 1;
  EXPECT_TRUE(LearnableNow(0));
  EXPECT_FALSE(LearnableNow(1));  // hidden
  // A skill marked as not implemented is refused even though it is available and a point is at
  // hand.
  Skills().implemented[0] = false;
  EXPECT_FALSE(LearnableNow(0));
  Skills().implemented[0] = true;
  LearnSkill(0);
  EXPECT_EQ(player.skills, 0);
  EXPECT_FALSE(LearnableNow(0));  // learned
  EXPECT_FALSE(LearnableNow(1));  // opened, but no point left
  EXPECT_FALSE(LearnableNow(64));
}

}  // namespace
