/*
 * Finds character borders in UTF-8 by telling continuation bytes, whose top two bits are 10, from
 * the bytes that start a character.
 */
#include "engine/input/typing.h"

namespace {

bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

// For a two-byte character the loop takes the second byte and the last line the first.
void DropLastCharacter(std::string& text) {
  while (!text.empty() && IsContinuation(text.back())) text.pop_back();
  if (!text.empty()) text.pop_back();
}

int CountCharacters(std::string_view text) {
  int count = 0;
  for (char byte : text) count += !IsContinuation(byte);
  return count;
}

std::string LastCharacter(std::string_view text) {
  std::size_t start = text.empty() ? 0 : text.size() - 1;
  while (start > 0 && IsContinuation(text[start])) --start;
  return std::string(text.substr(start));
}

// With "abcd" and a limit of 2 the excess is 2, so two characters are cut and "cd" stays.
void KeepLastCharacters(std::string& text, int limit) {
  int excess = CountCharacters(text) - limit;
  if (excess <= 0) return;
  std::size_t cut = 0;
  while (cut < text.size() && excess > 0) {
    ++cut;
    while (cut < text.size() && IsContinuation(text[cut])) ++cut;
    --excess;
  }
  text.erase(0, cut);
}
