/*
 * Checks ComposeTileset, which builds the tiles of an autotile set quarter by quarter from a few
 * pieces, and TileFor, which turns a mask of neighbours into a tile number. Pieces gives each
 * piece a red value derived from its index and PieceAt turns a pixel back into that index, so a
 * test can see which piece filled a quarter.
 */
#include "compose.h"

#include <gtest/gtest.h>

#include <set>

#include "source_error.h"

namespace {

// Each piece a flat colour of its own, so that every quarter of a tile tells which piece it came from.
TopicSource Pieces(int count = kPieceCount, int size = 4) {
  TopicSource topic;
  SpriteSource pieces;
  pieces.name = "sprPieces";
  pieces.width = pieces.height = size;
  for (int i = 0; i < count; ++i) {
    Image frame(size, size);
    // Piece 0 gets red 10 and piece 4 red 50, which PieceAt reads back as 50 / 10 - 1 = 4. Red 0
    // reads as -1 and so matches no piece. Beyond 25 pieces the value would no longer fit in a
    // byte.
    for (Pixel& p : frame.pixels) p = {static_cast<std::uint8_t>(10 * (i + 1)), 0, 0, 255};
    pieces.frames.push_back(frame);
  }
  topic.sprites.push_back(pieces);
  return topic;
}

int PieceAt(const Image& tile, int x, int y) { return tile.At(x, y).r / 10 - 1; }

TEST(Compose, EachQuarterFollowsItsNeighbours) {
  using namespace autotile;
  const TopicSource topic = Pieces();
  const TilesetSource tileset{"tsGrass", "t.sprite", 3, AutotileKind::Blob47, "sprPieces", {}};
  const SpriteSource tiles = ComposeTileset(tileset, topic);
  EXPECT_EQ(tiles.name, "tsGrassTiles");
  ASSERT_EQ(tiles.FrameCount(), 48);
  EXPECT_EQ(OpaqueBounds(tiles.frames[0]), Box{});

  struct Case {
    int neighbours;
    int topLeft, topRight, bottomLeft, bottomRight;  // 0 alone, 1 inside, 2 column, 3 row, 4 inner
  };
  // Each quarter looks at its two sides and the corner between them. With E, S and SE set, the top
  // left has no neighbour (0), the top right only a side one (3), the bottom left only one below
  // (2), and the bottom right all three (1). Take SE away and the bottom right turns into the
  // inner corner, 4.
  const Case cases[] = {
      {0, 0, 0, 0, 0},
      {0xff, 1, 1, 1, 1},
      {kN | kS, 2, 2, 2, 2},
      {kE | kW, 3, 3, 3, 3},
      {kN | kE | kS | kW, 4, 4, 4, 4},
      {kE | kS | kSE, 0, 3, 2, 1},
      {kE | kS, 0, 3, 2, 4},
      {kNE | kSW, 0, 0, 0, 0},  // lone corners count for nothing
      {0xff & ~kNW, 4, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.neighbours);
    const Image& tile = tiles.frames[TileFor(AutotileKind::Blob47, c.neighbours)];
    EXPECT_EQ(PieceAt(tile, 0, 0), c.topLeft);
    EXPECT_EQ(PieceAt(tile, 3, 0), c.topRight);
    EXPECT_EQ(PieceAt(tile, 0, 3), c.bottomLeft);
    EXPECT_EQ(PieceAt(tile, 3, 3), c.bottomRight);
  }
  // Tile 0 is left out as the empty one; the other 47 must all be different pictures.
  std::set<std::vector<std::uint8_t>> distinct;
  for (int i = 1; i < 48; ++i) {
    std::vector<std::uint8_t> reds;
    for (const Pixel& p : tiles.frames[i].pixels) reds.push_back(p.r);
    distinct.insert(reds);
  }
  EXPECT_EQ(distinct.size(), 47u);
}

TEST(Compose, SixteenTileSetsIgnoreCornersAndTakeExtras) {
  using namespace autotile;
  TopicSource topic = Pieces();
  // A copy, not a reference, since the push_back below may move the sprites in memory.
  SpriteSource extra = topic.sprites[0];
  extra.name = "sprFlowers";
  extra.frames.resize(2);
  topic.sprites.push_back(extra);
  const TilesetSource tileset{"tsPath", "t.sprite", 3, AutotileKind::Blob16, "sprPieces", {"sprFlowers"}};
  const SpriteSource tiles = ComposeTileset(tileset, topic);
  ASSERT_EQ(tiles.FrameCount(), 1 + 16 + 2);
  const Image& cross = tiles.frames[TileFor(AutotileKind::Blob16, kN | kE | kS | kW)];
  // All four sides without corners give the inside piece here, where Blob47 gives the inner
  // corner.
  EXPECT_EQ(PieceAt(cross, 0, 0), 1);
  EXPECT_EQ(TileFor(AutotileKind::Blob16, kN | kE | kS | kW), TileFor(AutotileKind::Blob16, 0xff));
  // Extras follow the empty tile and the 16 composed ones, so the first has number 17.
  EXPECT_EQ(tiles.frames[17], extra.frames[0]);
}

TEST(Compose, FaultsPointAtTheTilesetLine) {
  const TilesetSource missing{"tsA", "t.sprite", 7, AutotileKind::Blob47, "sprNone", {}};
  const TilesetSource shortOne{"tsA", "t.sprite", 7, AutotileKind::Blob47, "sprPieces", {}};
  const TilesetSource odd{"tsA", "t.sprite", 7, AutotileKind::Blob47, "sprPieces", {}};
  // The three faults are a piece sprite that does not exist, too few pieces, and a size of 5 that
  // cannot be halved into quarters.
  for (const auto& [tileset, topic] : {std::pair{missing, Pieces()}, std::pair{shortOne, Pieces(4)},
                                       std::pair{odd, Pieces(kPieceCount, 5)}}) {
    try {
      ComposeTileset(tileset, topic);
      ADD_FAILURE() << "no fault found";
    } catch (const SourceError& error) {
      EXPECT_EQ(error.Line(), 7) << error.what();
    }
  }
}

}  // namespace
