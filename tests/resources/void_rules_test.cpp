/*
 * Checks the functions that decide what a void level holds, how it ends, how loud its portals are
 * and how its ground is laid out. They work on plain numbers or a random source, so no world is
 * set up. Tables are checked at chosen levels around their changes, while the random plan is
 * checked by its properties over forty seeds.
 */
#include "resources/void/void_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "content/spawn_ids.h"
#include "engine/runtime/random.h"

namespace {

int S(Spawn spawn) { return static_cast<int>(spawn); }
bool Holds(const std::vector<int>& pool, Spawn spawn) {
  return std::find(pool.begin(), pool.end(), S(spawn)) != pool.end();
}

TEST(VoidRules, TheStockOfALevelGrowsWithItsDepthAndTheResourcesStopAt150) {
  struct Case {
    int level, resources, enemies;
  };
  // The figures fit 80 + 1.5 * level for resources and 10 + 2.2 * level for enemies, with the
  // fraction dropped: level 1 gives 81.5, so 81, and 12.2, so 12. From 150 to 400 the resources
  // stay at 305 while the enemies go from 340 to 890.
  for (const Case& c : {Case{1, 81, 12}, Case{10, 95, 32}, Case{150, 305, 340}, Case{400, 305, 890}}) {
    EXPECT_EQ(VoidResourcesToSpawn(c.level), c.resources) << c.level;
    EXPECT_EQ(VoidEnemiesToSpawn(c.level), c.enemies) << c.level;
  }
}

TEST(VoidRules, PoolsChangeAtTheirLevels) {
  EXPECT_FALSE(Holds(VoidResourcePool(5), Spawn::UraniumRock));
  EXPECT_TRUE(Holds(VoidResourcePool(6), Spawn::UraniumRock));
  // The rose and the voidstone come up twice as often as the small volcano rock.
  const std::vector<int> resources = VoidResourcePool(1);
  EXPECT_EQ(std::count(resources.begin(), resources.end(), S(Spawn::VoidRose)), 2);
  EXPECT_EQ(std::count(resources.begin(), resources.end(), S(Spawn::VolcanoRock)), 1);

  EXPECT_EQ(VoidEnemyPool(3).size(), 4u);
  EXPECT_FALSE(Holds(VoidEnemyPool(3), Spawn::Watcher));
  EXPECT_TRUE(Holds(VoidEnemyPool(4), Spawn::Watcher));
  EXPECT_TRUE(Holds(VoidEnemyPool(9), Spawn::ThunderSpiritBoss));
  EXPECT_FALSE(Holds(VoidEnemyPool(14), Spawn::Skeleton));
  EXPECT_TRUE(Holds(VoidEnemyPool(19), Spawn::DemonBoss));
  EXPECT_TRUE(Holds(VoidEnemyPool(24), Spawn::SlimeKing));
  EXPECT_TRUE(Holds(VoidEnemyPool(33), Spawn::SkeletonKing));
  // From level 34 only the bosses and the undead boar are left.
  std::vector<int> deep = VoidEnemyPool(34);
  // Sorted because the order within the pool does not matter here; the comparison still catches an
  // entry that is missing or listed twice.
  std::sort(deep.begin(), deep.end());
  EXPECT_EQ(deep, (std::vector<int>{S(Spawn::UndeadBoar), 40, 41, 42, 43, 44, 45}));
}

TEST(VoidRules, EveryFifthLevelEndsInAChestAndCopiesMakeUpHalfTheMissing) {
  for (int level : {5, 10, 15, 100}) EXPECT_TRUE(VoidLevelEndsWithChest(level)) << level;
  // Zero divides by five as well, yet it must not count as a chest level.
  for (int level : {0, 1, 4, 6, 11}) EXPECT_FALSE(VoidLevelEndsWithChest(level)) << level;
  EXPECT_EQ(VoidEnemyCopies(0), 0);
  EXPECT_EQ(VoidEnemyCopies(5), 3);
  EXPECT_EQ(VoidEnemyCopies(6), 3);
}

TEST(VoidRules, APortalIsHeardFullyCloseByAndFaintlyFarOff) {
  EXPECT_DOUBLE_EQ(VoidPortalGain(0), 1);
  EXPECT_DOUBLE_EQ(VoidPortalGain(31), 1);
  // The two far points lie on a falling line, 0.375 lost over 64 of distance: 0.665 at 96 and 0.29
  // at 160.
  EXPECT_NEAR(VoidPortalGain(32 + 64), 1 - 0.375 + 0.04, 1e-9);
  EXPECT_NEAR(VoidPortalGain(32 + 128), 0.29, 1e-9);
}

// Every cell of ground can be walked to from every other, side to side: an island cut off would hold
// enemies nobody can reach, and the level could never be cleared.
TEST(VoidRules, ThePlanIsOneArchipelagoWithinItsSixtyCells) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    RandomSource random(seed);
    const VoidPlan plan = MakeVoidPlan(random);
    ASSERT_GE(plan.islands.size(), 12u);
    ASSERT_LE(plan.islands.size(), 15u);
    EXPECT_EQ(plan.islands.front().parent, -1);
    for (std::size_t i = 1; i < plan.islands.size(); ++i) {
      const VoidIsland& island = plan.islands[i];
      EXPECT_GE(island.parent, 0);
      // A parent stands earlier in the list than its child, so following parents ends at island 0
      // and cannot run in a circle.
      EXPECT_LT(island.parent, static_cast<int>(i));
      EXPECT_GE(island.size, 7);
      EXPECT_LE(island.size, 15);
      EXPECT_GE(island.pathWidth, 3);
      EXPECT_LE(island.pathWidth, 7);
    }
    Grid<bool> seen(kVoidPlanCells, kVoidPlanCells, false);
    std::vector<std::pair<int, int>> open{{plan.islands.front().column, plan.islands.front().row}};
    seen.Set(open.front().first, open.front().second, true);
    int reached = 1;
    while (!open.empty()) {
      const auto [x, y] = open.back();
      open.pop_back();
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        if (!plan.floor.Get(x + dx, y + dy) || seen.Get(x + dx, y + dy)) continue;
        // Marked when added, not when taken out; otherwise a cell beside two open ones could be
        // added and counted twice.
        seen.Set(x + dx, y + dy, true);
        ++reached;
        open.emplace_back(x + dx, y + dy);
      }
    }
    int ground = 0;
    for (int y = 0; y < kVoidPlanCells; ++y)
      for (int x = 0; x < kVoidPlanCells; ++x) ground += plan.floor.Get(x, y);
    // The cells of an island cut off would be in ground but not in reached.
    EXPECT_EQ(reached, ground) << "seed " << seed;
    // Twelve islands of the least size, 7 by 7, cover 588 cells if none overlap.
    EXPECT_GT(ground, 12 * 49) << "seed " << seed;
  }
}

}  // namespace
