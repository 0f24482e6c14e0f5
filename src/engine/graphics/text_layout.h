#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

// Text as the renderer lays it out, apart from any font: UTF-8 taken a character at a time, and lines
// filled word by word, or character by character for scripts written without spaces.

// The bytes of the character that starts at `at`: 1 for a byte that starts no valid sequence.
std::size_t CharacterLength(std::string_view text, std::size_t at);
// The code point of one character as CharacterLength cut it; U+FFFD for a stray byte.
char32_t DecodeCharacter(std::string_view character);
void ForEachCharacter(std::string_view text, const std::function<void(char32_t)>& visit);
// Chinese, Japanese and Korean text may break before and after any of these characters.
bool BreaksAnywhere(char32_t c);

struct TextLine {
  std::string_view text;
  double width = 0;
};
// "\n" always breaks; a positive `width` also breaks lines that would grow wider than it.
std::vector<TextLine> LayOutText(std::string_view text, double width,
                                 const std::function<double(char32_t)>& advance);
