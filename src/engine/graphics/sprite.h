#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/asset_ids.h"
#include "engine/base/math.h"

// What is known about each sprite and tile set, with or without a window.

enum class MaskShape { Precise, Rectangle, Ellipse, Diamond };

// Where one frame lies on an atlas page. Transparent margins are cut off; the offset puts them back.
struct SpriteFrame {
  int page = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int offsetX = 0;
  int offsetY = 0;
};

struct SpriteInfo {
  std::string name;
  int width = 0;
  int height = 0;
  int originX = 0;
  int originY = 0;
  double framesPerSecond = 0;
  std::vector<SpriteFrame> frames;
  // The collision box, counted from the top-left pixel.
  Box box;
  MaskShape shape = MaskShape::Rectangle;
  // For a precise mask: width x height bytes, row by row, not 0 where any frame is solid.
  std::vector<std::uint8_t> mask;
  // Nine-slice borders in pixels of the untrimmed sprite; 0 means none on that side.
  int sliceLeft = 0;
  int sliceTop = 0;
  int sliceRight = 0;
  int sliceBottom = 0;

  int FrameCount() const { return static_cast<int>(frames.size()); }
};

// Tile i is frame i of `tiles`. Tile 0 is empty.
struct TilesetInfo {
  std::string name;
  int tileWidth = 16;
  int tileHeight = 16;
  SpriteId tiles;
};

// A sprite that does not exist reads as one of no size and no frames.
const SpriteInfo& GetSprite(SpriteId sprite);
bool SpriteExists(SpriteId sprite);
SpriteId FindSprite(std::string_view name);
int SpriteCount();
SpriteId AddSprite(SpriteInfo info);
// The id then reads as a sprite that does not exist; it is never given out again.
void DeleteSprite(SpriteId sprite);

const TilesetInfo& GetTileset(TilesetId tileset);
TilesetId FindTileset(std::string_view name);
TilesetId AddTileset(TilesetInfo info);

// The image files that hold the frames, numbered as SpriteFrame::page counts them.
int AtlasPageCount();
std::string AtlasPagePath(int page);
int AddAtlasPage(std::string path);
