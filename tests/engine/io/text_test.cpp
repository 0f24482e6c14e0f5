/*
 * Checks string functions that count in UTF-8 characters from 1, next to others that work on
 * single bytes. Positions out of range give an empty string, -1 or unchanged text rather than an
 * error.
 */
#include "engine/io/text.h"

#include <gtest/gtest.h>

// "é" is two bytes and "水" three; "\xff" is a stray byte that counts as one character.
TEST(Text, CountsAndCutsByCharacters) {
  // The literal is split because a hex escape takes every hex digit that follows, and "b" is one.
  const std::string text = "a\xc3\xa9\xe6\xb0\xb4\xff"
                           "b";  // a é 水 \xff b
  EXPECT_EQ(TextLength(text), 5);
  EXPECT_EQ(TextCharAt(text, 3), "\xe6\xb0\xb4");
  EXPECT_EQ(TextCharAt(text, 0), "");
  EXPECT_EQ(TextCharAt(text, 6), "");
  EXPECT_EQ(TextCodeAt(text, 2), 0xE9);
  EXPECT_EQ(TextCodeAt(text, 3), 0x6C34);
  EXPECT_EQ(TextCodeAt(text, 4), 0xFF);
  EXPECT_EQ(TextCodeAt(text, 9), -1);
  EXPECT_EQ(TextByteAt(text, 2), 0xC3);
  EXPECT_EQ(TextByteAt(text, 9), -1);

  // A count past the end is cut short. An index below 1 starts at the first character with the
  // count unchanged, so (-3, 2) still copies two characters.
  const struct {
    int index;
    int count;
    const char* copy;
    const char* deleted;
  } cases[] = {
      {2, 2, "\xc3\xa9\xe6\xb0\xb4",
       "a\xff"
       "b"},
      {1, 0, "",
       "a\xc3\xa9\xe6\xb0\xb4\xff"
       "b"},
      {4, 99,
       "\xff"
       "b",
       "a\xc3\xa9\xe6\xb0\xb4"},
      {-3, 2, "a\xc3\xa9",
       "\xe6\xb0\xb4\xff"
       "b"},
      {9, 2, "",
       "a\xc3\xa9\xe6\xb0\xb4\xff"
       "b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextCopy(text, c.index, c.count), c.copy) << c.index << "," << c.count;
    EXPECT_EQ(TextDelete(text, c.index, c.count), c.deleted) << c.index << "," << c.count;
  }
  EXPECT_EQ(TextInsert("-",
                       "a\xc3\xa9"
                       "b",
                       3),
            "a\xc3\xa9-b");
  EXPECT_EQ(TextInsert("-", "ab", 0), "-ab");
  EXPECT_EQ(TextInsert("-", "ab", 10), "ab-");
  EXPECT_EQ(TextSetByteAt("abc", 2, 0x41), "aAc");
  EXPECT_EQ(TextSetByteAt("abc", 4, 0x41), "abc");
}

TEST(Text, ChangesReplacesAndBuilds) {
  EXPECT_EQ(TextUpper("Stone \xc3\xa9 42"), "STONE \xc3\xa9 42");
  EXPECT_EQ(TextLower("Stone"), "stone");
  EXPECT_EQ(TextDigits("1.5x"), "15");
  EXPECT_EQ(TextLetters("a1-b\xc3\xa9"), "ab");
  EXPECT_EQ(TextLettersDigits("a1-b"), "a1b");
  EXPECT_EQ(TextReplace("aaa", "a", "bb"), "bbaa");
  // Inserted text is not searched again; otherwise the "a" in "ab" would match without end.
  EXPECT_EQ(TextReplaceAll("aaa", "a", "ab"), "ababab");
  EXPECT_EQ(TextReplaceAll("abc", "", "x"), "abc");
  // Matches do not overlap: "aaaaa" holds two separate pairs, though "aa" begins at four places.
  EXPECT_EQ(TextCount("aa", "aaaaa"), 2);
  EXPECT_EQ(TextHashToNewline("one#two"), "one\ntwo");
  EXPECT_EQ(TextFromCode(0x6C34), "\xe6\xb0\xb4");
  EXPECT_EQ(TextFromCode(0x1F600), "\xf0\x9f\x98\x80");
  // 0xD800 is a surrogate, which has no valid UTF-8 form.
  EXPECT_EQ(TextFromCode(0xD800), "");
  EXPECT_EQ(TextFromCode(-1), "");
  EXPECT_EQ(TextCodeAt(TextFromCode(0x10FFFF), 1), 0x10FFFF);
  EXPECT_EQ(TextFormatNumber(3.14159, 8, 2), "    3.14");
  // The width is a minimum, so a longer number is not cut.
  EXPECT_EQ(TextFormatNumber(-2, 1, 0), "-2");
  EXPECT_EQ(TextFormatNumber(-0.0, 3, 1), "0.0");
}
