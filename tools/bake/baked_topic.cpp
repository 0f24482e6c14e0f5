/*
 * Turns a topic's sources into finished sprites and carries them between build steps in a binary
 * file. BakeTopic composes the tile sets, drops the parts and settles boxes and masks;
 * SaveBakedTopic and LoadBakedTopic then pass the result on. The file has no field tags, so the
 * two must handle the same fields in the same order and with the same widths. Precise masks are
 * not stored but worked out again by SolidMask on loading.
 */
#include "baked_topic.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

#include "compose.h"
#include "output_file.h"

namespace {

constexpr char kMagic[] = "tillwick baked topic 1\n";

// Appends raw bytes in the machine's own byte order, so a file suits only machines with the same
// layout. An integer takes eight bytes whatever its size, and a text is its length followed by its
// characters.
class Writer {
 public:
  void Int(std::int64_t value) { Bytes(&value, sizeof value); }
  void Real(double value) { Bytes(&value, sizeof value); }
  void Text(const std::string& text) {
    Int(static_cast<std::int64_t>(text.size()));
    Bytes(text.data(), text.size());
  }
  void Bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    out.insert(out.end(), bytes, bytes + size);
  }
  std::string out;
};

// Reads back what Writer wrote, checking the bytes that are left before every step, so a short
// file ends in Fail and not in a read past the end.
class Reader {
 public:
  Reader(std::string data, const std::string& path) : data_(std::move(data)), path_(path) {}
  std::int64_t Int() {
    std::int64_t value = 0;
    Bytes(&value, sizeof value);
    return value;
  }
  int Small() {
    const std::int64_t value = Int();
    // Bounds counts and sizes to 16777216 either way, so that a damaged value is caught here and
    // the cast to int loses nothing.
    if (value < -(1 << 24) || value > (1 << 24)) Fail();
    return static_cast<int>(value);
  }
  double Real() {
    double value = 0;
    Bytes(&value, sizeof value);
    return value;
  }
  std::string Text() {
    const int size = Small();
    if (size < 0) Fail();
    std::string text(static_cast<std::size_t>(size), '\0');
    Bytes(text.data(), text.size());
    return text;
  }
  void Bytes(void* target, std::size_t size) {
    // at_ never passes the end, so the subtraction cannot wrap; at_ + size could, for a huge size.
    if (data_.size() - at_ < size) Fail();
    std::memcpy(target, data_.data() + at_, size);
    at_ += size;
  }
  void Skip(std::size_t size) {
    if (data_.size() - at_ < size) Fail();
    at_ += size;
  }
  [[noreturn]] void Fail() const {
    throw std::runtime_error(path_ + " is cut short or damaged; bake it again");
  }

 private:
  std::string data_;
  std::string path_;
  std::size_t at_ = 0;
};

}  // namespace

// One mask serves all frames of a sprite: a pixel that is solid in just one of them is 1. Solid is
// false outside an image, so a frame smaller than the sprite adds nothing there.
std::vector<std::uint8_t> SolidMask(const SpriteSource& sprite) {
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(sprite.width) * sprite.height);
  for (const Image& frame : sprite.frames) {
    for (int y = 0; y < sprite.height; ++y) {
      for (int x = 0; x < sprite.width; ++x) {
        if (frame.Solid(x, y)) mask[static_cast<std::size_t>(y) * sprite.width + x] = 1;
      }
    }
  }
  return mask;
}

BakedTopic BakeTopic(const std::string& name, const TopicSource& source) {
  BakedTopic topic;
  topic.name = name;
  // A copy, because the loop below moves sprites out of it while `source` stays const.
  std::vector<SpriteSource> sprites = source.sprites;
  for (const TilesetSource& tileset : source.tilesets) {
    // Composes from `source` and not from the growing list, so a set can use pieces marked as
    // parts but not another set's composed tiles.
    SpriteSource tiles = ComposeTileset(tileset, source);
    // The name and size must be read before `tiles` is moved into the list.
    topic.tilesets.push_back({tileset.name, tileset.kind, tiles.width, tiles.height, tiles.name});
    sprites.push_back(std::move(tiles));
  }
  for (SpriteSource& sprite : sprites) {
    // Parts serve as material for composing and get no sprite of their own.
    if (sprite.part) continue;
    BakedSprite baked;
    std::vector<std::uint8_t> solid = SolidMask(sprite);
    if (sprite.box) {
      baked.box = *sprite.box;
    } else {
      // Starts inside out, so that the first solid pixel sets all four edges: pixels at (4, 6) and
      // (9, 12) give the box 4, 6, 9, 12. With nothing solid it stays empty and the whole frame is
      // taken instead.
      Box box{sprite.width, sprite.height, -1, -1};
      for (int y = 0; y < sprite.height; ++y) {
        for (int x = 0; x < sprite.width; ++x) {
          if (!solid[static_cast<std::size_t>(y) * sprite.width + x]) continue;
          box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                 std::max(box.bottom, y)};
        }
      }
      baked.box = box.Empty() ? Box{0, 0, sprite.width - 1, sprite.height - 1} : box;
    }
    // `solid` may be moved away only now that the box has been read from it.
    if (sprite.shape == MaskShape::Precise) baked.mask = std::move(solid);
    baked.source = std::move(sprite);
    topic.sprites.push_back(std::move(baked));
  }
  return topic;
}

void SaveBakedTopic(const BakedTopic& topic, const std::string& path) {
  Writer out;
  // Leaves out the string's terminating zero; the loader compares and skips the same length.
  out.Bytes(kMagic, sizeof kMagic - 1);
  out.Text(topic.name);
  out.Int(static_cast<std::int64_t>(topic.sprites.size()));
  for (const BakedSprite& baked : topic.sprites) {
    const SpriteSource& s = baked.source;
    out.Text(s.name);
    out.Text(s.file);
    for (int value : {s.line, s.width, s.height, s.originX, s.originY}) out.Int(value);
    out.Real(s.framesPerSecond);
    out.Int(static_cast<int>(s.shape));
    for (int value : {baked.box.left, baked.box.top, baked.box.right, baked.box.bottom}) out.Int(value);
    for (int value : s.slice) out.Int(value);
    out.Int(s.FrameCount());
    // Pixels go out without a size of their own, so each frame must be exactly width x height, as
    // the loader assumes.
    for (const Image& frame : s.frames) out.Bytes(frame.pixels.data(), frame.pixels.size() * sizeof(Pixel));
  }
  out.Int(static_cast<std::int64_t>(topic.tilesets.size()));
  for (const BakedTileset& tileset : topic.tilesets) {
    out.Text(tileset.name);
    out.Int(static_cast<int>(tileset.kind));
    out.Int(tileset.tileWidth);
    out.Int(tileset.tileHeight);
    out.Text(tileset.tiles);
  }
  WriteIfChanged(path, out.out);
}

BakedTopic LoadBakedTopic(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A file shorter than the magic text compares as unequal too, so the Skip below cannot fail.
  if (data.compare(0, sizeof kMagic - 1, kMagic) != 0) throw std::runtime_error(path + " is no baked topic");
  Reader in(std::move(data), path);
  in.Skip(sizeof kMagic - 1);
  BakedTopic topic;
  topic.name = in.Text();
  const int spriteCount = in.Small();
  for (int i = 0; i < spriteCount; ++i) {
    BakedSprite baked;
    SpriteSource& s = baked.source;
    s.name = in.Text();
    s.file = in.Text();
    s.line = in.Small();
    s.width = in.Small();
    s.height = in.Small();
    s.originX = in.Small();
    s.originY = in.Small();
    s.framesPerSecond = in.Real();
    s.shape = static_cast<MaskShape>(in.Small());
    // Braces evaluate their items from left to right, which keeps the reads in file order;
    // arguments in a plain function call would have no such order.
    baked.box = {in.Small(), in.Small(), in.Small(), in.Small()};
    for (int& value : s.slice) value = in.Small();
    const int frames = in.Small();
    // Checked before any image is made, so that a damaged size cannot ask for a huge or negative
    // one. A sprite with no frames is accepted.
    if (s.width <= 0 || s.height <= 0 || frames < 0 || s.width > 8192 || s.height > 8192) in.Fail();
    // The box is settled by now, so the source carries it as if it had been given there.
    s.box = baked.box;
    for (int f = 0; f < frames; ++f) {
      Image frame(s.width, s.height);
      in.Bytes(frame.pixels.data(), frame.pixels.size() * sizeof(Pixel));
      s.frames.push_back(std::move(frame));
    }
    // Has to wait until all frames are read, since the mask joins them.
    if (s.shape == MaskShape::Precise) baked.mask = SolidMask(s);
    topic.sprites.push_back(std::move(baked));
  }
  const int tilesetCount = in.Small();
  for (int i = 0; i < tilesetCount; ++i) {
    BakedTileset tileset;
    tileset.name = in.Text();
    tileset.kind = static_cast<AutotileKind>(in.Small());
    tileset.tileWidth = in.Small();
    tileset.tileHeight = in.Small();
    tileset.tiles = in.Text();
    topic.tilesets.push_back(std::move(tileset));
  }
  return topic;
}
