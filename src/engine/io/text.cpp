/*
 * Offers text functions that count in characters or in bytes. The character functions rest on
 * Starts, which lists where each character begins, and on TextCopy, which cuts between two of
 * those offsets; deleting and inserting are sums of such copies and share its clamping. Each such
 * call scans the whole text again. Case, filter and search functions work on the bytes directly.
 */
#include "engine/io/text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/format.h"

namespace {

// The length in bytes of the character that starts at `at`: its lead byte's count when the bytes that
// follow fit it, else 1.
std::size_t CharSize(std::string_view text, std::size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  std::size_t size = 1;
  // Bytes that cannot lead a character, such as a stray continuation byte, 0xC1 or 0xF5, match no
  // range and keep size 1.
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
  }
  // A character cut off by the end of the text counts byte by byte.
  if (at + size > text.size()) return 1;
  for (std::size_t i = 1; i < size; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
  }
  return size;
}

// Byte offsets of every character start, and the text's end as the last entry.
std::vector<std::size_t> Starts(std::string_view text) {
  // "aé" gives 0, 1, 3. The extra end entry lets the last character be measured like the others,
  // and makes the size one more than the number of characters, even for an empty text.
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < text.size(); at += CharSize(text, at)) starts.push_back(at);
  starts.push_back(text.size());
  return starts;
}

// Joins the payload bits of one character: C3 A9 gives 3 << 6 | 0x29 = 0xE9. A stray byte gives
// its own value. The character must not be empty.
int CodeOf(std::string_view character) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(character[i]); };
  switch (character.size()) {
    case 2: return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3: return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    case 4: return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    default: return byte(0);
  }
}

std::string Keep(std::string_view text, bool letters, bool digits) {
  std::string kept;
  for (char c : text) {
    const bool isLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool isDigit = c >= '0' && c <= '9';
    // Bytes of multi-byte characters match neither range, so such characters drop out whole.
    if ((letters && isLetter) || (digits && isDigit)) kept += c;
  }
  return kept;
}

}  // namespace

int TextLength(std::string_view text) { return static_cast<int>(Starts(text).size() - 1); }

std::string TextCopy(std::string_view text, int index, int count) {
  const std::vector<std::size_t> starts = Starts(text);
  const int length = static_cast<int>(starts.size()) - 1;
  // From here on positions count from 0. For "héllo", index 2 and count 3, `first` is 1 and `last`
  // 4, which are byte offsets 1 and 5: "éll". An index past the end makes both equal to the
  // length, giving an empty text.
  const int first = std::clamp(index, 1, length + 1) - 1;
  const int last = std::clamp(first + std::max(count, 0), first, length);
  return std::string(
      text.substr(starts[static_cast<std::size_t>(first)],
                  starts[static_cast<std::size_t>(last)] - starts[static_cast<std::size_t>(first)]));
}

std::string TextCharAt(std::string_view text, int index) {
  // TextCopy would bring such an index to 1 and return the first character.
  if (index < 1) return {};
  return TextCopy(text, index, 1);
}

int TextCodeAt(std::string_view text, int index) {
  const std::string character = TextCharAt(text, index);
  return character.empty() ? -1 : CodeOf(character);
}

int TextByteAt(std::string_view text, int index) {
  if (index < 1 || index > static_cast<int>(text.size())) return -1;
  return static_cast<unsigned char>(text[static_cast<std::size_t>(index - 1)]);
}

std::string TextSetByteAt(std::string_view text, int index, int byte) {
  std::string changed(text);
  if (index >= 1 && index <= static_cast<int>(text.size())) {
    // Only the low eight bits are used, so 256 writes a zero byte.
    changed[static_cast<std::size_t>(index - 1)] = static_cast<char>(byte & 0xFF);
  }
  return changed;
}

std::string TextDelete(std::string_view text, int index, int count) {
  const int length = TextLength(text);
  // Joins what lies before the cut and what lies after: "abcdef" with index 3 and count 2 gives
  // "ab" + "ef". An index below 1 leaves the first part empty and counts the deletion from the
  // first character. `length` as a count simply means the rest.
  return TextCopy(text, 1, index - 1) + TextCopy(text, std::max(index, 1) + std::max(count, 0), length);
}

std::string TextInsert(std::string_view insert, std::string_view text, int index) {
  const int length = TextLength(text);
  return TextCopy(text, 1, index - 1) + std::string(insert) + TextCopy(text, std::max(index, 1), length);
}

std::string TextLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    // Plain ranges keep the result independent of the locale and leave UTF-8 sequences intact.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string TextUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string TextLetters(std::string_view text) { return Keep(text, true, false); }
std::string TextDigits(std::string_view text) { return Keep(text, false, true); }
std::string TextLettersDigits(std::string_view text) { return Keep(text, true, true); }

std::string TextReplace(std::string_view text, std::string_view from, std::string_view to) {
  std::string result(text);
  // An empty `from` would be found at the start and insert `to` there.
  if (from.empty()) return result;
  if (const std::size_t found = result.find(from); found != std::string::npos)
    result.replace(found, from.size(), to);
  return result;
}

std::string TextReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty `from` would match at the same place forever.
  if (from.empty()) return std::string(text);
  std::string result;
  std::size_t at = 0;
  // The search goes on in the original text behind each match, so text put in is not searched
  // again: "a" to "aa" turns "aba" into "aabaa".
  for (std::size_t found; (found = text.find(from, at)) != std::string_view::npos; at = found + from.size()) {
    result += text.substr(at, found - at);
    result += to;
  }
  result += text.substr(at);
  return result;
}

int TextCount(std::string_view needle, std::string_view text) {
  if (needle.empty()) return 0;
  int count = 0;
  for (std::size_t at = text.find(needle); at != std::string_view::npos;
       at = text.find(needle, at + needle.size())) {
    ++count;
  }
  return count;
}

std::string TextHashToNewline(std::string_view text) { return TextReplaceAll(text, "#", "\n"); }

std::string TextFromCode(int code) {
  std::string out;
  // Surrogates are halves of UTF-16 pairs, not characters. Code 0 passes and gives one zero byte.
  if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    // The reverse of CodeOf: 0xE9 becomes C3 A9.
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

std::string TextFormatNumber(double value, int width, int decimals) {
  // Adding 0.0 turns negative zero into zero, so no "-0" is printed for it.
  const std::string number = Format("{:.{}f}", value + 0.0, std::clamp(decimals, 0, 20));
  // A number wider than `width` is not cut; 3.14159 with width 8 and 2 decimals gets four spaces
  // before "3.14".
  const int pad = std::clamp(width, 0, 1024) - static_cast<int>(number.size());
  return pad > 0 ? std::string(static_cast<std::size_t>(pad), ' ') + number : number;
}
