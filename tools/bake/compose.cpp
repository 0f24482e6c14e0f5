/*
 * Builds the frames of a tile set by cutting each tile into four quarters and taking each quarter
 * from one of five drawn pieces. ComposeTileset lists the neighbour masks to cover, and PieceFor
 * picks the piece for a quarter from the three neighbours that touch it. The result is an ordinary
 * sprite whose frame order is fixed: a blank frame, one tile for each mask, then the extras.
 */
#include "compose.h"

#include "source_error.h"

namespace {

// The values are frame numbers in the pieces sprite, so their order must match the order in which
// the pieces are drawn.
enum Piece { kAlone, kInside, kColumn, kRow, kInner };

// The corner neighbour counts only when both sides are filled, as an edge hides it otherwise.
int PieceFor(bool side, bool upDown, bool corner) {
  if (!side && !upDown) return kAlone;
  if (side && !upDown) return kRow;
  if (!side && upDown) return kColumn;
  return corner ? kInside : kInner;
}

const SpriteSource& FindSprite(const TilesetSource& tileset, const TopicSource& topic,
                               const std::string& name) {
  for (const SpriteSource& sprite : topic.sprites) {
    if (sprite.name == name) return sprite;
  }
  throw SourceError(tileset.file, tileset.line, "no sprite \"" + name + "\" in this topic");
}

}  // namespace

std::string TileSpriteName(const std::string& tileset) { return tileset + "Tiles"; }

SpriteSource ComposeTileset(const TilesetSource& tileset, const TopicSource& topic) {
  const auto fail = [&](const std::string& message) {
    throw SourceError(tileset.file, tileset.line, message);
  };
  const SpriteSource& pieces = FindSprite(tileset, topic, tileset.pieces);
  if (pieces.FrameCount() != kPieceCount) {
    fail("\"" + pieces.name + "\" must have " + std::to_string(kPieceCount) + " frames, not " +
         std::to_string(pieces.FrameCount()));
  }
  const int w = pieces.width, h = pieces.height;
  // With a width of 15 the halves would be 7 pixels each and column 14 would stay empty.
  if (w % 2 || h % 2) fail("the pieces must have an even width and height");

  SpriteSource tiles;
  tiles.name = TileSpriteName(tileset.name);
  tiles.file = tileset.file;
  tiles.line = tileset.line;
  tiles.width = w;
  tiles.height = h;
  // Covers the whole tile, so BakeTopic does not shrink the box to the solid pixels.
  tiles.box = Box{0, 0, w - 1, h - 1};
  // Frame 0 is blank, so the tile for masks[i] is frame i + 1.
  tiles.frames.emplace_back(w, h);

  std::vector<int> masks;
  if (tileset.kind == AutotileKind::Blob16) {
    // The diagonals count as filled, so a 16-tile set never shows an inner corner.
    for (int sides = 0; sides < 16; ++sides) {
      masks.push_back((sides & 1 ? autotile::kN : 0) | (sides & 2 ? autotile::kE : 0) |
                      (sides & 4 ? autotile::kS : 0) | (sides & 8 ? autotile::kW : 0) | autotile::kNE |
                      autotile::kSE | autotile::kSW | autotile::kNW);
    }
  } else {
    masks.assign(autotile::kBlobMasks.begin(), autotile::kBlobMasks.end());
  }
  const int hw = w / 2, hh = h / 2;
  for (int mask : masks) {
    Image tile(w, h);
    const auto has = [&](int bit) { return (mask & bit) != 0; };
    struct Quarter {
      int x, y, side, upDown, corner;
    };
    const Quarter quarters[] = {{0, 0, autotile::kW, autotile::kN, autotile::kNW},
                                {hw, 0, autotile::kE, autotile::kN, autotile::kNE},
                                {0, hh, autotile::kW, autotile::kS, autotile::kSW},
                                {hw, hh, autotile::kE, autotile::kS, autotile::kSE}};
    for (const Quarter& q : quarters) {
      const Image& piece = pieces.frames[PieceFor(has(q.side), has(q.upDown), has(q.corner))];
      // Box edges are inclusive: in a 16 x 16 tile the top right quarter is 8, 0, 15, 7. It lands
      // where it was cut from.
      Blit(tile, Crop(piece, Box{q.x, q.y, q.x + hw - 1, q.y + hh - 1}), q.x, q.y);
    }
    tiles.frames.push_back(std::move(tile));
  }
  // Extras follow the tiles with all their frames, in the order listed; in a 16-tile set the first
  // one is frame 17.
  for (const std::string& name : tileset.extras) {
    const SpriteSource& extra = FindSprite(tileset, topic, name);
    if (extra.width != w || extra.height != h) fail("\"" + name + "\" is not the size of a tile");
    tiles.frames.insert(tiles.frames.end(), extra.frames.begin(), extra.frames.end());
  }
  return tiles;
}
