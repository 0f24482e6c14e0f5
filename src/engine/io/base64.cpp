/*
 * Turns bytes into base64 text three at a time and back again four characters at a time. Both
 * directions gather 24 bits in an unsigned `group` and share one alphabet, from which the reverse
 * table is built at compile time, so the two cannot disagree.
 */
#include "engine/io/base64.h"

#include <array>

#include "engine/base/format.h"

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> MakeDecodeTable() {
  std::array<int, 256> table{};
  // Zero is the value of 'A', so -1 has to mark the bytes outside the alphabet.
  for (int& entry : table) entry = -1;
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<unsigned char>(kAlphabet[i])] = int(i);
  return table;
}
constexpr std::array<int, 256> kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // "Man" gives 0x4D616E, which splits into 19, 22, 5 and 46, so "TWFu".
    const unsigned group = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    for (int shift : {18, 12, 6, 0}) text += kAlphabet[(group >> shift) & 63];
  }
  const std::size_t left = bytes.size() - i;
  if (left > 0) {
    const unsigned group = bytes[i] << 16 | (left == 2 ? bytes[i + 1] << 8 : 0);
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += left == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

IoResult<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
  using Result = IoResult<std::vector<std::uint8_t>>;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  unsigned group = 0;
  int count = 0;  // characters in the current group of four
  int padding = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    // Blanks were skipped above, so they may stand between or after the padding, but no other
    // character may.
    if (padding > 0) return Result::Fail(Format("base64: padding before the end, at character {}", at + 1));
    if (kDecode[c] < 0) return Result::Fail(Format("base64: character {} does not belong to it", at + 1));
    group = group << 6 | static_cast<unsigned>(kDecode[c]);
    if (++count == 4) {
      bytes.push_back(static_cast<std::uint8_t>(group >> 16));
      bytes.push_back(static_cast<std::uint8_t>(group >> 8));
      bytes.push_back(static_cast<std::uint8_t>(group));
      group = 0;
      count = 0;
    }
  }
  // One character carries only 6 bits, too few for a byte.
  if (count == 1) return Result::Fail("base64: the text ends with a lone character");
  if (padding > 2 || (padding > 0 && count + padding != 4)) return Result::Fail("base64: wrong padding");
  // Two characters hold 12 bits, of which the low 4 are filler: "TQ" gives 1232, and 1232 >> 4 is
  // 77, 'M'.
  if (count == 2) bytes.push_back(static_cast<std::uint8_t>(group >> 4));
  if (count == 3) {
    bytes.push_back(static_cast<std::uint8_t>(group >> 10));
    bytes.push_back(static_cast<std::uint8_t>(group >> 2));
  }
  return bytes;
}
