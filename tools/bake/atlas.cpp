/*
 * Packs the frames of the baked topics onto shared PNG pages and writes a text bank that says
 * where each frame landed, plus the C++ that ties names to numbers. NumberSprites has to run
 * first, because WriteAtlas uses its numbers as vector indices and TopicNumbers prints them.
 * Inside WriteAtlas one flat list of trimmed frames, in sprite number order, drives packing,
 * drawing and the bank, so an index into it must mean the same frame in all three. TopicHeader
 * needs no numbers and can run before they are known.
 */
#include "atlas.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <sstream>

#include "output_file.h"
#include "pack.h"
#include "source_error.h"

namespace {

constexpr int kPadding = 1;
// Every page keeps a white texel in its top-left corner, with its padding, for shapes.
constexpr int kWhiteCorner = 1 + 2 * kPadding;

// The screens' pictures and the extras are drawn over the world, never among its things.
bool WorldTopic(const std::string& name) { return name != "ui" && name != "extras" && name != "glyphs"; }

const char* ShapeName(MaskShape shape) {
  switch (shape) {
    case MaskShape::Precise: return "precise";
    case MaskShape::Rectangle: return "rectangle";
    case MaskShape::Ellipse: return "ellipse";
    case MaskShape::Diamond: return "diamond";
  }
  return "rectangle";
}

// std::to_chars gives the shortest digits that read back as the same double, with a decimal point
// whatever the locale. It adds no terminating zero, so the string ends at result.ptr.
std::string Real(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Copies the outermost pixels one step outward, so that a sampler that strays over the edge of a
// frame finds the frame's own colours.
void Extrude(Image& page, int x, int y, int w, int h) {
  // Going from -1 to w takes in the corners, with sx clamped back into the frame: for w = 4 the
  // columns -1 to 4 copy from 0, 0, 1, 2, 3, 3. The caller must leave a free pixel on every side
  // of the frame, and w and h must be at least 1.
  for (int i = -1; i <= w; ++i) {
    const int sx = std::clamp(i, 0, w - 1);
    page.At(x + i, y - 1) = page.At(x + sx, y);
    page.At(x + i, y + h) = page.At(x + sx, y + h - 1);
  }
  for (int j = 0; j < h; ++j) {
    page.At(x - 1, y + j) = page.At(x, y + j);
    page.At(x + w, y + j) = page.At(x + w - 1, y + j);
  }
}

}  // namespace

AtlasNumbers NumberSprites(const std::vector<BakedTopic>& topics) {
  // Sprites and tile sets claim names from one map, since both end up as C++ constants; a tile set
  // cannot share a name with a sprite either.
  std::map<std::string, std::pair<std::string, int>> seen;
  AtlasNumbers numbers;
  const auto claim = [&](const std::string& name, const std::string& file, int line) {
    // emplace leaves an existing entry alone, so on a clash `found` still holds the first place
    // while file and line are the second.
    const auto [found, fresh] = seen.emplace(name, std::make_pair(file, line));
    if (!fresh) {
      throw SourceError(file, line,
                        "\"" + name + "\" is defined already at " + found->second.first + ":" +
                            std::to_string(found->second.second));
    }
  };
  for (const BakedTopic& topic : topics) {
    for (const BakedSprite& sprite : topic.sprites) {
      claim(sprite.source.name, sprite.source.file, sprite.source.line);
      numbers.sprites[sprite.source.name] = 0;
    }
    for (const BakedTileset& tileset : topic.tilesets) {
      const auto tiles = std::find_if(topic.sprites.begin(), topic.sprites.end(),
                                      [&](const BakedSprite& s) { return s.source.name == tileset.tiles; });
      claim(tileset.name, tiles == topic.sprites.end() ? topic.name : tiles->source.file,
            tiles == topic.sprites.end() ? 0 : tiles->source.line);
      numbers.tilesets[tileset.name] = 0;
    }
  }
  // Numbers can be given out only once all names are in, because the map's order decides them:
  // grass, tree and wall get 0, 1 and 2 in whatever order the topics bring them.
  int next = 0;
  for (auto& [name, number] : numbers.sprites) number = next++;
  next = 0;
  for (auto& [name, number] : numbers.tilesets) number = next++;
  return numbers;
}

int WriteAtlas(const std::vector<BakedTopic>& topics, const AtlasNumbers& numbers, const std::string& folder,
               int pageSize) {
  // Turns the numbering round, from number to sprite. The pointers reach into `topics`, and no
  // slot stays null as long as `numbers` was made from these same topics.
  std::vector<const BakedSprite*> sprites(numbers.sprites.size());
  std::vector<bool> inWorld(numbers.sprites.size());
  std::vector<const BakedTileset*> tilesets(numbers.tilesets.size());
  for (const BakedTopic& topic : topics) {
    for (const BakedSprite& sprite : topic.sprites) {
      const int number = numbers.sprites.at(sprite.source.name);
      sprites[number] = &sprite;
      inWorld[number] = WorldTopic(topic.name);
    }
    for (const BakedTileset& tileset : topic.tilesets) tilesets[numbers.tilesets.at(tileset.name)] = &tileset;
  }

  // A frame cut down to its visible pixels. A 16 x 16 frame drawn only from (3, 5) to (10, 12)
  // keeps 8 x 8 pixels, and the bank records the offset 3 5 to put them back in place.
  struct Trimmed {
    Box bounds;
    Image pixels;
    bool world = false;
  };
  std::vector<Trimmed> frames;
  for (std::size_t number = 0; number < sprites.size(); ++number) {
    for (const Image& frame : sprites[number]->source.frames) {
      const Box bounds = OpaqueBounds(frame);
      frames.push_back({bounds, Crop(frame, bounds), inWorld[number]});
    }
  }
  // The world's pictures go on pages of their own, before the screens', so that drawing the world
  // seldom changes page.
  std::vector<PackPlace> places(frames.size());
  std::vector<int> freeTop;
  int pageCount = 0;
  // Each pass packs one group with pages counted from 0. `members` maps a position in the packed
  // list back to the index in `frames`.
  for (const bool world : {true, false}) {
    std::vector<PackSize> sizes;
    std::vector<std::size_t> members;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      if (frames[i].world != world) continue;
      sizes.push_back({frames[i].pixels.width, frames[i].pixels.height});
      members.push_back(i);
    }
    // An empty group adds no pages, except that the second pass still calls Pack when there are no
    // frames at all.
    if (members.empty() && (world || pageCount > 0)) continue;
    const PackResult packed = Pack(sizes, pageSize, kPadding, kWhiteCorner);
    for (std::size_t i = 0; i < members.size(); ++i) {
      places[members[i]] = packed.places[i];
      // Shifts the group's own page number past the pages of the earlier pass; pageCount may grow
      // only after this loop.
      places[members[i]].page += pageCount;
    }
    pageCount += packed.pageCount;
    // Keeps freeTop parallel to the pages, one entry for each.
    freeTop.insert(freeTop.end(), packed.freeTop.begin(), packed.freeTop.end());
  }
  std::vector<Image> pages(pageCount, Image(pageSize, pageSize));
  for (Image& page : pages) {
    // The texel sits at (1, 1) and Extrude spreads it over (0, 0) to (2, 2), the 3 x 3 corner that
    // Pack was told to reserve.
    page.At(kPadding, kPadding) = {255, 255, 255, 255};
    Extrude(page, kPadding, kPadding, 1, 1);
  }
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Image& pixels = frames[i].pixels;
    // A blank frame has no pixels to copy, and Extrude cannot clamp into a width of 0.
    if (pixels.width == 0) continue;
    const PackPlace& place = places[i];
    Blit(pages[place.page], pixels, place.x, place.y);
    Extrude(pages[place.page], place.x, place.y, pixels.width, pixels.height);
  }

  std::filesystem::create_directories(folder);
  std::ostringstream bank;
  bank << "tillwick sprites 1\n";
  // Page lines go out in page order, as frame lines refer to a page by number. The free row is at
  // least 3, so the white corner is not counted as free even on a page without pictures.
  for (int page = 0; page < pageCount; ++page) {
    const std::string name = "atlas-" + std::to_string(page) + ".png";
    SavePng(pages[page], (std::filesystem::path(folder) / name).string());
    // The page, where its white texel lies and the first row that nothing is drawn from.
    bank << "page " << name << ' ' << kPadding << ' ' << kPadding << ' '
         << std::max(freeTop[page], kWhiteCorner) << "\n";
  }
  // Runs on across sprites and is not reset, matching the order in which `frames` was filled.
  std::size_t frameIndex = 0;
  for (const BakedSprite* baked : sprites) {
    const SpriteSource& s = baked->source;
    bank << "sprite " << s.name << ' ' << s.width << ' ' << s.height << ' ' << s.originX << ' ' << s.originY
         << ' ' << Real(s.framesPerSecond) << ' ' << ShapeName(s.shape) << ' ' << baked->box.left << ' '
         << baked->box.top << ' ' << baked->box.right << ' ' << baked->box.bottom << ' ' << s.slice[0] << ' '
         << s.slice[1] << ' ' << s.slice[2] << ' ' << s.slice[3] << ' ' << s.FrameCount() << "\n";
    for (int f = 0; f < s.FrameCount(); ++f, ++frameIndex) {
      const Trimmed& frame = frames[frameIndex];
      const PackPlace& place = places[frameIndex];
      bank << "frame " << place.page << ' ' << place.x << ' ' << place.y << ' ' << frame.pixels.width << ' '
           << frame.pixels.height << ' ' << (frame.pixels.width ? frame.bounds.left : 0) << ' '
           << (frame.pixels.width ? frame.bounds.top : 0) << "\n";
    }
    if (s.shape == MaskShape::Precise) {
      // Runs of alternately empty and solid pixels, starting with empty.
      bank << "mask";
      // The mask 1 1 0 0 0 1 becomes "0 2 3 1": a solid first pixel ends an empty run of length 0
      // at once. The runs add up to the size of the mask.
      std::uint8_t current = 0;
      int run = 0;
      for (std::uint8_t solid : baked->mask) {
        if ((solid != 0) != (current != 0)) {
          bank << ' ' << run;
          current = !current;
          run = 0;
        }
        ++run;
      }
      // The last run has no change after it to write it out.
      bank << ' ' << run << "\n";
    }
  }
  for (const BakedTileset* tileset : tilesets) {
    bank << "tileset " << tileset->name << ' ' << static_cast<int>(tileset->kind) << ' ' << tileset->tileWidth
         << ' ' << tileset->tileHeight << ' ' << tileset->tiles << "\n";
  }
  WriteIfChanged((std::filesystem::path(folder) / kBankFile).string(), bank.str());
  return pageCount;
}

// Without extern, a const at namespace scope stays local to its own .cpp, and other code could not
// link to it. The header holds no numbers, so renumbering leaves its text unchanged.
std::string TopicHeader(const std::string& topicPath, const BakedTopic& topic) {
  std::string text = "#pragma once\n\n// Made by tools/bake from " + topicPath +
                     "; edit the sources there.\n\n#include \"engine/base/asset_ids.h\"\n\n";
  for (const BakedSprite& sprite : topic.sprites)
    text += "extern const SpriteId " + sprite.source.name + ";\n";
  for (const BakedTileset& tileset : topic.tilesets) text += "extern const TilesetId " + tileset.name + ";\n";
  return text;
}

// The generated source includes the topic's header, whose extern declarations give these constants
// external linkage.
std::string TopicNumbers(const std::string& topicPath, const BakedTopic& topic, const AtlasNumbers& numbers) {
  std::string text = "// Made by tools/bake from " + topicPath + ".\n\n#include \"" + topicPath + ".h\"\n\n";
  for (const BakedSprite& sprite : topic.sprites) {
    text += "const SpriteId " + sprite.source.name + "{" +
            std::to_string(numbers.sprites.at(sprite.source.name)) + "};\n";
  }
  for (const BakedTileset& tileset : topic.tilesets) {
    text +=
        "const TilesetId " + tileset.name + "{" + std::to_string(numbers.tilesets.at(tileset.name)) + "};\n";
  }
  return text;
}
