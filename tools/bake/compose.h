#pragma once

#include "sprite_source.h"

// Builds the tiles of an autotile set out of five drawn pieces, each a whole tile of the set's size:
//   0 alone    the terrain as a lone island, edged all round
//   1 inside   the middle of a wide field
//   2 column   a strip running up and down, edged left and right
//   3 row      a strip running across, edged top and bottom
//   4 inner    the middle of a field with an inner corner in each of its four corners
// Each quarter of a tile is the same quarter of the piece that its two side neighbours and the corner
// neighbour between them call for, so a few drawn pieces give every shape.

inline constexpr int kPieceCount = 5;

// Throws a SourceError at the tile set's line when a piece sprite is missing or malformed.
SpriteSource ComposeTileset(const TilesetSource& tileset, const TopicSource& topic);
// The sprite name of a tile set's tiles.
std::string TileSpriteName(const std::string& tileset);
