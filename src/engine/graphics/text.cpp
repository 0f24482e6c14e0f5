#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/log.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/render_queue.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_layout.h"

// Fonts, and text laid out the same way whether or not anything is drawn: the null renderer measures
// with the same glyph advances as the GL one, so draw events that hold game logic agree in every mode.

namespace {

constexpr int kGlyphPageSize = 1024;
constexpr int kDefaultPixelSize = 16;
constexpr const char* kMainFamily = "WenQuanYi Micro Hei";
// The pixel size of the main font that lends a sprite font its CJK characters, per pixel of the
// sprite's height: the CJK glyphs then stand as tall as the sprite's capitals.
constexpr double kBorrowedSize = 0.75;
// The smallest pixel size the main font is rendered at for text drawn smaller than its own size.
constexpr int kSmallestDetail = 6;

// Where a rendered glyph of the main font sits on a glyph sheet; none for a glyph not drawn.
struct Glyph {
  std::optional<gfx::TextureRef> texture;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct Font {
  // The main font; `ttf` stays null when the font file is missing.
  int pixelSize = 0;
  TTF_Font* ttf = nullptr;
  std::unordered_map<char32_t, int> advances;
  std::unordered_map<char32_t, Glyph> glyphs;
  // A sprite font.
  SpriteId sprite;
  std::unordered_map<char32_t, int> frameOf;
  bool proportional = false;
  int spacing = 0;
  // The main font at this sprite font's line height, for the CJK characters the sprite lacks.
  std::optional<FontId> borrowed;

  bool IsSprite() const { return static_cast<bool>(sprite); }

  Font() = default;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font() {
    if (ttf) TTF_CloseFont(ttf);
  }
};

struct Fonts {
  bool looked = false;
  std::string file;
  int faceIndex = 0;
  std::vector<std::unique_ptr<Font>> fonts;
  std::optional<FontId> firstSpriteFont;
  FontId current;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  // Glyph sheets are filled in shelves from the top.
  std::optional<gfx::GlyphSheet> sheet;
  int shelfX = 0;
  int shelfY = 0;
  int shelfHeight = 0;

  ~Fonts() {
    fonts.clear();
    if (TTF_WasInit()) TTF_Quit();
  }
};

Fonts& fonts() {
  static Fonts instance;
  return instance;
}

// Finds the main font file once, through fontconfig.
void LookUpMainFont() {
  Fonts& f = fonts();
  if (f.looked) return;
  f.looked = true;
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    LogWarning("fonts cannot be read ({}); the sprite font stands in for the main font", TTF_GetError());
    return;
  }
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kMainFamily));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcChar8* family = nullptr;
  FcChar8* file = nullptr;
  int index = 0;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
      std::string_view(reinterpret_cast<const char*>(family)) == kMainFamily &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    f.file = reinterpret_cast<const char*>(file);
    f.faceIndex = index;
  } else {
    LogWarning(
        "the font \"{}\" is not installed (Debian package fonts-wqy-microhei); the sprite font stands in",
        kMainFamily);
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
}

Font* FontOf(FontId id) {
  auto& list = fonts().fonts;
  return id.index >= 0 && id.index < static_cast<int>(list.size()) ? list[id.index].get() : nullptr;
}

// The font that text is set in: the chosen one, the sprite font where the main font is missing, or
// nothing at all when neither exists.
Font* Resolve(FontId id) {
  Font* font = FontOf(id ? id : MainFont(kDefaultPixelSize));
  if (font && !font->IsSprite() && !font->ttf) {
    font = fonts().firstSpriteFont ? FontOf(*fonts().firstSpriteFont) : nullptr;
  }
  return font;
}

// The frame of a sprite font's glyph; a capital the font lacks borrows its small letter, so that a
// word never loses its first letter. -1 when the font has neither.
int SpriteFrameOf(const Font& font, char32_t c) {
  auto frame = font.frameOf.find(c);
  if (frame == font.frameOf.end() && c >= U'A' && c <= U'Z') frame = font.frameOf.find(c - U'A' + U'a');
  return frame == font.frameOf.end() ? -1 : frame->second;
}

// A sprite font holds Latin letters only. A CJK character it lacks is taken from the main font at the
// sprite's line height, so that a text in a sprite font keeps every character in every language.
Font* BorrowedFor(Font& font, char32_t c) {
  if (!font.IsSprite() || !BreaksAnywhere(c)) return nullptr;
  const int frame = SpriteFrameOf(font, c);
  if (frame >= 0 && frame < GetSprite(font.sprite).FrameCount()) return nullptr;
  if (!font.borrowed) {
    font.borrowed = MainFont(static_cast<int>(std::lround(GetSprite(font.sprite).height * kBorrowedSize)));
  }
  Font* main = FontOf(*font.borrowed);
  return main && main->ttf ? main : nullptr;
}

int AdvanceOf(Font& font, char32_t c) {
  if (Font* main = BorrowedFor(font, c)) return AdvanceOf(*main, c) + font.spacing;
  if (font.IsSprite()) {
    const SpriteInfo& info = GetSprite(font.sprite);
    const int frame = SpriteFrameOf(font, c);
    if (frame < 0 || frame >= info.FrameCount()) {
      // A character the font lacks, a space most often, keeps its place.
      return (font.proportional ? info.width / 2 : info.width) + font.spacing;
    }
    return (font.proportional ? info.frames[frame].width : info.width) + font.spacing;
  }
  const auto known = font.advances.find(c);
  if (known != font.advances.end()) return known->second;
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (c > 0xffff
          ? TTF_GlyphMetrics32(font.ttf, c, &minX, &maxX, &minY, &maxY, &advance) != 0
          : TTF_GlyphMetrics(font.ttf, static_cast<Uint16>(c), &minX, &maxX, &minY, &maxY, &advance) != 0) {
    advance = 0;
  }
  font.advances.emplace(c, advance);
  return advance;
}

double LineHeightOf(const Font& font) {
  return font.IsSprite() ? GetSprite(font.sprite).height : TTF_FontHeight(font.ttf);
}

// Renders a glyph of the main font into a glyph page the first time it is drawn.
const Glyph& GlyphOf(Font& font, char32_t c) {
  auto known = font.glyphs.find(c);
  if (known != font.glyphs.end()) return known->second;
  Glyph glyph;
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font.ttf, c, SDL_Color{255, 255, 255, 255});
  SDL_Surface* converted =
      rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
  if (rendered) SDL_FreeSurface(rendered);
  if (converted && converted->w > 0 && converted->h > 0 && converted->w <= kGlyphPageSize &&
      converted->h <= kGlyphPageSize) {
    Fonts& f = fonts();
    if (f.sheet && f.shelfX + converted->w > f.sheet->right) {
      f.shelfX = f.sheet->left;
      f.shelfY += f.shelfHeight + 1;
      f.shelfHeight = 0;
    }
    // A sheet too small for the glyph is passed over; a glyph page always holds it.
    while (!f.sheet || f.shelfX + converted->w > f.sheet->right ||
           f.shelfY + converted->h > f.sheet->bottom) {
      f.sheet = gfx::NewGlyphSheet(kGlyphPageSize);
      f.shelfX = f.sheet->left;
      f.shelfY = f.sheet->top;
      f.shelfHeight = 0;
    }
    glyph = {f.sheet->texture, f.shelfX, f.shelfY, converted->w, converted->h};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(converted->w) * converted->h * 4);
    for (int row = 0; row < converted->h; ++row) {
      const auto* source = static_cast<const std::uint8_t*>(converted->pixels) + row * converted->pitch;
      std::copy_n(source, converted->w * 4, pixels.data() + row * converted->w * 4);
    }
    gfx::WriteGlyphs(*glyph.texture, glyph.x, glyph.y, glyph.width, glyph.height, pixels.data());
    f.shelfX += converted->w + 1;
    f.shelfHeight = std::max(f.shelfHeight, converted->h);
  }
  if (converted) SDL_FreeSurface(converted);
  return font.glyphs.emplace(c, glyph).first->second;
}

struct Placement {
  double x = 0;
  double y = 0;
  double xscale = 1;
  double yscale = 1;
  double cosine = 1;
  double sine = 0;
  std::uint32_t colors[4] = {};
  // Framebuffer pixels per pixel of the font, top to bottom.
  double detail = 1;

  // Text-space point (before scale and turn) to target coordinates.
  Vec2 At(double px, double py) const {
    px *= xscale, py *= yscale;
    return {x + px * cosine + py * sine, y - px * sine + py * cosine};
  }
};

// Shrunk by nearest-pixel sampling, a glyph of the main font loses whole strokes and a CJK character
// turns into another. Text drawn `detail` times the font's size, smaller than it, takes its glyphs
// and advances from the font rendered at the whole size just below the one it covers, and draws them
// one glyph pixel to one target pixel: `fit` undoes the drawing scale. Rendered larger than the size
// covered and then shrunk, a glyph would still lose a column here and there ("lards" for "lands"), and
// its line would run wider than it was measured. A sprite font, or text drawn no smaller, keeps its
// own font.
struct Detail {
  Font* font;
  double fit;
};
Detail DetailOf(Font& font, double detail) {
  if (font.IsSprite() || !font.ttf || detail >= 1) return {&font, 1};
  const int size = static_cast<int>(std::floor(font.pixelSize * detail + 1e-6));
  if (size < kSmallestDetail) return {&font, 1};
  Font* shown = FontOf(MainFont(size));
  if (!shown || !shown->ttf) return {&font, 1};
  return {shown, 1 / detail};
}

void DrawGlyph(Font& font, char32_t c, double penX, double top, const Placement& place) {
  if (Font* main = BorrowedFor(font, c)) {
    // Centred on the sprite's line, as the sprite's own letters are.
    const double lineTop = top + std::floor((GetSprite(font.sprite).height - LineHeightOf(*main)) / 2);
    return DrawGlyph(*main, c, penX, lineTop, place);
  }
  if (font.IsSprite()) {
    const SpriteInfo& info = GetSprite(font.sprite);
    const int frame = SpriteFrameOf(font, c);
    if (frame < 0 || frame >= info.FrameCount()) return;
    const SpriteFrame& f = info.frames[frame];
    // A proportional font puts each glyph's first solid column at the pen.
    const double left = penX + (font.proportional ? 0 : f.offsetX);
    const double glyphTop = top + f.offsetY;
    const Vec2 corners[4] = {place.At(left, glyphTop), place.At(left + f.width, glyphTop),
                             place.At(left + f.width, glyphTop + f.height),
                             place.At(left, glyphTop + f.height)};
    gfx::SubmitQuad({gfx::TextureKind::Atlas, f.page}, corners, f.x, f.y, f.x + f.width, f.y + f.height,
                    place.colors);
    return;
  }
  const auto [shown, fit] = DetailOf(font, place.detail);
  const Glyph& glyph = GlyphOf(*shown, c);
  if (!glyph.texture) return;
  const double width = glyph.width * fit;
  const double height = glyph.height * fit;
  const Vec2 corners[4] = {place.At(penX, top), place.At(penX + width, top),
                           place.At(penX + width, top + height), place.At(penX, top + height)};
  gfx::SubmitQuad(*glyph.texture, corners, glyph.x, glyph.y, glyph.x + glyph.width, glyph.y + glyph.height,
                  place.colors);
}

void DrawLaidOut(double x, double y, std::string_view text, double lineSeparation, double width,
                 double xscale, double yscale, double angle, const std::uint32_t (&colors)[4]) {
  Font* font = Resolve(fonts().current);
  if (!font || !gfx::Active() || text.empty()) return;
  const double lineHeight = lineSeparation < 0 ? LineHeightOf(*font) : lineSeparation;
  const std::vector<TextLine> lines =
      LayOutText(text, width, [&](char32_t c) { return static_cast<double>(AdvanceOf(*font, c)); });
  Placement place{x, y, xscale, yscale, std::cos(Radians(angle)), std::sin(Radians(angle))};
  std::copy(std::begin(colors), std::end(colors), place.colors);
  place.detail = std::abs(yscale) * gfx::PixelsPerUnit();
  const double total = lineHeight * lines.size();
  double top = fonts().vAlign == VAlign::Top ? 0 : fonts().vAlign == VAlign::Middle ? -total / 2 : -total;
  top = std::floor(top);
  for (const TextLine& line : lines) {
    double pen = fonts().hAlign == HAlign::Left     ? 0
                 : fonts().hAlign == HAlign::Center ? -line.width / 2
                                                    : -line.width;
    pen = std::floor(pen);
    // The line keeps the width it was measured at; its characters step by the advances of the glyphs
    // drawn, so that small text keeps the even spacing of its own size.
    const Detail detail = DetailOf(*font, place.detail);
    ForEachCharacter(line.text, [&](char32_t c) {
      DrawGlyph(*font, c, pen, top, place);
      pen += AdvanceOf(*detail.font, c) * detail.fit;
    });
    top += lineHeight;
  }
}

void DrawInDrawColor(double x, double y, std::string_view text, double lineSeparation, double width,
                     double xscale, double yscale, double angle) {
  const std::uint32_t color = gfx::PackColor(GetColor(), GetAlpha());
  DrawLaidOut(x, y, text, lineSeparation, width, xscale, yscale, angle, {color, color, color, color});
}

}  // namespace

// --- Layout -------------------------------------------------------------------------------------

void ForEachCharacter(std::string_view text, const std::function<void(char32_t)>& visit) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t length = CharacterLength(text, i);
    visit(DecodeCharacter(text.substr(i, length)));
    i += length;
  }
}

std::size_t CharacterLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0x80       ? 1
                             : lead >> 5 == 6  ? 2
                             : lead >> 4 == 14 ? 3
                             : lead >> 3 == 30 ? 4
                                               : 1;
  if (at + length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xc0) != 0x80) return 1;
  }
  return length;
}

char32_t DecodeCharacter(std::string_view character) {
  const auto byte = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(character[i]));
  };
  switch (character.size()) {
    case 1: return byte(0) < 0x80 ? byte(0) : 0xfffd;
    case 2: return (byte(0) & 0x1f) << 6 | (byte(1) & 0x3f);
    case 3: return (byte(0) & 0x0f) << 12 | (byte(1) & 0x3f) << 6 | (byte(2) & 0x3f);
    case 4: return (byte(0) & 0x07) << 18 | (byte(1) & 0x3f) << 12 | (byte(2) & 0x3f) << 6 | (byte(3) & 0x3f);
    default: return 0xfffd;
  }
}

bool BreaksAnywhere(char32_t c) {
  return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) || (c >= 0xf900 && c <= 0xfaff) ||
         (c >= 0xff00 && c <= 0xffef) || (c >= 0x20000 && c <= 0x3ffff);
}

// Marks that close what stands before them never start a line, and marks that open what follows
// never end one.
bool KeepsOffLineStart(char32_t c) {
  constexpr std::u32string_view kClosing = U"，。、；：？！）》」』】〕〉”’…—～·％．］｝／.,;:!?)]}%";
  return kClosing.find(c) != std::u32string_view::npos;
}

bool KeepsOffLineEnd(char32_t c) {
  constexpr std::u32string_view kOpening = U"（《「『【〔〈“‘［｛";
  return kOpening.find(c) != std::u32string_view::npos;
}

std::vector<TextLine> LayOutText(std::string_view text, double width,
                                 const std::function<double(char32_t)>& advance) {
  std::vector<TextLine> lines;
  std::size_t paragraphStart = 0;
  while (true) {
    const std::size_t paragraphEnd = std::min(text.find('\n', paragraphStart), text.size());
    const std::string_view paragraph = text.substr(paragraphStart, paragraphEnd - paragraphStart);
    // Greedy filling: a line takes whole words (or single CJK characters) while they fit; a word wider
    // than a whole line is cut between characters. Spaces at a break are dropped.
    std::size_t lineStart = 0, lineEnd = 0, i = 0;
    double lineWidth = 0;
    bool lineEmpty = true;
    bool wrapped = false;
    auto emit = [&] {
      lines.push_back({paragraph.substr(lineStart, lineEnd - lineStart), lineWidth});
      lineWidth = 0;
      lineEmpty = true;
      wrapped = true;
    };
    while (i < paragraph.size()) {
      // The next token: a run of spaces, one character that breaks anywhere, or a word. An opening
      // mark takes what follows it along, closing marks stay with what they close and a number with
      // the CJK character after it, so that no line of CJK text starts with a comma or ends with an
      // opening bracket.
      std::size_t end = i;
      double tokenWidth = 0;
      const std::size_t first = CharacterLength(paragraph, i);
      const char32_t c = DecodeCharacter(paragraph.substr(i, first));
      const bool space = c == ' ';
      char32_t last = c;
      const auto take = [&] {
        last = DecodeCharacter(paragraph.substr(end, CharacterLength(paragraph, end)));
        tokenWidth += advance(last);
        end += CharacterLength(paragraph, end);
      };
      const auto next = [&] {
        return DecodeCharacter(paragraph.substr(end, CharacterLength(paragraph, end)));
      };
      const auto takeWordOrCharacter = [&] {
        if (BreaksAnywhere(next())) return take();
        while (end < paragraph.size() && (next() == ' ') == space && !BreaksAnywhere(next())) take();
      };
      takeWordOrCharacter();
      while (!space && end < paragraph.size() && next() != ' ') {
        // A number keeps the counter word after it: "8枚" is not split.
        const bool counterAfterNumber = last >= U'0' && last <= U'9' && BreaksAnywhere(next());
        if (KeepsOffLineStart(next()) || counterAfterNumber) {
          take();
        } else if (KeepsOffLineEnd(last)) {
          takeWordOrCharacter();
        } else {
          break;
        }
      }
      if (space) {
        if (lineEmpty && wrapped) {
          // Spaces that open a wrapped line are dropped.
          lineStart = lineEnd = end;
        } else {
          lineWidth += tokenWidth;
          lineEnd = end;
          lineEmpty = false;
        }
        i = end;
        continue;
      }
      // Trailing spaces do not count against the width of the line that they end.
      const std::string_view kept = paragraph.substr(lineStart, lineEnd - lineStart);
      double keptWidth = lineWidth;
      std::size_t keptEnd = lineEnd;
      for (std::size_t back = kept.size(); back > 0 && kept[back - 1] == ' '; --back) {
        keptWidth -= advance(' ');
        --keptEnd;
      }
      if (width > 0 && !lineEmpty && lineWidth + tokenWidth > width) {
        lineEnd = keptEnd;
        lineWidth = keptWidth;
        emit();
        lineStart = lineEnd = i;
      }
      if (width > 0 && tokenWidth > width && lineEmpty) {
        // The word alone is wider than a line: cut it between characters.
        std::size_t at = i;
        while (at < end) {
          const std::size_t length = CharacterLength(paragraph, at);
          const double step = advance(DecodeCharacter(paragraph.substr(at, length)));
          if (!lineEmpty && lineWidth + step > width) {
            emit();
            lineStart = lineEnd = at;
          }
          lineWidth += step;
          lineEnd = at + length;
          lineEmpty = false;
          at += length;
        }
      } else {
        lineWidth += tokenWidth;
        lineEnd = end;
        lineEmpty = false;
      }
      i = end;
    }
    // A paragraph that ended right after a break has no further line; an empty one is one empty line.
    if (!lineEmpty || !wrapped) emit();
    if (paragraphEnd >= text.size()) break;
    paragraphStart = paragraphEnd + 1;
  }
  return lines;
}

// --- Fonts --------------------------------------------------------------------------------------

void gfx::ForgetGlyphs() {
  Fonts& f = fonts();
  for (const auto& font : f.fonts) font->glyphs.clear();
  f.sheet.reset();
  f.shelfX = f.shelfY = f.shelfHeight = 0;
}

FontId MainFont(int pixelSize) {
  Fonts& f = fonts();
  pixelSize = std::clamp(pixelSize, 4, 256);
  for (int i = 0; i < static_cast<int>(f.fonts.size()); ++i) {
    const Font& font = *f.fonts[i];
    if (!font.IsSprite() && font.pixelSize == pixelSize) return {i};
  }
  LookUpMainFont();
  auto font = std::make_unique<Font>();
  font->pixelSize = pixelSize;
  if (!f.file.empty()) {
    font->ttf = TTF_OpenFontIndex(f.file.c_str(), pixelSize, f.faceIndex);
    if (!font->ttf) LogWarning("the main font could not be opened: {}", TTF_GetError());
  }
  f.fonts.push_back(std::move(font));
  return {static_cast<int>(f.fonts.size()) - 1};
}

FontId SpriteFont(SpriteId glyphs, std::string_view characters, bool proportional, int spacing) {
  Fonts& f = fonts();
  auto font = std::make_unique<Font>();
  font->sprite = glyphs;
  font->proportional = proportional;
  font->spacing = spacing;
  int frame = 0;
  ForEachCharacter(characters, [&](char32_t c) { font->frameOf.emplace(c, frame++); });
  f.fonts.push_back(std::move(font));
  const FontId id{static_cast<int>(f.fonts.size()) - 1};
  if (!f.firstSpriteFont) f.firstSpriteFont = id;
  return id;
}

void SetFont(FontId font) { fonts().current = font; }
bool FontExists(FontId font) { return FontOf(font) != nullptr; }
FontId GetFont() { return fonts().current; }
void SetHAlign(HAlign align) { fonts().hAlign = align; }
void SetVAlign(VAlign align) { fonts().vAlign = align; }
HAlign GetHAlign() { return fonts().hAlign; }
VAlign GetVAlign() { return fonts().vAlign; }

// --- Text ---------------------------------------------------------------------------------------

void DrawText(double x, double y, std::string_view text) { DrawInDrawColor(x, y, text, -1, -1, 1, 1, 0); }

void DrawTextExt(double x, double y, std::string_view text, double lineSeparation, double width) {
  DrawInDrawColor(x, y, text, lineSeparation, width, 1, 1, 0);
}

void DrawTextTransformed(double x, double y, std::string_view text, double xscale, double yscale,
                         double angle) {
  DrawInDrawColor(x, y, text, -1, -1, xscale, yscale, angle);
}

void DrawTextExtTransformed(double x, double y, std::string_view text, double lineSeparation, double width,
                            double xscale, double yscale, double angle) {
  DrawInDrawColor(x, y, text, lineSeparation, width, xscale, yscale, angle);
}

void DrawTextColors(double x, double y, std::string_view text, const Color (&colors)[4], double alpha,
                    double lineSeparation, double width, double xscale, double yscale, double angle) {
  std::uint32_t packed[4];
  for (int i = 0; i < 4; ++i) packed[i] = gfx::PackColor(colors[i], alpha);
  DrawLaidOut(x, y, text, lineSeparation, width, xscale, yscale, angle, packed);
}

double TextWidth(std::string_view text, double /*lineSeparation*/, double width) {
  Font* font = Resolve(fonts().current);
  if (!font) return 0;
  double widest = 0;
  for (const TextLine& line :
       LayOutText(text, width, [&](char32_t c) { return static_cast<double>(AdvanceOf(*font, c)); })) {
    widest = std::max(widest, line.width);
  }
  return widest;
}

double TextHeight(std::string_view text, double lineSeparation, double width) {
  Font* font = Resolve(fonts().current);
  if (!font) return 0;
  const double lineHeight = lineSeparation < 0 ? LineHeightOf(*font) : lineSeparation;
  return lineHeight *
         LayOutText(text, width, [&](char32_t c) { return static_cast<double>(AdvanceOf(*font, c)); }).size();
}
