#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "content/skill_ids.h"

class ContentRegistry;

// The skill tree: 64 skills on an 8 by 8 grid in four branches of 16, whose roots meet in the middle.
// Each skill is hidden, available or learned; learning one spends a skill point and opens its hidden
// neighbours above, below and to either side, across the branch seams too. Rules all over the game
// ask HasSkill; what a skill does the moment it is learned (recipes, buildings, coins, bag slots) is
// applied here.

inline constexpr int kSkillCount = 64;
inline constexpr int kSkillGridSize = 8;

enum class SkillState { Hidden = -1, Available = 1, Learned = 2 };

struct SkillTree {
  std::array<SkillState, kSkillCount> unlocked{};
  int learnedSkills = 0;
  // Set when a save from before the tree's last reshaping was loaded and the tree reset with it.
  bool skillReset = false;
  // A skill whose flag is cleared cannot be learned on either screen.
  std::array<bool, kSkillCount> implemented{};
};
SkillTree& Skills();
// A new game: every skill hidden but the four roots, nothing learned.
void SkillsNewGame();

// The skill in each cell of the grid, row by row from the top.
extern const std::array<std::array<int, kSkillGridSize>, kSkillGridSize> kSkillGrid;

bool HasSkill(int skill);
inline bool HasSkill(Skill skill) { return HasSkill(static_cast<int>(skill)); }
// Field 0 the name, field 1 the description; anything else is empty.
std::string GetSkillData(int skill, int field);
// The local player's unspent points; 0 without a local player.
int GetPlayerSkillPoints();

// What learning touches beyond the tree and the player: the content it edits (the game's own when
// unset), the buildings it unlocks (straight in that content when unset), and the feat that counts
// learned skills.
struct SkillWorld {
  ContentRegistry* registry = nullptr;
  std::function<void(int structure)> unlockStructure;
  std::function<void(double progress)> learnedFeatProgress;
};
SkillWorld& TheSkillWorld();

// Whether a screen may learn `skill` now: it is available, implemented, and a point is left.
bool LearnableNow(int skill);
// The (column, row) of a skill on the grid.
std::optional<std::pair<int, int>> SkillCell(int skill);

// With Calciverous learned, stone, ores, coal, crystal, the gems and the rare stones become food. The
// game room runs it at every start; it never turns them back.
void CalciverousUpdate();

// Learns `skill`: one point, its state, the learned count and its feat, its learn-time effect, its
// neighbours. The screens check that it is available, implemented and affordable first.
void LearnSkill(int skill);
