#include "objects/solid_grid.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/runtime/world.h"
#include "objects/objects_fixture.h"
#include "objects/placed/parHerb.h"
#include "objects/placed/parObject.h"

namespace {

class tstBoulder : public parObject {};
TILLWICK_KIND(tstBoulder, {.parent = "parObject"});

class tstSprout : public parHerb {};
TILLWICK_KIND(tstSprout, {.parent = "parHerb"});

using SolidGridTest = ObjectsTest;
using Cells = std::vector<std::pair<int, int>>;

// The cells holding `id`, as (column, row) in row order.
Cells CellsOf(int id) {
  Cells cells;
  const SolidGrid& grid = WorldSolidGrid();
  for (int row = 0; row < grid.Height(); ++row) {
    for (int column = 0; column < grid.Width(); ++column) {
      if (grid.Get(column, row) == id) cells.emplace_back(column, row);
    }
  }
  return cells;
}

TEST_F(SolidGridTest, ObjectsMarkTheCellsUnderTheirBox) {
  struct Case {
    double x, y;
    int size;
    Cells cells;
  };
  const Case cases[] = {
      {32, 48, 16, {{2, 3}}},
      {96, 96, 32, {{6, 6}, {7, 6}, {6, 7}, {7, 7}}},
      // Four pixels off the columns, a 32-pixel box touches three of them.
      {100, 0, 32, {{6, 0}, {7, 0}, {8, 0}, {6, 1}, {7, 1}, {8, 1}}},
      // The last column and row are marked like any other.
      {82 * 16, 82 * 16, 32, {{82, 82}, {83, 82}, {82, 83}, {83, 83}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    ClearSolidGrid();
    tstBoulder& boulder = Place<tstBoulder>(c.x, c.y, c.size);
    EXPECT_EQ(CellsOf(boulder.Id()), c.cells);
  }
}

TEST_F(SolidGridTest, APlantTakesOnlyTheCellOfItsFoot) {
  tstSprout& sprout = PlaceWith<tstSprout>(0, 0, BoxSprite(16, 32));
  EXPECT_EQ(CellsOf(sprout.Id()), (Cells{{0, 1}}));
  // One whose foot lies above the island keeps to the top row.
  ClearSolidGrid();
  tstSprout& high = PlaceWith<tstSprout>(32, -32, BoxSprite(16, 32));
  EXPECT_EQ(CellsOf(high.Id()), (Cells{{2, 0}}));
}

TEST_F(SolidGridTest, CellsAreFreedWhenTheirOwnerGoesButNotWhenAModKeepsTheCleanUp) {
  tstBoulder& plain = Place<tstBoulder>(0, 0);
  tstBoulder& kept = Place<tstBoulder>(64, 0);
  const int plainId = plain.Id();
  const int keptId = kept.Id();
  kept.runCleanUpEvent = false;
  DestroyInstance(plain);
  DestroyInstance(kept);
  EXPECT_TRUE(CellsOf(plainId).empty());
  EXPECT_EQ(CellsOf(keptId), (Cells{{4, 0}}));
}

TEST_F(SolidGridTest, RemovingAnObjectLeavesTheCellsThatAnotherTookOver) {
  tstBoulder& under = Place<tstBoulder>(64, 64, 32);
  tstBoulder& over = Place<tstBoulder>(80, 64);
  DestroyInstance(under);
  EXPECT_EQ(CellsOf(over.Id()), (Cells{{5, 4}}));
  EXPECT_EQ(CellsOf(under.Id()).size(), 0u);
}

TEST_F(SolidGridTest, GridCollisionSeesOthersButNotItself) {
  tstBoulder& first = Place<tstBoulder>(64, 64);
  EXPECT_FALSE(GridCollision(first));
  Place<tstBoulder>(72, 64);
  EXPECT_TRUE(GridCollision(first));
  // In the last column the test sees a neighbour that took over one of its cells.
  tstBoulder& edge = Place<tstBoulder>(82 * 16, 160, 32);
  EXPECT_FALSE(GridCollision(edge));
  WorldSolidGrid().Set(83, 10, 12345);
  EXPECT_TRUE(GridCollision(edge));
}

TEST_F(SolidGridTest, ALoadingZoneLeavesTheMarkingToItsLoader) {
  TheWorldFlags().loading = true;
  tstBoulder& loaded = Place<tstBoulder>(0, 0);
  EXPECT_TRUE(CellsOf(loaded.Id()).empty());
}

}  // namespace
