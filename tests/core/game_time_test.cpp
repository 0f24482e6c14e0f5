/*
 * Checks how seconds and 60-a-second ticks are written as clock text.
 */
#include "core/game_time.h"

#include <gtest/gtest.h>

TEST(GameTime, TimesReadAsClocks) {
  EXPECT_EQ(SecondsToClock(75.5), "1:15.50");
  EXPECT_EQ(SecondsToClock(3725.25), "1:02:05.25");
  EXPECT_EQ(SecondsToClock(36000), "10:00:00.00");
  EXPECT_EQ(SecondsToClock(-3), "0:00.00");
  // Hundredths are cut, not rounded, so 59.999 never shows as 60.00.
  EXPECT_EQ(SecondsToClock(59.999), "0:59.99");
  EXPECT_EQ(TimeDecode(5430, false, false), "00:01:30");
  EXPECT_EQ(TimeDecode(5430, true, false), "01:30");
  // 222000 / 60 is 3700 seconds, or 1:01:40; the short form drops the hour.
  EXPECT_EQ(TimeDecode(222000, false, false), "01:01:40");
  EXPECT_EQ(TimeDecode(222000, true, false), "01:40");
  // The literal is split because a hex escape would swallow the digits after it.
  EXPECT_EQ(TimeDecode(0, false, true), "00\xEF\xBC\x9A"
                                        "00\xEF\xBC\x9A"
                                        "00");
  EXPECT_EQ(TimeDecode(100 * 3600 * 60, false, false), "100:00:00");
  EXPECT_EQ(ToMinutes(2), 7200);
}
