#pragma once

#include <cstdint>
#include <vector>

#include "core/grid.h"

class RandomSource;

// The numbers of a void level and the plan of its archipelago. A level is a clock of two and a half
// minutes, a stock of resources and enemies that grows with the level, and 12 to 15 square islands
// joined by paths into one tree, drawn on a plan of 60 by 60 cells in the top-left of the room.

inline constexpr double kVoidLevelFrames = 9000;
inline constexpr int kVoidPlanCells = 60;
// Placement gives up after this many failed tries, for resources and enemies each.
inline constexpr int kVoidPlacementFailures = 180;

int VoidResourcesToSpawn(int level);
int VoidEnemiesToSpawn(int level);
// Spawn kinds, each entry as likely as any other; a kind listed twice comes up twice as often.
std::vector<int> VoidResourcePool(int level);
std::vector<int> VoidEnemyPool(int level);
// Every fifth level ends in a void chest instead of a bare portal.
inline bool VoidLevelEndsWithChest(int level) { return level > 0 && level % 5 == 0; }
// The copies that make up for enemies the placement could not fit: half the missing, rounded up.
inline int VoidEnemyCopies(int missing) { return missing > 0 ? (missing + 1) / 2 : 0; }

// The gain of a portal's sounds for a player `distance` pixels from the portal's middle: full within
// 32 pixels, falling to a quarter (plus a little) 160 pixels out.
double VoidPortalGain(double distance);

struct VoidIsland {
  int size = 0;
  int column = 0;
  int row = 0;
  // The island it hangs from, -1 for the first.
  int parent = -1;
  // Width of the path to the parent.
  int pathWidth = 0;
};

struct VoidPlan {
  std::vector<VoidIsland> islands;
  // 1 where there is ground, kVoidPlanCells on a side.
  Grid<std::uint8_t> floor;
};

// A fresh plan drawn from `random`.
VoidPlan MakeVoidPlan(RandomSource& random);
// Lays the islands and their paths on `plan.floor`: each island a filled square, each path a thick
// line between the two centres.
void DrawVoidPlan(VoidPlan& plan);
