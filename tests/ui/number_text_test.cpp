/*
 * Checks the number, time and colour helpers by their exact results, and which languages count as
 * western, the flag that tells the two text styles apart. The tests call plain functions, with no
 * world or renderer behind them.
 */
#include "ui/number_text.h"

#include <gtest/gtest.h>

#include "ui/draw_state.h"

TEST(NumberText, CountsPricesAndTimes) {
  EXPECT_EQ(NumDisplay(1500), "1500");
  EXPECT_EQ(NumDisplay("x3"), "x3");
  const std::pair<double, const char*> abbreviated[] = {
      {999, "999"}, {1000, "1,000"}, {16777215, "16,777,215"}, {12.9, "12"}, {0, "0"}, {123456, "123,456"}};
  for (const auto& [number, text] : abbreviated) EXPECT_EQ(StringAbbreviate(number), text) << number;
  // The fraction is rounded here, 999.6 to 1000, while StringAbbreviate above cuts 12.9 down to
  // 12.
  EXPECT_EQ(StringNumSeperator(999.6, ",", 3), "1,000");
  EXPECT_EQ(StringNumSeperator(16777215, " ", 3), "16 777 215");
  EXPECT_EQ(StringNumSeperator(1234, ".", 2), "12.34");
  EXPECT_EQ(StringNumSeperator(999, ",", 3), "999");
  EXPECT_EQ(StringLpad(7, "0", 2), "07");
  EXPECT_EQ(StringLpad(123, "0", 2), "123");
  EXPECT_EQ(StringLpad(12, "0", 2), "12");
  EXPECT_EQ(StringLpad(5, "0", 0), "5");
  // Padding goes on in whole copies: a second "ab" would make five characters, past the wanted
  // four.
  EXPECT_EQ(StringLpad(5, "ab", 4), "ab5");
  // Minutes do not roll over into hours: 3725 = 62 * 60 + 5.
  const std::pair<double, const char*> times[] = {
      {65, "01:05"}, {600, "10:00"}, {59.9, "00:59"}, {3725, "62:05"}};
  for (const auto& [seconds, text] : times) EXPECT_EQ(DrawTime(seconds), text) << seconds;
}

TEST(NumberText, RainbowBlendKeepsItsEnds) {
  const Color red{252, 69, 73};
  const Color orange{255, 111, 71};
  // Compared with the colour rebuilt from its own hue, saturation and value, since that round trip
  // may shift it slightly.
  EXPECT_EQ(MergeColorRainbow(red, orange, 0), Color::Hsv(red.Hue(), red.Saturation(), red.Value()));
  EXPECT_EQ(MergeColorRainbow(red, orange, 1), Color::Hsv(orange.Hue(), orange.Saturation(), orange.Value()));
}

TEST(DrawState, TextStyleFollowsTheLanguage) {
  for (const char* western : {"english", "french", "spanish", "portuguese", "turkish"})
    EXPECT_TRUE(IsFontWestern(western)) << western;
  for (const char* outlined :
       {"chinese", "chinese_traditional", "japanese", "russian", "korean", "thai", "german"})
    EXPECT_FALSE(IsFontWestern(outlined)) << outlined;
}
