/*
 * Checks text from line breaking up to pixels. The layout tests pass their own character widths to
 * LayOutText, so they need neither font nor renderer. The measuring tests start a null renderer
 * and select a font before asking for widths and heights, while the fixture tests draw onto a
 * small surface and read its pixels back. Font, colour, alpha, alignment and target are ambient
 * drawing state set by separate calls, so each must be set before the measuring or drawing that
 * depends on it, and a pushed target must be popped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/fresh_process.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/render_fixture.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/text_layout.h"
#include "engine/graphics/text_outline.h"

namespace {

// Every Latin character 1 wide, every CJK character 2.
double Advance(char32_t c) { return BreaksAnywhere(c) ? 2 : 1; }

std::vector<std::string> Lines(std::string_view text, double width) {
  std::vector<std::string> lines;
  for (const TextLine& line : LayOutText(text, width, Advance)) lines.emplace_back(line.text);
  return lines;
}

using Strings = std::vector<std::string>;

// A width of -1 turns wrapping off, leaving only the newlines. Spaces at a break are dropped, and
// a word wider than the line is cut: "three" at 3 becomes "thr" and "ee". With the closing comma,
// 中文 already fills 4, and since the comma may not start a line, 文 moves down with it. In the last
// wrapped case 共8枚 fills 5, so the full stop pulls 枚 down, and the digit goes with it.
TEST(TextLayout, WrapsByWordsAndByCharactersWhereThereAreNoSpaces) {
  struct Case {
    const char* text;
    double width;
    Strings lines;
  } cases[] = {
      {"one two three", -1, {"one two three"}},
      {"one two three", 7, {"one two", "three"}},
      {"one two three", 3, {"one", "two", "thr", "ee"}},
      {"a\n\nb", -1, {"a", "", "b"}},
      {"ab   cd", 3, {"ab", "cd"}},
      {"abcdefgh", 3, {"abc", "def", "gh"}},
      {"中文字幕", 4, {"中文", "字幕"}},
      {"go 回家了", 4, {"go", "回家", "了"}},
      // Closing marks stay at the end of their line, opening ones go with what they open.
      {"中文，字幕", 4, {"中", "文，", "字幕"}},
      {"看《书》", 6, {"看", "《书》"}},
      {"好累啊……我", 6, {"好累", "啊……我"}},
      {"木材x5。", 4, {"木材", "x5。"}},
      {"共8枚。", 5, {"共", "8枚。"}},
      {"", 10, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.text << " at " << c.width;
}

TEST(TextLayout, CutsUtf8ByCharactersAndSurvivesBrokenBytes) {
  std::vector<char32_t> seen;
  // The first four characters take one, two, three and four bytes. 0xff can never start a
  // character and the final 0xe4 lacks its two following bytes; each yields one U+FFFD instead of
  // ending the walk or reading past the end.
  ForEachCharacter("a\xc3\xa9\xe4\xb8\xad\xf0\x9f\x8e\x81\xff\xe4", [&](char32_t c) { seen.push_back(c); });
  EXPECT_EQ(seen, (std::vector<char32_t>{'a', 0xe9, 0x4e2d, 0x1f381, 0xfffd, 0xfffd}));
  const std::vector<TextLine> lines = LayOutText("ab\xe4\xb8\xad", -1, Advance);
  ASSERT_EQ(lines.size(), 1u);
  // 1 + 1 + 2: the width counts three characters, not five bytes.
  EXPECT_EQ(lines[0].width, 4);
}

TEST(Text, TheMainFontMeasuresLatinAndCjkWithoutAnyRenderer) {
  StartNullRenderer();
  SetFont(MainFont(16));
  EXPECT_EQ(MainFont(16), GetFont());
  const double cjk = TextWidth("中文");
  // Bounds rather than an exact number, as the width depends on the font installed; two characters
  // at size 16 come to about 32.
  EXPECT_GT(cjk, 28);
  EXPECT_LE(cjk, 34);
  EXPECT_LT(TextWidth("il"), cjk);
  // The width of several lines is that of the widest.
  EXPECT_EQ(TextWidth("中文\n中"), cjk);
  EXPECT_EQ(TextHeight("a\nb"), 2 * TextHeight("a"));
  // An explicit separation replaces the font's own line height, so two lines give 2 * 30.
  EXPECT_EQ(TextHeight("a\nb", 30), 60);
  // Two characters fit in 40 and a third does not, hence three lines of two.
  EXPECT_EQ(TextHeight("一二三四五六", -1, 40), 3 * TextHeight("a"));
  EXPECT_LE(TextWidth("一二三四五六", -1, 40), 40);
}

TEST(Text, TheNullRendererMeasuresAsTheGlOneDoes) {
  const std::string texts[] = {"Wood x12", "Tillwick 的小岛", "a longer line that wraps here and there"};
  std::vector<double> measured;
  StartNullRenderer();
  SetFont(MainFont(14));
  // Width and height are stored in turn, and the second loop must read them back in the same
  // order.
  for (const std::string& text : texts) {
    measured.push_back(TextWidth(text, -1, 90));
    measured.push_back(TextHeight(text, -1, 90));
  }
  if (!StartHeadlessRenderer(32, 32)) GTEST_SKIP() << "no headless GL context on this machine";
  const SurfaceId surface = CreateSurface(200, 60);
  PushTarget(surface);
  std::size_t i = 0;
  for (const std::string& text : texts) {
    DrawTextExt(0, 0, text, -1, 90);
    // Measured after drawing with the GL renderer, so a size that shifts once glyphs are really
    // drawn would show up here.
    EXPECT_EQ(TextWidth(text, -1, 90), measured[i++]) << text;
    EXPECT_EQ(TextHeight(text, -1, 90), measured[i++]) << text;
  }
  PopTarget();
  StopRenderer();
}

TEST_F(RenderTest, TextIsDrawnInTheDrawColourWhereItWasMeasured) {
  SetFont(MainFont(16));
  const double width = TextWidth("中");
  const SurfaceId surface = Canvas(40, 40);
  SetColor(colors::kYellow);
  SetHAlign(HAlign::Right);
  DrawText(30, 10, "中");
  SetHAlign(HAlign::Left);
  PopTarget();
  int lit = 0, outside = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const std::uint32_t pixel = SurfaceGetPixel(surface, x, y);
      if ((pixel & 0xffffff) == 0) continue;
      EXPECT_EQ(pixel & 0xff0000, 0u);  // yellow has no blue
      ++lit;
      // Right alignment makes x 30 the end of the text, so its pixels must lie from 30 - width up
      // to, but not including, 30.
      if (x < 30 - width || x >= 30) ++outside;
    }
  }
  // Without this the test would pass when nothing was drawn at all.
  EXPECT_GT(lit, 20);
  EXPECT_EQ(outside, 0);
}

// The main font is looked up once in a process, so this runs where no text was set before.
TEST(Text, WithoutTheMainFontTheSpriteFontStandsIn) {
  InFreshProcess([] {
    // A font configuration that knows no folders finds no fonts.
    const std::string config = (std::filesystem::temp_directory_path() / "tillwick-no-fonts.conf").string();
    // The temporary stream closes at the end of this statement, so the file is complete before
    // fontconfig can read it.
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    // Must come before the first MainFont call, which settles the lookup for the whole process.
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    StartNullRenderer();
    SpriteInfo info{.name = "sprFontTest", .width = 6, .height = 9};
    for (int i = 0; i < 3; ++i) info.frames.push_back({0, i * 6, 0, 6, 9});
    // The returned id is not used: MainFont has to find this font by itself.
    SpriteFont(AddSprite(info), "abc", false, 1);
    SetFont(MainFont(20));
    // Three fixed cells of 6, each followed by a separation of 1: 3 * 7. The requested size of 20
    // plays no part.
    EXPECT_EQ(TextWidth("abc"), 21);
    EXPECT_EQ(TextHeight("abc"), 9);
    DrawText(0, 0, "abc");
    unsetenv("FONTCONFIG_FILE");
    std::remove(config.c_str());
  });
}

TEST(TextOutline, EightCopiesPerUnitOfScaleOnARingThatGrowsWithIt) {
  const struct {
    double xscale;
    std::size_t copies;
  } cases[] = {{1, 8}, {1.3, 11}, {2, 16}, {0.35, 3}, {0, 0}, {-1, 0}};
  // The count is 8 * xscale rounded up, so 1.3 gives 10.4 and thus 11 copies; zero and negative
  // scales give an empty ring.
  for (const auto& c : cases) {
    const std::vector<Vec2> ring = OutlineOffsets(c.xscale);
    EXPECT_EQ(ring.size(), c.copies) << c.xscale;
    for (const Vec2 offset : ring) EXPECT_NEAR(std::hypot(offset.x, offset.y), 1.5 * c.xscale, 1e-9);
  }
  const std::vector<Vec2> ring = OutlineOffsets(1);
  EXPECT_NEAR(ring[2].x, 0, 1e-9);  // the copy at 90 degrees lies above the text
  EXPECT_NEAR(ring[2].y, -1.5, 1e-9);
}

// The drawers differ in what they leave behind: the first resets alpha to 1, the second keeps the
// alpha it found, and the third leaves black and the alpha it was passed. Code that draws next
// depends on these differences.
TEST(TextOutline, EachDrawerLeavesTheStateItPromises) {
  StartNullRenderer();
  SetColor(colors::kRed);
  SetAlpha(0.3);
  DrawTextOutline(0, 0, "x", colors::kBlue, 0.5, 1, 1, 0);
  EXPECT_EQ(GetColor(), colors::kWhite);
  EXPECT_EQ(GetAlpha(), 1);
  SetAlpha(0.7);
  DrawTextOutlineColor(0, 0, "x", 1, 1, colors::kWhite, colors::kPurple);
  EXPECT_EQ(GetColor(), colors::kWhite);
  EXPECT_EQ(GetAlpha(), 0.7);
  DrawTextOutlineColorAlpha(0, 0, "x", 1, 1, colors::kWhite, colors::kPurple, 0.4);
  EXPECT_EQ(GetColor(), colors::kBlack);
  EXPECT_EQ(GetAlpha(), 0.4);
  ResetDrawState(MainFont(12));
  EXPECT_EQ(GetHAlign(), HAlign::Center);
  EXPECT_EQ(GetVAlign(), VAlign::Middle);
  EXPECT_EQ(GetFont(), MainFont(12));
}

}  // namespace

namespace {

TEST_F(RenderTest, SpriteFontsSetProportionalGlyphsSideBySide) {
  // Glyphs in 4x4 cells: "i" is one red column, trimmed to it at x 1; "m" is a green 3x4 block.
  Paint(0, 0, 1, 4, colors::kRed);
  Paint(4, 0, 3, 4, colors::kLime);
  UsePage();
  SpriteInfo info{.name = "sprFont", .width = 4, .height = 4};
  info.frames.push_back({kPage, 0, 0, 1, 4, 1, 0});
  info.frames.push_back({kPage, 4, 0, 3, 4, 0, 0});
  const SpriteId glyphs = AddSprite(info);
  const FontId proportional = SpriteFont(glyphs, "im", true, 1);
  const FontId fixed = SpriteFont(glyphs, "im", false, 0);
  SetFont(proportional);
  // A proportional glyph advances by its trimmed width plus the separation, 1 + 1 for "i" and 3 +
  // 1 for "m"; the separation after the last glyph counts too.
  EXPECT_EQ(TextWidth("imi"), 2 + 4 + 2);
  EXPECT_EQ(TextWidth("i i"), 2 + 3 + 2);
  EXPECT_EQ(TextWidth("Imi"), 2 + 4 + 2) << "a capital the font lacks borrows its small letter";
  const SurfaceId surface = Canvas(24, 12);
  DrawText(0, 0, "mi");
  SetFont(fixed);
  DrawText(0, 6, "Im");
  PopTarget();
  // Proportional text ignores the trim offset: "m" covers x 0 to 2, x 3 is the separation, and "i"
  // starts directly at 4.
  EXPECT_EQ(SurfaceGetPixel(surface, 2, 1), Rgba(colors::kLime));
  EXPECT_EQ(SurfaceGetPixel(surface, 3, 1), Rgba(colors::kBlack));
  EXPECT_EQ(SurfaceGetPixel(surface, 4, 1), Rgba(colors::kRed));
  // In the fixed font each glyph keeps its full cell of 4 and its offset, so the red column sits
  // at x 1 and "m" begins at 4.
  EXPECT_EQ(SurfaceGetPixel(surface, 0, 7), Rgba(colors::kBlack));
  EXPECT_EQ(SurfaceGetPixel(surface, 1, 7), Rgba(colors::kRed));
  EXPECT_EQ(SurfaceGetPixel(surface, 4, 7), Rgba(colors::kLime));
  EXPECT_EQ(SurfaceGetPixel(surface, 7, 7), Rgba(colors::kBlack));
}

// Shrunk pixel by pixel, a CJK character loses strokes and reads as another; drawn smaller than the
// font's size it shows the glyph the font renders at the size it covers.
TEST_F(RenderTest, MainFontTextDrawnSmallShowsTheGlyphsOfTheSizeItCovers) {
  const auto draw = [](int pixelSize, double scale) {
    SetFont(MainFont(pixelSize));
    const SurfaceId surface = Canvas(40, 20);
    DrawTextTransformed(2, 2, "拥量", scale, scale, 0);
    PopTarget();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 40; ++x) pixels.push_back(SurfaceGetPixel(surface, x, y));
    }
    return pixels;
  };
  const auto small = draw(12, 1);
  ASSERT_GT(std::count_if(small.begin(), small.end(), [](std::uint32_t p) { return (p & 0xffffff) != 0; }),
            40)
      << "the main font is installed";
  // 16 * 0.75 covers 12 pixels, so the whole picture must equal the one drawn from the size 12
  // font unscaled.
  EXPECT_EQ(draw(16, 0.75), small);
  // Rules out a match that comes from ignoring size and scale altogether.
  EXPECT_NE(draw(16, 1), small);
}

TEST_F(RenderTest, ASpriteFontBorrowsTheCjkCharactersItLacksFromTheMainFont) {
  Paint(0, 0, 2, 24, colors::kRed);
  UsePage();
  SpriteInfo info{.name = "sprTallFont", .width = 4, .height = 24};
  info.frames.push_back({kPage, 0, 0, 2, 24, 0, 0});
  const FontId sprite = SpriteFont(AddSprite(info), "i", true, 1);
  // 18 is the size at which the 24 high sprite font is expected to borrow, so this width can be
  // compared with the borrowed one.
  SetFont(MainFont(18));
  const double cjk = TextWidth("中");
  ASSERT_GT(cjk, 10) << "the main font is installed";
  SetFont(sprite);
  // "i" takes 2 + 1, and the borrowed character gets the sprite font's separation of 1 as well.
  EXPECT_EQ(TextWidth("i中"), 3 + cjk + 1);
  EXPECT_EQ(TextWidth("i?"), 3 + 2 + 1) << "a Latin character it lacks only keeps its place";
  EXPECT_EQ(TextHeight("中"), 24);
  const SurfaceId surface = Canvas(40, 30);
  SetColor(colors::kYellow);
  DrawText(0, 0, "i中");
  PopTarget();
  int lit = 0;
  for (int y = 0; y < 30; ++y) {
    // Starts at x 3, past the advance of "i", so only pixels of the borrowed character are
    // counted.
    for (int x = 3; x < 40; ++x) lit += (SurfaceGetPixel(surface, x, y) & 0xffffff) != 0;
  }
  EXPECT_GT(lit, 20);
}

}  // namespace
