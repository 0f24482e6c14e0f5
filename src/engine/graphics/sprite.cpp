/*
 * Holds one registry of sprites, tile sets and atlas pages, which the functions below look up and
 * change. LoadSpriteBank replaces it with the contents of a text bank, read by ReadBank into a
 * separate registry first; the Add functions append entries at run time. An id is a position in a
 * list, and single entries are never taken out, so ids keep their meaning until the next load.
 * Lookups with an unknown id or page number answer with an empty or default value instead of
 * failing.
 */
#include "engine/graphics/sprite.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/graphics/render_queue.h"

namespace {

// Two groups of lists run in step: sprites with deleted, and pages with whites and freeRows.
// Whoever adds to one list of a group must add to the others, as the lookups check the length of
// only one before they index another.
struct Registry {
  std::vector<SpriteInfo> sprites;
  // Deleted sprites keep their number, which is never given out again, and read as absent.
  std::vector<bool> deleted;
  std::unordered_map<std::string, int> spriteNames;
  std::vector<TilesetInfo> tilesets;
  std::unordered_map<std::string, int> tilesetNames;
  std::vector<std::string> pages;
  // Where each page keeps a white texel, if it has one, and the first of its rows that nothing is drawn
  // from (the page's height when none are free).
  std::vector<std::optional<std::pair<int, int>>> whites;
  std::vector<int> freeRows;
};

Registry& TheRegistry() {
  // Built at the first call, so it is ready even for code that runs before main.
  static Registry registry;
  return registry;
}

// One line of the bank cut into words, read in order; any fault makes the whole bank unusable.
class BankLine {
 public:
  explicit BankLine(const std::string& text) {
    std::istringstream in(text);
    // Any run of blanks separates words, and a blank line gives none at all.
    for (std::string word; in >> word;) words_.push_back(std::move(word));
  }

  bool Is(std::string_view keyword) const { return !words_.empty() && words_[0] == keyword; }
  std::size_t Size() const { return words_.size(); }
  // Does not check the index, so callers test Size first.
  const std::string& Word(std::size_t index) const { return words_[index]; }

  // The whole word must be a number within the range, so "12x" fails. The value may have been
  // overwritten even when the answer is false, so it must not be used then.
  bool Int(std::size_t index, int& value, int low = 0, int high = 1 << 20) const {
    if (index >= words_.size()) return false;
    const std::string& word = words_[index];
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size() && value >= low && value <= high;
  }
  bool Real(std::size_t index, double& value) const {
    if (index >= words_.size()) return false;
    const std::string& word = words_[index];
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The comparisons also turn away a value that is not a number, as they are false for it.
    return error == std::errc() && end == word.data() + word.size() && value >= 0 && value < 1e6;
  }

 private:
  std::vector<std::string> words_;
};

std::optional<MaskShape> ShapeNamed(const std::string& name) {
  // Names must match exactly; an unknown one makes ReadBank refuse the sprite line.
  if (name == "precise") return MaskShape::Precise;
  if (name == "rectangle") return MaskShape::Rectangle;
  if (name == "ellipse") return MaskShape::Ellipse;
  if (name == "diamond") return MaskShape::Diamond;
  return std::nullopt;
}

// Returns the reason when the bank cannot be used.
std::optional<std::string> ReadBank(std::istream& in, Registry& registry) {
  // All lines are read ahead because a sprite takes several: its own line, one for each frame and,
  // for a precise shape, one with the mask. The registry passed in must be empty, since positions
  // in it are matched to what this function has read.
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
  if (lines.empty() || lines[0] != "tillwick sprites 1") return "it is no sprite bank of this version";
  std::size_t at = 1;
  // Captures the position by reference, so each message names the line being read at that moment,
  // counted from one.
  const auto fail = [&](const std::string& why) { return Format("line {}: {}", at + 1, why); };
  // The tiles' names are kept until the end, so a tile set may stand before its sprite in the
  // bank.
  std::vector<std::pair<std::string, std::string>> tilesetSprites;
  for (; at < lines.size(); ++at) {
    const BankLine line(lines[at]);
    // Blank lines are skipped between records only; among a sprite's frames or before its mask
    // they are a fault.
    if (line.Size() == 0) continue;
    if (line.Is("page")) {
      // The file, then where the page's white texel lies and the first of its free rows.
      if (line.Size() != 2 && line.Size() != 5) return fail("a page line names one file");
      const std::string& name = line.Word(1);
      // Page names come from a file, so they may name nothing outside the bank's folder.
      if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
          name.starts_with("..")) {
        return fail("a page must lie beside the bank");
      }
      std::pair<int, int> white;
      // Without the extra values a page gets the largest number that Int accepts by default, so no
      // smaller row counts as free.
      int freeRow = 1 << 20;
      if (line.Size() == 5 &&
          (!line.Int(2, white.first) || !line.Int(3, white.second) || !line.Int(4, freeRow))) {
        return fail("a page's white texel or free rows lie out of range");
      }
      registry.pages.push_back(name);
      registry.whites.push_back(line.Size() == 5 ? std::optional(white) : std::nullopt);
      registry.freeRows.push_back(freeRow);
    } else if (line.Is("sprite")) {
      SpriteInfo info;
      int frames = 0;
      std::optional<MaskShape> shape;
      if (line.Size() != 17) return fail("a sprite line has 16 values");
      info.name = line.Word(1);
      // Only the origin and the collision box may be negative. The shape is assigned inside the
      // condition, and an unknown name returns here, so it can be read without a test below.
      if (!line.Int(2, info.width, 1) || !line.Int(3, info.height, 1) ||
          !line.Int(4, info.originX, -(1 << 20)) || !line.Int(5, info.originY, -(1 << 20)) ||
          !line.Real(6, info.framesPerSecond) || !(shape = ShapeNamed(line.Word(7))) ||
          !line.Int(8, info.box.left, -(1 << 20)) || !line.Int(9, info.box.top, -(1 << 20)) ||
          !line.Int(10, info.box.right, -(1 << 20)) || !line.Int(11, info.box.bottom, -(1 << 20)) ||
          !line.Int(12, info.sliceLeft) || !line.Int(13, info.sliceTop) || !line.Int(14, info.sliceRight) ||
          !line.Int(15, info.sliceBottom) || !line.Int(16, frames, 0, 1 << 16)) {
        return fail("a sprite line has a value out of range");
      }
      info.shape = *shape;
      for (int f = 0; f < frames; ++f) {
        // Stepping before reading leaves the position on the last line used, and the outer loop
        // then moves on to the next record. A sprite with no frames is accepted.
        if (++at >= lines.size()) return fail("the frames of " + info.name + " are cut short");
        const BankLine frameLine(lines[at]);
        SpriteFrame frame;
        if (!frameLine.Is("frame") || frameLine.Size() != 8 || !frameLine.Int(1, frame.page) ||
            !frameLine.Int(2, frame.x) || !frameLine.Int(3, frame.y) || !frameLine.Int(4, frame.width) ||
            !frameLine.Int(5, frame.height) || !frameLine.Int(6, frame.offsetX) ||
            !frameLine.Int(7, frame.offsetY)) {
          return fail("expected a frame of " + info.name);
        }
        // Only pages listed above this sprite count, so page lines must come before the frames
        // that use them.
        if (frame.page >= static_cast<int>(registry.pages.size())) return fail("a frame lies on no page");
        // An offset of 10 and a width of 30 fit a sprite 40 wide, but not one 39 wide. The sums
        // cannot overflow, as each part is at most 1 << 20.
        if (frame.offsetX + frame.width > info.width || frame.offsetY + frame.height > info.height) {
          return fail("a frame of " + info.name + " is larger than the sprite");
        }
        info.frames.push_back(frame);
      }
      if (info.shape == MaskShape::Precise) {
        if (++at >= lines.size()) return fail("the mask of " + info.name + " is missing");
        const BankLine maskLine(lines[at]);
        if (!maskLine.Is("mask")) return fail("expected the mask of " + info.name);
        // The cast comes before the multiplication because two sides of up to 1 << 20 can give a
        // product far beyond an int.
        const std::size_t area = static_cast<std::size_t>(info.width) * info.height;
        info.mask.reserve(area);
        // The numbers are lengths of runs that alternate between 0 and 1, beginning with 0. For a
        // sprite of 4 by 2, "mask 3 2 3" gives 0 0 0 1 1 0 0 0; a mask that begins with 1 has a
        // first run of zero.
        for (std::size_t i = 1; i < maskLine.Size(); ++i) {
          int run = 0;
          // Tested before the run is added, so the mask never outgrows the sprite.
          if (!maskLine.Int(i, run, 0, 1 << 26) || info.mask.size() + run > area) {
            return fail("the mask of " + info.name + " does not fit the sprite");
          }
          info.mask.insert(info.mask.end(), static_cast<std::size_t>(run), (i % 2 == 0) ? 1 : 0);
        }
        if (info.mask.size() != area) return fail("the mask of " + info.name + " does not fit the sprite");
      }
      // The sprite's number is the size of the list before it is added, so the name must be
      // entered before the push below.
      if (!registry.spriteNames.emplace(info.name, static_cast<int>(registry.sprites.size())).second) {
        return fail(info.name + " comes twice");
      }
      registry.sprites.push_back(std::move(info));
      registry.deleted.push_back(false);
    } else if (line.Is("tileset")) {
      TilesetInfo info;
      int kind = 0;
      // Only these three kinds pass, so the cast below never makes another value.
      if (line.Size() != 6 || !line.Int(2, kind) || !line.Int(3, info.tileWidth, 1) ||
          !line.Int(4, info.tileHeight, 1) || (kind != 0 && kind != 16 && kind != 47)) {
        return fail("a tileset line is malformed");
      }
      info.name = line.Word(1);
      info.autotile = static_cast<AutotileKind>(kind);
      // Added once for each tile set, in the same order, so the same index serves both lists in
      // the loop at the end.
      tilesetSprites.emplace_back(info.name, line.Word(5));
      if (!registry.tilesetNames.emplace(info.name, static_cast<int>(registry.tilesets.size())).second) {
        return fail(info.name + " comes twice");
      }
      registry.tilesets.push_back(std::move(info));
    } else {
      return fail("\"" + line.Word(0) + "\" is not part of a bank");
    }
  }
  // These faults carry no line number, as the reading is already past the last line.
  for (std::size_t i = 0; i < tilesetSprites.size(); ++i) {
    const auto found = registry.spriteNames.find(tilesetSprites[i].second);
    if (found == registry.spriteNames.end()) return "tile set " + tilesetSprites[i].first + " has no tiles";
    registry.tilesets[i].tiles = SpriteId{found->second};
  }
  return std::nullopt;
}

}  // namespace

// The reference points into the list, so it must not be kept across AddSprite or LoadSpriteBank,
// which may move or replace the entries. Absent sprites share one empty entry.
const SpriteInfo& GetSprite(SpriteId sprite) {
  static const SpriteInfo none;
  const Registry& registry = TheRegistry();
  return SpriteExists(sprite) ? registry.sprites[sprite.index] : none;
}

bool SpriteExists(SpriteId sprite) {
  const Registry& registry = TheRegistry();
  // The range is tested first, as the deleted flag can only be read for a valid index.
  return sprite.index >= 0 && sprite.index < static_cast<int>(registry.sprites.size()) &&
         !registry.deleted[sprite.index];
}

SpriteId FindSprite(std::string_view name) {
  const Registry& registry = TheRegistry();
  const auto found = registry.spriteNames.find(std::string(name));
  if (found == registry.spriteNames.end()) return {};
  const SpriteId sprite{found->second};
  return SpriteExists(sprite) ? sprite : SpriteId{};
}

// Deleted sprites are counted too, so this bounds the sprite numbers rather than telling how many
// are alive.
int SpriteCount() { return static_cast<int>(TheRegistry().sprites.size()); }

SpriteId AddSprite(SpriteInfo info) {
  Registry& registry = TheRegistry();
  const int index = static_cast<int>(registry.sprites.size());
  // A name already taken stays with its first holder; the new sprite is then reached only through
  // the id returned.
  registry.spriteNames.emplace(info.name, index);
  registry.sprites.push_back(std::move(info));
  registry.deleted.push_back(false);
  return SpriteId{index};
}

void SetSpriteOrigin(SpriteId sprite, int originX, int originY) {
  if (!SpriteExists(sprite)) return;
  SpriteInfo& info = TheRegistry().sprites[sprite.index];
  info.originX = originX;
  info.originY = originY;
}

void SetSpriteSpeed(SpriteId sprite, double framesPerSecond) {
  if (SpriteExists(sprite)) TheRegistry().sprites[sprite.index].framesPerSecond = framesPerSecond;
}

void SetSpriteCollision(SpriteId sprite, MaskShape shape, Box box) {
  if (!SpriteExists(sprite)) return;
  SpriteInfo& info = TheRegistry().sprites[sprite.index];
  // A precise mask needs the pixels, which only baked sprites carry; others fall back to the box.
  if (shape == MaskShape::Precise && info.mask.empty()) shape = MaskShape::Rectangle;
  info.shape = shape;
  // The box's edges are pixels that belong to it, so they end at size minus one: on a sprite 16
  // wide, a right edge of 20 becomes 15. The inner max keeps the upper limit from dropping below
  // zero for a sprite without size, which std::clamp does not allow.
  info.box = {std::clamp(box.left, 0, std::max(0, info.width - 1)),
              std::clamp(box.top, 0, std::max(0, info.height - 1)),
              std::clamp(box.right, 0, std::max(0, info.width - 1)),
              std::clamp(box.bottom, 0, std::max(0, info.height - 1))};
}

void DeleteSprite(SpriteId sprite) {
  if (!SpriteExists(sprite)) return;
  Registry& registry = TheRegistry();
  // The name has to go before the entry is emptied, since it is read from that entry.
  registry.spriteNames.erase(registry.sprites[sprite.index].name);
  // Emptied in place rather than erased, which would shift the number of every later sprite.
  registry.sprites[sprite.index] = SpriteInfo{};
  registry.deleted[sprite.index] = true;
  gfx::ForgetTileBlocks();
}

const TilesetInfo& GetTileset(TilesetId tileset) {
  static const TilesetInfo none;
  const Registry& registry = TheRegistry();
  // Tile sets are never deleted singly, so the range is the whole test.
  if (tileset.index < 0 || tileset.index >= static_cast<int>(registry.tilesets.size())) return none;
  return registry.tilesets[tileset.index];
}

TilesetId FindTileset(std::string_view name) {
  const Registry& registry = TheRegistry();
  const auto found = registry.tilesetNames.find(std::string(name));
  return found == registry.tilesetNames.end() ? TilesetId{} : TilesetId{found->second};
}

int TilesetCount() { return static_cast<int>(TheRegistry().tilesets.size()); }

TilesetId AddTileset(TilesetInfo info) {
  Registry& registry = TheRegistry();
  const int index = static_cast<int>(registry.tilesets.size());
  registry.tilesetNames.emplace(info.name, index);
  registry.tilesets.push_back(std::move(info));
  return TilesetId{index};
}

bool LoadSpriteBank(std::string_view folder) {
  Registry& registry = TheRegistry();
  // Cleared before the file is opened, so after a failed load the registry is empty and does not
  // still hold the previous bank.
  registry = Registry{};
  gfx::ForgetTileBlocks();
  const std::string path = std::string(folder) + "/sprites.bank";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LogError("The sprite bank {} cannot be read", path);
    return false;
  }
  // A separate registry keeps a damaged bank from leaving half its contents behind.
  Registry loaded;
  if (const auto fault = ReadBank(in, loaded)) {
    LogError("The sprite bank {} is damaged: {}", path, *fault);
    return false;
  }
  // The folder is put in front only after reading, because ReadBank refuses names that contain a
  // slash.
  for (std::string& page : loaded.pages) page = std::string(folder) + "/" + page;
  registry = std::move(loaded);
  return true;
}

int AtlasPageCount() { return static_cast<int>(TheRegistry().pages.size()); }

std::string AtlasPagePath(int page) {
  const Registry& registry = TheRegistry();
  return page >= 0 && page < AtlasPageCount() ? registry.pages[page] : std::string();
}

std::optional<std::pair<int, int>> AtlasPageWhite(int page) {
  const Registry& registry = TheRegistry();
  // The answer is the same for a page without a white texel and for a page that does not exist.
  return page >= 0 && page < AtlasPageCount() ? registry.whites[page] : std::nullopt;
}

int AtlasPageFreeRows(int page) {
  const Registry& registry = TheRegistry();
  return page >= 0 && page < AtlasPageCount() ? registry.freeRows[page] : 1 << 20;
}

int AddAtlasPage(std::string path, std::optional<std::pair<int, int>> white, int freeRows) {
  // The path is stored as given, with no folder added. All three lists grow together, and the new
  // page's number is the last index.
  TheRegistry().pages.push_back(std::move(path));
  TheRegistry().whites.push_back(white);
  TheRegistry().freeRows.push_back(freeRows);
  return AtlasPageCount() - 1;
}
