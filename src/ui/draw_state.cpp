/*
 * Holds the shared sprite fonts and the default draw state. BuildGameFonts fills the one GameFonts
 * object that Fonts hands out by reference, so it has to run before a font is taken from there.
 * IsFontWestern lets drawing code choose between a sprite font and the main font.
 */
#include "ui/draw_state.h"

#include <array>

#include "assets/art/fonts.h"
#include "core/game_options.h"
#include "core/options.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/text_outline.h"

namespace {

constexpr int kMainFontPixels = 16;

}  // namespace

GameFonts& Fonts() {
  static GameFonts fonts;
  return fonts;
}

void BuildGameFonts() {
  GameFonts& fonts = Fonts();
  // Proportional, no extra separation: the glyph sprites carry their own spacing column.
  if (!fonts.font) fonts.font = SpriteFont(sprFont, kFontGlyphs, true, 0);
  if (!fonts.fontUI) fonts.fontUI = SpriteFont(sprFontUI, kFontGlyphs, true, 0);
  if (!fonts.fontXp) fonts.fontXp = SpriteFont(sprFontXp, kFontXpGlyphs, true, 0);
}

FontId GetMainFont() { return MainFont(kMainFontPixels); }

FontId GetMainFontLarge() { return MainFont(3 * kMainFontPixels); }

void DrawReset() { ResetDrawState(GetMainFont()); }

bool IsFontWestern(std::string_view language) {
  // A language not listed counts as western. German is listed: kFontGlyphs has no a-umlaut or
  // sharp s.
  static constexpr std::array<std::string_view, 7> kOutlined = {
      "chinese", "chinese_traditional", "japanese", "russian", "korean", "thai", "german"};
  for (std::string_view outlined : kOutlined)
    if (language == outlined) return false;
  return true;
}

bool IsFontWestern() { return IsFontWestern(GameOptions().language); }
