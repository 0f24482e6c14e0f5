#include "platform/display_area.h"

#include <gtest/gtest.h>

#include "input/logical_input.h"

namespace {

TEST(DisplayArea, TheGuiTakesTheDisplaysShape) {
  struct Case {
    int width, height;
    GuiSize gui;
  };
  for (const Case& c : {Case{2400, 1080, {1600, 720, 1.5}}, Case{2048, 1536, {1280, 960, 1}},
                        Case{1280, 720, {1280, 720, 1}}, Case{1920, 1080, {1280, 720, 1.5}}}) {
    const GuiSize gui = GuiSizeForDisplay(c.width, c.height);
    EXPECT_EQ(gui.width, c.gui.width) << c.width << "x" << c.height;
    EXPECT_EQ(gui.height, c.gui.height) << c.width << "x" << c.height;
    EXPECT_DOUBLE_EQ(gui.screenGuiRatio, c.gui.screenGuiRatio) << c.width << "x" << c.height;
  }
}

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
