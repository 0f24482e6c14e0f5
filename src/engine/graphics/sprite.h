#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/asset_ids.h"
#include "engine/base/math.h"
#include "engine/graphics/autotile.h"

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
  // The borders that a nine-slice draw keeps at their size; 0 means none on that side.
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
  // For an autotile set, autotile::TileFor picks the tile of a cell from its neighbours.
  AutotileKind autotile = AutotileKind::None;
};

// A sprite that does not exist reads as one of no size and no frames.
const SpriteInfo& GetSprite(SpriteId sprite);
bool SpriteExists(SpriteId sprite);
SpriteId FindSprite(std::string_view name);
int SpriteCount();
SpriteId AddSprite(SpriteInfo info);
// The id then reads as a sprite that does not exist; it is never given out again.
// Changes that mods make to a sprite at run time; nothing for a sprite that does not exist.
void SetSpriteOrigin(SpriteId sprite, int originX, int originY);
void SetSpriteSpeed(SpriteId sprite, double framesPerSecond);
void SetSpriteCollision(SpriteId sprite, MaskShape shape, Box box);
void DeleteSprite(SpriteId sprite);

const TilesetInfo& GetTileset(TilesetId tileset);
TilesetId FindTileset(std::string_view name);
int TilesetCount();
TilesetId AddTileset(TilesetInfo info);

// Reads the sprite bank that the asset baker wrote into `folder` (sprites.bank beside its atlas
// pages). The bank's sprites and tile sets replace whatever the registry held, numbered as the
// generated ids expect. On a missing or damaged bank it logs why, leaves the registry empty and
// returns false.
bool LoadSpriteBank(std::string_view folder);
// The atlas pages of the loaded bank, for the renderer to upload; frame page numbers index these.
int AtlasPageCount();
std::string AtlasPagePath(int page);
// The texel of a page that is white, opaque and ringed by white, which shapes are drawn with; none on
// pages that sprites made at run time bring.
std::optional<std::pair<int, int>> AtlasPageWhite(int page);
// The first row of a page below everything drawn from it; the rows from there down are free.
int AtlasPageFreeRows(int page);
// Adds a page by hand, as tests and sprites made at run time do.
int AddAtlasPage(std::string path, std::optional<std::pair<int, int>> white = std::nullopt,
                 int freeRows = 1 << 20);
