/*
 * Lays, removes, saves and restores floors on a grid of 16-pixel cells and checks the piece number
 * each cell shows. A piece is 1 plus a sum for neighbours of the same kind: 1 for the left, 2 for
 * the right, and 4 and 8 shared between above and below; 0 means no floor. Create and Remove also
 * repiece the neighbours, but a cell is pieced once per frame for a given pixel, so tests call
 * EndFrame between changes that must see each other.
 */
#include "world/floors.h"

#include <gtest/gtest.h>

namespace {

constexpr double kCell = 16;
constexpr int kStone = static_cast<int>(FloorKind::Stone);
constexpr int kRoad = static_cast<int>(FloorKind::Road);
constexpr int kRail = static_cast<int>(FloorKind::Railroad);

// The centre of cell (column, row).
double At(int cell) { return cell * kCell + 8; }

int Piece(const Floors& floors, int kind, int column, int row) {
  return floors.Piece(kind, At(column), At(row));
}

TEST(FloorsTest, AFloorJoinsItsOwnKindOnFourSides) {
  Floors floors;
  floors.Create(At(10), At(10), kStone);
  EXPECT_EQ(Piece(floors, kStone, 10, 10), 1) << "alone";
  floors.EndFrame();
  floors.Create(At(12), At(10), kStone);
  floors.EndFrame();
  // The middle stone comes last and closes the gap, so this one call has to piece its own cell and
  // correct both neighbours.
  floors.Create(At(11), At(10), kStone);
  floors.EndFrame();
  EXPECT_EQ(Piece(floors, kStone, 11, 10), 1 + 1 + 2) << "left and right";
  EXPECT_EQ(Piece(floors, kStone, 10, 10), 1 + 2) << "the left one gains its right side";
  EXPECT_EQ(Piece(floors, kStone, 12, 10), 1 + 1) << "the right one gains its left side";
  // A road below changes nothing of the stone, nor the stone of it.
  floors.Create(At(11), At(11), kRoad);
  floors.EndFrame();
  EXPECT_EQ(Piece(floors, kStone, 11, 10), 4);
  EXPECT_EQ(Piece(floors, kRoad, 11, 11), 1);
  // Stone above and below: all four sides.
  floors.Create(At(11), At(9), kStone);
  floors.EndFrame();
  floors.Create(At(11), At(11), kStone);
  floors.EndFrame();
  // All four neighbours are stone: 1 + 1 + 2 + 4 + 8 = 16. The road laid earlier in the cell below
  // does not stop the stone there from joining.
  EXPECT_EQ(Piece(floors, kStone, 11, 10), 16);
}

TEST(FloorsTest, TakingAFloorUpRepiecesItsNeighboursButRailsKeepTheirs) {
  Floors floors;
  for (int column : {4, 5, 6}) {
    floors.Create(At(column), At(4), kStone);
    floors.EndFrame();
  }
  EXPECT_TRUE(floors.Remove(At(5), At(4), kStone));
  floors.EndFrame();
  EXPECT_EQ(Piece(floors, kStone, 4, 4), 1);
  EXPECT_EQ(Piece(floors, kStone, 6, 4), 1);
  EXPECT_FALSE(floors.Remove(At(5), At(4), kStone)) << "nothing left to take";
  // An entry packs the column above the row: column 4, row 4 is 4 * 256 + 4 = 1028. The entry of
  // the removed cell, 1284, is gone and the others keep their order.
  EXPECT_TRUE(floors.Cache(kStone) == (std::vector<int>{4 << 8 | 4, 6 << 8 | 4}));

  // Rails are laid straight and stay as they are when a neighbour goes.
  for (int column : {20, 21}) floors.Create(At(column), At(20), kRail);
  floors.EndFrame();
  EXPECT_TRUE(floors.Remove(At(21), At(20), kRail));
  EXPECT_EQ(Piece(floors, kRail, 20, 20), 1);
}

TEST(FloorsTest, TheRoomEdgeIsEmptyAndOutsideHoldsNothing) {
  Floors floors;
  floors.Create(At(0), At(0), kStone);
  floors.EndFrame();
  floors.Create(At(1), At(0), kStone);
  floors.EndFrame();
  // Only the right neighbour counts, 1 + 2; the places beyond the left and top edges add nothing.
  EXPECT_EQ(Piece(floors, kStone, 0, 0), 1 + 2);
  // Rounding -1 / 16 toward zero would give column 0, where stone lies, so a negative position
  // must be turned away and not truncated. On the other side, 84 * 16 = 1344 is the first pixel
  // below row 83.
  EXPECT_FALSE(floors.Check(-1, 8));
  EXPECT_FALSE(floors.Check(8, 84 * kCell));
  EXPECT_EQ(floors.Lowest(At(0), At(0)), kStone);
  EXPECT_EQ(floors.Lowest(At(5), At(5)), std::nullopt);
}

TEST(FloorsTest, WithinOneFrameACellIsPiecedOnceForThePixelGiven) {
  Floors floors;
  floors.Create(At(3), At(3), kStone);
  // The first was pieced alone this frame and is not asked again for the same pixel.
  floors.Create(At(4), At(3), kStone);
  floors.Create(At(2), At(3), kStone);
  EXPECT_EQ(Piece(floors, kStone, 3, 3), 1) << "still the piece it had when first laid";
  // This cell is pieced after the stone on its left was laid, so it already counts that side,
  // while the left one still shows 1.
  EXPECT_EQ(Piece(floors, kStone, 4, 3), 1 + 1);
  // Ending the frame forgets which cells were pieced, so the explicit call below is carried out.
  floors.EndFrame();
  floors.AutotileTilemap(At(3), At(3), kStone);
  EXPECT_EQ(Piece(floors, kStone, 3, 3), 1 + 1 + 2) << "a later frame corrects it";
}

TEST(FloorsTest, SavedFloorsComeBackWithTheirPiecesAndBadEntriesArePassedOver) {
  Floors floors;
  for (int column : {7, 8}) {
    floors.Create(At(column), At(9), kStone);
    floors.EndFrame();
  }
  const std::vector<double> saved = floors.Saved(kStone);
  // The piece sits above the packed cell: column 7, row 9 is 1801, and piece 3 adds 3 * 65536,
  // giving 198409. Piece 3 is a right neighbour, piece 2 a left one.
  EXPECT_EQ(saved, (std::vector<double>{(7 << 8 | 9) | 3 << 16, (8 << 8 | 9) | 2 << 16}));

  Floors loaded;
  std::vector<double> withBad = saved;
  withBad.push_back(-5);
  withBad.push_back(std::nan(""));
  withBad.push_back(90 << 8 | 3 | 1 << 16);  // off the room
  withBad.push_back(3 << 8 | 3);             // no piece
  loaded.Restore(kStone, withBad);
  // The bad entries are dropped one by one, without losing the good ones restored beside them.
  EXPECT_EQ(loaded.Saved(kStone), saved);
  EXPECT_EQ(Piece(loaded, kStone, 7, 9), 3);
  EXPECT_FALSE(loaded.Check(At(3), At(3)));
}

TEST(FloorsTest, EachKindGivesBackItsOwnItem) {
  EXPECT_EQ(GetTileItem(kRoad), Item::Road);
  EXPECT_EQ(GetTileItem(kRail), Item::Railroad);
  EXPECT_EQ(GetTileItem(kStone), Item::StoneFloor);
  EXPECT_EQ(GetTileItem(static_cast<int>(FloorKind::Void)), Item::VoidFloor);
  // Numbers that match no floor kind give an empty result, not some default item.
  EXPECT_EQ(GetTileItem(-1), std::nullopt);
  EXPECT_EQ(GetTileItem(13), std::nullopt);
  EXPECT_EQ(FloorLayerName(kStone), "Stone");
}

}  // namespace
