/*
 * Draws one picture of a topic in two passes. The first measures a block for each sprite, with a
 * grid of enlarged frames, one extra cell and a label; the blocks are then set out in lines like
 * words on a page, which gives the size of the sheet. The second pass paints each block at its
 * place. Blocks and places share one index, and the cell arithmetic of the painting must agree
 * with that of the measuring.
 */
#include "sheet.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kScale = 2;
constexpr int kSheetWidth = 1280;
constexpr int kGap = 12;
constexpr int kFrameGap = 4;
constexpr int kMaxColumns = 16;
constexpr int kLabelHeight = 16;
constexpr Pixel kGround{38, 34, 52, 255};
constexpr Pixel kCheckLight{92, 88, 110, 255};
constexpr Pixel kCheckDark{74, 70, 92, 255};
constexpr Pixel kBoxColor{255, 80, 200, 255};
constexpr Pixel kOriginColor{80, 255, 255, 255};

// Asks fontconfig for its best match to "sans" and returns an empty path when there is none. The
// path is copied into a string before the match is destroyed, because the match owns the text.
std::string FindFontFile() {
  if (!FcInit()) return {};
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string path;
  FcChar8* file = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    path = reinterpret_cast<const char*>(file);
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return path;
}

// Labels are a convenience; without a font the sheet still shows every frame.
class Labeller {
 public:
  Labeller() {
    if (TTF_Init() != 0) {
      std::fprintf(stderr, "warning: the contact sheets go without names: %s\n", TTF_GetError());
      return;
    }
    const std::string file = FindFontFile();
    if (!file.empty()) font_ = TTF_OpenFont(file.c_str(), 11);
    if (!font_) std::fputs("warning: no font for the names on the contact sheets\n", stderr);
  }
  ~Labeller() {
    if (font_) TTF_CloseFont(font_);
    TTF_Quit();
  }
  // The destructor closes the font, so a copy would close it a second time.
  Labeller(const Labeller&) = delete;
  Labeller& operator=(const Labeller&) = delete;

  Image Render(const std::string& text) const {
    // An empty image stands for a missing label, so the sheet is laid out and painted the same way
    // without a font.
    if (!font_) return {};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{240, 236, 220, 255});
    if (!rendered) return {};
    return TakeSurface(rendered);
  }

 private:
  TTF_Font* font_ = nullptr;
};

// Clips the rectangle to the image, so callers may pass one that hangs over an edge.
void Fill(Image& image, int x, int y, int w, int h, Pixel color) {
  for (int j = std::max(0, y); j < std::min(image.height, y + h); ++j) {
    for (int i = std::max(0, x); i < std::min(image.width, x + w); ++i) image.At(i, j) = color;
  }
}

// The sprite pointer refers into the topic being drawn, so a block must not outlive it.
struct Block {
  const BakedSprite* sprite;
  Image label;
  int columns, rows, width, height;
};

}  // namespace

Image ContactSheet(const BakedTopic& topic) {
  const Labeller labeller;
  std::vector<Block> blocks;
  for (const BakedSprite& sprite : topic.sprites) {
    const SpriteSource& s = sprite.source;
    Block block{
        &sprite, labeller.Render(s.name + (s.FrameCount() > 1 ? " x" + std::to_string(s.FrameCount()) : "")),
        0,       0,
        0,       0};
    const int cellWidth = s.width * kScale + kFrameGap;
    // One cell more than there are frames, for the dimmed picture with box and origin.
    const int cells = s.FrameCount() + 1;
    // A sprite 32 wide has cells of 68, and 18 would fit across; the cap makes that 16, or fewer
    // when there are fewer cells. With 20 frames, 21 cells fill 16 columns and 2 rows. A very wide
    // sprite still gets one column.
    block.columns = std::clamp((kSheetWidth - 2 * kGap) / cellWidth, 1, std::min(kMaxColumns, cells));
    block.rows = (cells + block.columns - 1) / block.columns;
    // The last column and row need no gap after them, hence the subtraction. A long name can make
    // the block wider than its frames.
    block.width = std::max(block.columns * cellWidth - kFrameGap, block.label.width);
    block.height = block.rows * (s.height * kScale + kFrameGap) - kFrameGap + kLabelHeight + 2;
    blocks.push_back(std::move(block));
  }

  // Lay the blocks out in lines, then paint them.
  struct Placed {
    int x, y;
  };
  std::vector<Placed> places;
  int x = kGap, y = kGap, lineHeight = 0;
  for (const Block& block : blocks) {
    // The first test lets a block wider than the sheet stay at the start of a line instead of
    // leaving an empty line above it.
    if (x > kGap && x + block.width > kSheetWidth - kGap) {
      x = kGap;
      y += lineHeight + kGap;
      lineHeight = 0;
    }
    places.push_back({x, y});
    x += block.width + kGap;
    lineHeight = std::max(lineHeight, block.height);
  }
  int right = 0;
  for (std::size_t b = 0; b < blocks.size(); ++b) right = std::max(right, places[b].x + blocks[b].width);
  // The width comes from the blocks, since one may reach past kSheetWidth. The minimum of 64 gives
  // an empty topic a picture too.
  Image sheet(std::max(right + kGap, 64), y + lineHeight + kGap);
  Fill(sheet, 0, 0, sheet.width, sheet.height, kGround);
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const Block& block = blocks[b];
    const SpriteSource& s = block.sprite->source;
    for (int f = 0; f < s.FrameCount(); ++f) {
      const int fx = places[b].x + (f % block.columns) * (s.width * kScale + kFrameGap);
      const int fy = places[b].y + (f / block.columns) * (s.height * kScale + kFrameGap);
      for (int j = 0; j < s.height * kScale; ++j) {
        for (int i = 0; i < s.width * kScale; ++i) {
          // Squares of 8 sheet pixels, which are 4 sprite pixels at this scale.
          sheet.At(fx + i, fy + j) = ((i / 8 + j / 8) % 2) ? kCheckDark : kCheckLight;
        }
      }
      BlendOver(sheet, Enlarge(s.frames[f], kScale), fx, fy);
    }
    if (s.FrameCount() > 0) {
      // After the frames, the first one dimmed with its collision box and origin, so a wrong one shows.
      const int f = s.FrameCount();
      const int fx = places[b].x + (f % block.columns) * (s.width * kScale + kFrameGap);
      const int fy = places[b].y + (f / block.columns) * (s.height * kScale + kFrameGap);
      Image dim = Enlarge(s.frames[0], kScale);
      for (Pixel& p : dim.pixels) p.a = static_cast<std::uint8_t>(p.a / 3);
      Fill(sheet, fx, fy, s.width * kScale, s.height * kScale, kCheckDark);
      BlendOver(sheet, dim, fx, fy);
      const Box& box = block.sprite->box;
      // The box includes its right and bottom pixels. At scale 2 a right of 5 covers sheet pixels
      // 10 and 11, so the edge is drawn at (5 + 1) * 2 - 1 = 11. The box may reach outside its
      // cell or the sheet, hence the test before each pixel.
      for (int i = box.left * kScale; i < (box.right + 1) * kScale; ++i) {
        for (int edge : {box.top * kScale, (box.bottom + 1) * kScale - 1}) {
          if (sheet.Inside(fx + i, fy + edge)) sheet.At(fx + i, fy + edge) = kBoxColor;
        }
      }
      for (int j = box.top * kScale; j < (box.bottom + 1) * kScale; ++j) {
        for (int edge : {box.left * kScale, (box.right + 1) * kScale - 1}) {
          if (sheet.Inside(fx + edge, fy + j)) sheet.At(fx + edge, fy + j) = kBoxColor;
        }
      }
      const int ox = fx + s.originX * kScale, oy = fy + s.originY * kScale;
      // A cross five pixels wide, drawn last so that it stays visible over the box.
      for (int d = -2; d <= 2; ++d) {
        if (sheet.Inside(ox + d, oy)) sheet.At(ox + d, oy) = kOriginColor;
        if (sheet.Inside(ox, oy + d)) sheet.At(ox, oy + d) = kOriginColor;
      }
    }
    BlendOver(sheet, block.label, places[b].x, places[b].y + block.height - kLabelHeight);
  }
  return sheet;
}
