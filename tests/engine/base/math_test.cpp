/*
 * Pins the edge cases of number conversion, angles and colours.
 */
#include "engine/base/math.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/base/color.h"

TEST(Math, EveryRealBecomesAnInteger) {
  EXPECT_EQ(ToInt(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(Floor(1e300), INT32_MAX);
  EXPECT_EQ(Ceil(-std::numeric_limits<double>::infinity()), INT32_MIN);
  EXPECT_EQ(ToInt(-2.9), -2);
  // Halves go to the even neighbour.
  EXPECT_EQ(Round(2.5), 2);
  EXPECT_EQ(Round(3.5), 4);
}

TEST(Math, AnglesTurnCounterclockwiseAndAreExactOnTheAxes) {
  // Y grows downward, so -5 is up, 90 degrees.
  EXPECT_EQ(PointDirection(0, 0, 0, -5), 90);
  EXPECT_EQ(PointDirection(0, 0, 0, 5), 270);
  EXPECT_EQ(LengthDirX(3, 90), 0);
  EXPECT_EQ(LengthDirY(3, 90), -3);
  EXPECT_EQ(AngleDifference(10, 350), 20);
}

TEST(Color, SurvivesHsvAndASlowFadeArrives) {
  Color color = Color::Hex(0x38a3d1);
  // Number keeps red in the lowest byte, the reverse of Hex.
  EXPECT_EQ(color.Number(), 0xd1a338u);
  EXPECT_EQ(Color::Hsv(color.Hue(), color.Saturation(), color.Value()), color);
  // From 250, a twentieth of the way is a quarter step; plain rounding would stall there.
  for (int frame = 0; frame < 120; ++frame) color = MergeColor(color, colors::kWhite, 0.05);
  EXPECT_EQ(color, colors::kWhite);
}
