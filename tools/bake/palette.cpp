/*
 * Reads a palette line by line into a map from character to colour, and Find looks characters up
 * in it while sprites are drawn from rows of text.
 */
#include "palette.h"

#include <charconv>

#include "source_error.h"
#include "text_lines.h"

Palette Palette::Parse(const std::string& text, const std::string& file) {
  Palette palette;
  for (const SourceLine& line : SplitSourceLines(text)) {
    WordReader words(file, line, 0);
    const std::string key = words.TakeWord("a character");
    if (key.size() != 1 || key == ".") words.Fail("a colour is named by one character other than \".\"");
    const std::string hex = words.TakeWord("a colour as RRGGBB");
    unsigned value = 0;
    const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    // from_chars stops at the first character that is no hex digit, so "12GG45" parses as 12; only
    // the test of the end pointer reveals the rest.
    if (hex.size() != 6 || error != std::errc() || end != hex.data() + hex.size()) {
      words.Fail("expected a colour as RRGGBB, found \"" + hex + "\"");
    }
    int alpha = 255;
    if (!words.Done()) alpha = words.TakeInt("an alpha");
    if (alpha < 1 || alpha > 255) words.Fail("alpha runs from 1 to 255");
    words.ExpectEnd();
    // The casts keep the low eight bits: FF8000 becomes 255, 128, 0.
    const Pixel color{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                      static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(alpha)};
    // emplace leaves an existing entry alone and reports it, which is how a repeated character is
    // noticed.
    if (!palette.colors.emplace(key[0], color).second) words.Fail("\"" + key + "\" is given twice");
  }
  return palette;
}

Palette Palette::Load(const std::string& path) { return Parse(ReadSourceFile(path), path); }

const Pixel* Palette::Find(char c) const {
  const auto found = colors.find(c);
  return found == colors.end() ? nullptr : &found->second;
}
