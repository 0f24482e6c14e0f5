#pragma once

#include <string>
#include <string_view>

// Text functions of the game and of the mod API. Text is UTF-8 and is counted in characters, never cut
// inside one; a byte that does not belong to a well-formed character counts as a character of its own.
// Positions count from 1, as the mod API's functions take them (the script language's own functions
// count from 0 and find their positions themselves). Nothing here fails: a position outside the text
// is brought to its nearest end, or finds nothing.

int TextLength(std::string_view text);
// `count` characters from `index`.
std::string TextCopy(std::string_view text, int index, int count);
// The character at `index`, or "" outside the text.
std::string TextCharAt(std::string_view text, int index);
// The code of the character at `index`, or -1 outside the text.
int TextCodeAt(std::string_view text, int index);
// The byte at `index` counted in bytes, or -1 outside the text.
int TextByteAt(std::string_view text, int index);
// The text with the byte at `index` (in bytes) replaced; outside the text it stays as it is.
std::string TextSetByteAt(std::string_view text, int index, int byte);
std::string TextDelete(std::string_view text, int index, int count);
// `insert` put in before the character at `index`; past the end it is appended.
std::string TextInsert(std::string_view insert, std::string_view text, int index);
// Only the letters A to Z change case; every other character stays as it is.
std::string TextLower(std::string_view text);
std::string TextUpper(std::string_view text);
// Keep only the ASCII letters, the digits, or both.
std::string TextLetters(std::string_view text);
std::string TextDigits(std::string_view text);
std::string TextLettersDigits(std::string_view text);
std::string TextReplace(std::string_view text, std::string_view from, std::string_view to);
std::string TextReplaceAll(std::string_view text, std::string_view from, std::string_view to);
// Occurrences that do not overlap, counted from the start.
int TextCount(std::string_view needle, std::string_view text);
// "#" becomes a line break, as old texts wrote them.
std::string TextHashToNewline(std::string_view text);
// The character of a Unicode code; codes that are no character give "".
std::string TextFromCode(int code);
// `value` with `decimals` digits after the point, padded with spaces on the left to `width` characters.
std::string TextFormatNumber(double value, int width, int decimals);
