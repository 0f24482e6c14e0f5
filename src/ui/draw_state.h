#pragma once

#include <string_view>

#include "engine/base/asset_ids.h"

// The draw state that every piece of drawing code starts from and returns to, the game's fonts, and the
// choice between its two text styles. Western languages are drawn plainly in the sprite font `font`;
// the others, whose glyphs only the main font has, are drawn outlined in the main font.

// The three sprite fonts, built once at start-up from the glyph sprites of the ui art.
struct GameFonts {
  // Plain world and menu text.
  FontId font;
  // The menu toolkit's text where a node asks for the western style.
  FontId fontUI;
  // Experience and number pop-ups.
  FontId fontXp;
};
GameFonts& Fonts();
// Builds the three fonts from their sprites; needs the sprite bank loaded. Building again keeps the ids.
void BuildGameFonts();

// The glyph orders of the font sprites: frame i draws the i-th character.
inline constexpr std::string_view kFontGlyphs =
    "?!"
    "0123456789a\u00e1\u00e0\u00e2\u00e3\u00e6bc\u00e7de\u00ea\u00e9\u00e8\u00ebfg\u011fhi\u0131\u00ed\u00ee"
    "\u00efjklmn\u00f1o\u00f3\u00f5\u00f6\u00f4\u0153pqrs\u015ftu\u00fa\u00f9\u00fc\u00fbvwxyz/"
    ".:,_-\u00a8'%X()+"
    "\u221eCHTEPUR";
inline constexpr std::string_view kFontXpGlyphs =
    "+0123456789XPa\u00e1\u00e0\u00e2\u00e3\u00e6bc\u00e7de\u00ea\u00e9\u00e8\u00ebfg\u011fhi\u0131\u00ed"
    "\u00ee"
    "\u00efjklmn\u00f1o\u00f3\u00f5\u00f6\u00f4\u0153pqrs\u015ftu\u00fa\u00f9\u00fc\u00fbvwxyz!:";

// The main text font, whatever the language and whoever draws.
FontId GetMainFont();
// The main font at three times its size, for the texts that are drawn at a third or less of their size
// (speech, slot counts), as the sprite fonts are, so that they stay sharp.
FontId GetMainFontLarge();
// Alpha 1, white, normal blending, no flat colour, the main font, text centred both ways.
void DrawReset();
// False for the languages whose glyphs only the main font has.
bool IsFontWestern(std::string_view language);
// The same for the language the player has chosen.
bool IsFontWestern();
