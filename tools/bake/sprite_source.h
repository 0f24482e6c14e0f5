#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/autotile.h"
#include "engine/graphics/sprite.h"
#include "image.h"
#include "palette.h"

// The sprite text of assets/art/<topic>/*.sprite, read and drawn into whole frames. docs/art.md
// describes the format; in short a sprite is a header line, a few settings, and rows of palette
// characters, with statements for further frames, copies, recolouring, overlays and shapes.

struct SpriteSource {
  std::string name;
  std::string file;
  int line = 0;
  int width = 0;
  int height = 0;
  int originX = 0;
  int originY = 0;
  double framesPerSecond = 0;
  std::optional<Box> box;  // when absent, the solid pixels of all frames decide it
  MaskShape shape = MaskShape::Rectangle;
  std::array<int, 4> slice{};  // left, top, right, bottom
  std::vector<Image> frames;
  // A part is drawn like a sprite but only pasted into others; it is not baked on its own.
  bool part = false;

  int FrameCount() const { return static_cast<int>(frames.size()); }
};

// A tile set composed from five drawn pieces (see compose.h), with extra whole tiles after the blob.
struct TilesetSource {
  std::string name;
  std::string file;
  int line = 0;
  AutotileKind kind = AutotileKind::Blob47;
  std::string pieces;
  std::vector<std::string> extras;
};

struct TopicSource {
  std::vector<SpriteSource> sprites;
  std::vector<TilesetSource> tilesets;
};

// Reads one file into `topic`; sprites may build on those that came before in the same topic. Images
// named by `image` are found beside the file. Throws a SourceError naming file and line.
void ParseSpriteText(const std::string& text, const std::string& file, const Palette& palette,
                     TopicSource& topic);
// Every *.sprite file of the folder in name order.
TopicSource LoadTopic(const std::string& folder, const Palette& palette);
