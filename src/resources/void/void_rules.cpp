/*
 * Works out how much a void level holds and where its ground lies. The count and pool functions
 * depend on the level alone, so a level gives the same numbers and lists each time. MakeVoidPlan
 * draws the islands from the random source it is given, and DrawVoidPlan turns them into ground
 * cells without further draws. A finished list of islands can therefore be drawn again to the same
 * floor.
 */
#include "resources/void/void_rules.h"

#include <algorithm>
#include <cmath>

#include "content/spawn_ids.h"
#include "engine/runtime/random.h"

namespace {

constexpr int S(Spawn spawn) { return static_cast<int>(spawn); }

// The ground of a square island of side `size` centred on a cell: odd sides are centred exactly, even
// ones reach a cell further to the lower right.
void FillSquare(Grid<std::uint8_t>& floor, int column, int row, int size) {
  // Integer division sets the first cell: at column 10 a side of 7 covers 7 to 13, and a side of 8
  // covers 6 to 13.
  const int half = size / 2;
  for (int y = row - half; y <= row - half + size - 1; ++y)
    for (int x = column - half; x <= column - half + size - 1; ++x) floor.Set(x, y, 1);
}

// A line `width` cells thick: every cell whose centre lies within half the width of the segment.
void FillLine(Grid<std::uint8_t>& floor, int x1, int y1, int x2, int y2, int width) {
  const double radius = width / 2.0;
  const int left = std::min(x1, x2) - width, right = std::max(x1, x2) + width;
  const int top = std::min(y1, y2) - width, bottom = std::max(y1, y2) + width;
  const double dx = x2 - x1, dy = y2 - y1;
  const double length2 = dx * dx + dy * dy;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      // t tells how far along the segment the point nearest to this cell lies, 0 at the first end
      // and 1 at the second. Two equal centres have no length, so t = 0 avoids a division by zero
      // and the line becomes a disc.
      double t = length2 > 0 ? ((x - x1) * dx + (y - y1) * dy) / length2 : 0;
      // Cells past an end are measured to that end point, which rounds the line off.
      t = std::clamp(t, 0.0, 1.0);
      const double px = x1 + t * dx - x, py = y1 + t * dy - y;
      if (px * px + py * py <= radius * radius) floor.Set(x, y, 1);
    }
  }
}

}  // namespace

// Level 1 gives 81.5, cut to 81; growth stops at level 150 with 305.
int VoidResourcesToSpawn(int level) { return static_cast<int>(std::floor(80 + std::min(level, 150) * 1.5)); }

// There is no upper limit here: level 1 gives 12 and level 10 gives 32.
int VoidEnemiesToSpawn(int level) { return static_cast<int>(std::floor(10 + level * 2.2)); }

std::vector<int> VoidResourcePool(int level) {
  // Ten entries, so a kind listed twice has 2 chances in 10, or 2 in 11 once the extra entry joins
  // at level 6.
  std::vector<int> pool{S(Spawn::VoidRose),       S(Spawn::VoidRose),    S(Spawn::VolcanoRockBig),
                        S(Spawn::VolcanoRockBig), S(Spawn::VolcanoRock), S(Spawn::VoidstoneRock),
                        S(Spawn::VoidstoneRock),  S(Spawn::Crystal),     S(Spawn::Crystal),
                        S(Spawn::DigSpot)};
  if (level >= 6) pool.push_back(S(Spawn::UraniumRock));
  return pool;
}

std::vector<int> VoidEnemyPool(int level) {
  constexpr int kSkeleton = S(Spawn::Skeleton), kArcher = S(Spawn::SkeletonArcher), kDemon = S(Spawn::Demon),
                kBoar = S(Spawn::UndeadBoar), kWatcher = S(Spawn::Watcher), kSpirit = S(Spawn::ThunderSpirit),
                kSpiritBoss = S(Spawn::ThunderSpiritBoss), kHexer = S(Spawn::Hexer),
                kHexerBoss = S(Spawn::HexerBoss), kDemonBoss = S(Spawn::DemonBoss),
                kSlimeKing = S(Spawn::SlimeKing), kSkeletonKing = S(Spawn::SkeletonKing),
                kDarkBeet = S(Spawn::DarkBeet);
  // The first match returns, so the limits must stay in rising order. Each bracket starts one past
  // the limit before it: level 9 is the first with kSpiritBoss, and levels from 34 on share the
  // last list.
  if (level <= 3) return {kSkeleton, kArcher, kDemon, kBoar};
  if (level <= 8) return {kSkeleton, kArcher, kDemon, kWatcher, kSpirit, kBoar};
  if (level <= 13) return {kSkeleton, kArcher, kDemon, kWatcher, kSpirit, kSpiritBoss, kBoar};
  if (level <= 18) return {kArcher, kDemon, kWatcher, kSpirit, kSpiritBoss, kHexer, kHexerBoss, kBoar};
  if (level <= 23)
    return {kArcher, kDemon, kWatcher, kSpirit, kSpiritBoss, kHexer, kHexerBoss, kDemonBoss, kBoar};
  if (level <= 28)
    return {kArcher, kDemon,     kWatcher,   kSpirit,    kSpiritBoss,
            kHexer,  kHexerBoss, kDemonBoss, kSlimeKing, kBoar};
  if (level <= 33)
    return {kDemon,     kWatcher,   kSpirit,    kSpiritBoss,   kHexer,
            kHexerBoss, kDemonBoss, kSlimeKing, kSkeletonKing, kBoar};
  return {kSpiritBoss, kHexerBoss, kDemonBoss, kSlimeKing, kSkeletonKing, kDarkBeet, kBoar};
}

double VoidPortalGain(double distance) {
  // The fall is linear: at 96 pixels d is 64 and the gain is 1 - 0.375 + 0.04 = 0.665; at 160 it
  // is 0.29.
  const double d = distance - 32;
  if (d < 0) return 1;
  return 1 - std::max(0.0, d / 128) * 0.75 + 0.04;
}

VoidPlan MakeVoidPlan(RandomSource& random) {
  VoidPlan plan;
  const int count = static_cast<int>(random.IntRange(12, 15));
  for (int i = 0; i < count; ++i) {
    VoidIsland island;
    // The order of the draws is part of the result: swapping two of them gives another plan from
    // the same random sequence.
    island.size = static_cast<int>(random.IntRange(7, 15));
    const int half = island.size / 2;
    island.column =
        std::clamp(static_cast<int>(random.IntRange(0, kVoidPlanCells)), half, kVoidPlanCells - half);
    island.row =
        std::clamp(static_cast<int>(random.IntRange(0, kVoidPlanCells)), half, kVoidPlanCells - half);
    if (i > 0) {
      // A parent has a lower index than its child, so the links cannot form a loop and each chain
      // ends at island 0.
      island.parent = static_cast<int>(random.IntRange(0, i - 1));
      island.pathWidth = static_cast<int>(random.IntRange(3, 7));
    }
    plan.islands.push_back(island);
  }
  DrawVoidPlan(plan);
  return plan;
}

void DrawVoidPlan(VoidPlan& plan) {
  // Starting from a new grid of zeros leaves no ground from an earlier drawing.
  plan.floor = Grid<std::uint8_t>(kVoidPlanCells, kVoidPlanCells, 0);
  for (const VoidIsland& island : plan.islands)
    FillSquare(plan.floor, island.column, island.row, island.size);
  for (const VoidIsland& island : plan.islands) {
    // Passes over the first island, whose parent is -1, and keeps an index beyond the list from
    // being read.
    if (island.parent < 0 || island.parent >= static_cast<int>(plan.islands.size())) continue;
    const VoidIsland& parent = plan.islands[static_cast<std::size_t>(island.parent)];
    FillLine(plan.floor, island.column, island.row, parent.column, parent.row, island.pathWidth);
  }
}
