/*
 * Checks how cutout widths in screen pixels become insets: on Android 132 at a ratio of 1.5 gives
 * 88 GUI pixels, a negative right cutout gives 0, and the other platforms tried have no inset.
 */
#include "platform/display_area.h"

#include <gtest/gtest.h>

#include "input/logical_input.h"

namespace {

TEST(DisplayArea, OnlyPhonesHaveCutoutsAndTheyAreGivenInGuiPixels) {
  SetScreenGuiRatio(1.5);
  SetDisplayCutouts(132, -20);
  GameInput().platform = Platform::Android;
  EXPECT_DOUBLE_EQ(GetSafeInsetLeft(), 132);
  EXPECT_DOUBLE_EQ(SafeInsetLeftGui(), 88);
  EXPECT_DOUBLE_EQ(GetSafeInsetRight(), 0);
  for (Platform platform : {Platform::Linux, Platform::Windows, Platform::Switch, Platform::XboxOne}) {
    GameInput().platform = platform;
    EXPECT_DOUBLE_EQ(SafeInsetLeftGui(), 0);
  }
  GameInput().platform = Platform::Linux;
  SetDisplayCutouts(0, 0);
  SetScreenGuiRatio(1);
}

}  // namespace
