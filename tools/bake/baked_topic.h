#pragma once

#include <string>
#include <vector>

#include "sprite_source.h"

// One topic's sprites after baking: the tile sprites of its tile sets are among them, every box is
// decided, and a precise mask is ready. The per-topic step writes it; the step that packs the atlas
// reads all of them.

struct BakedSprite {
  SpriteSource source;
  Box box;
  std::vector<std::uint8_t> mask;  // width x height, for a precise mask only
};

struct BakedTileset {
  std::string name;
  AutotileKind kind = AutotileKind::None;
  int tileWidth = 0;
  int tileHeight = 0;
  std::string tiles;  // the sprite that holds the tiles
};

struct BakedTopic {
  std::string name;
  std::vector<BakedSprite> sprites;
  std::vector<BakedTileset> tilesets;
};

// Composes the tile sets and settles boxes and masks. Throws a SourceError for a broken tile set.
BakedTopic BakeTopic(const std::string& name, const TopicSource& source);

// The pixels where any frame is solid, row by row.
std::vector<std::uint8_t> SolidMask(const SpriteSource& sprite);

// A plain binary file between the two build steps; throws std::runtime_error when it cannot be used.
void SaveBakedTopic(const BakedTopic& topic, const std::string& path);
BakedTopic LoadBakedTopic(const std::string& path);
