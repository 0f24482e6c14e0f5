/*
 * Checks the default places of the touch controls against sums done here from the art sizes, the
 * GUI size and the notch, then checks how a first run writes such places into the option presets.
 * The first test needs no options; the second keeps one Options object through several runs, so
 * its steps depend on their order.
 */
#include "input/touch_layout.h"

#include <gtest/gtest.h>

namespace {

constexpr TouchArt kArt{
    .stickWidth = 48, .stickHeight = 44, .buttonWidth = 40, .glyphWidth = 24, .glyphHeight = 20};
constexpr double kW = 1280;
constexpr double kH = 720;
constexpr double kNotch = 30;

void ExpectPlace(const TouchPlace& place, double x, double y, double size) {
  EXPECT_DOUBLE_EQ(place.x, x);
  EXPECT_DOUBLE_EQ(place.y, y);
  EXPECT_DOUBLE_EQ(place.size, size);
  EXPECT_DOUBLE_EQ(place.opacity, 1);
}

}  // namespace

// The positions as the layout is built up from its columns and rows, worked out apart from the code.
TEST(TouchLayout, DefaultsSitWhereTheColumnsAndRowsPutThem) {
  // With a button width of 40 these come to right 1235, left 1200 and top 650. The action button
  // then lands at 1067.5, 679 and the dash button at 1157.5, 634.
  const double b = kArt.buttonWidth;
  const double right = kW - b / 2 - 25;
  const double left = right - b / 2 - 15;
  const double top = kH - 1.5 * b - 10;
  ExpectPlace(TouchLayoutDefaults(TouchControl::Stick, kArt, kW, kH, kNotch), 48 / 2.0 + 30 + 120,
              kH - (44 / 2.0 + 30) - 40, 1);
  // The right-hand cluster moves left by the notch as a whole.
  ExpectPlace(TouchLayoutDefaults(TouchControl::Action, kArt, kW, kH, kNotch),
              -70 - 50 + (right + left) / 2 - kNotch, 25 - 24 + top + 0.7 * b, 1);
  ExpectPlace(TouchLayoutDefaults(TouchControl::Dash, kArt, kW, kH, kNotch),
              -50 + (right + left) / 2 + b / 2 - kNotch, -40 - 24 + top + 0.7 * b + b / 2, 1);
  // Gives 1219.6 here; the Y button sits 46 further left, at 1173.6, on the same row.
  const double xX = kW - 10 - 1.7 * 24 / 2 - kNotch;
  ExpectPlace(TouchLayoutDefaults(TouchControl::InteractX, kArt, kW, kH, kNotch), xX, kH - 100 - 2 * 1.7 * 20,
              1.5);
  ExpectPlace(TouchLayoutDefaults(TouchControl::InteractY, kArt, kW, kH, kNotch), xX - 1.5 * 24 - 10,
              kH - 100 - 2 * 1.7 * 20, 1.5);
}

TEST(TouchLayout, FirstRunFillsEveryPresetOnceAndLeavesAStoredLayoutAlone) {
  Options options;
  // Set against the default on purpose, so that the reset to a floating stick can be seen.
  options.touchStickFixed = true;
  EXPECT_TRUE(FirstRunTouchLayout(options, kArt, kW, kH, 0));
  EXPECT_EQ(options.touchPreset, 1);
  EXPECT_FALSE(options.touchStickFixed);
  for (TouchControl control : {TouchControl::Stick, TouchControl::Action, TouchControl::Dash,
                               TouchControl::InteractX, TouchControl::InteractY}) {
    const TouchPlace first = options.Place(1, control);
    EXPECT_GT(first.size, 0);
    for (int preset : {2, 3}) {
      EXPECT_DOUBLE_EQ(options.Place(preset, control).x, first.x);
      EXPECT_DOUBLE_EQ(options.Place(preset, control).y, first.y);
    }
  }
  // The slots in the layout's reserved blocks stay as they were.
  EXPECT_EQ(options.Place(1, TouchControl::ShortcutA).size, 0);

  // Another display later: the stored layout keeps its positions.
  Options laidOut = options;
  // A preset is already chosen, so the call returns false and writes nothing, even for a larger
  // display.
  EXPECT_FALSE(FirstRunTouchLayout(options, kArt, 2400, 1080, 0));
  EXPECT_DOUBLE_EQ(options.Place(2, TouchControl::Dash).x, laidOut.Place(2, TouchControl::Dash).x);
  // Presets 2 to 4 count as laid out just as 1 does.
  for (int preset : {2, 3, 4}) {
    options.touchPreset = preset;
    EXPECT_FALSE(FirstRunTouchLayout(options, kArt, kW, kH, 0));
  }
}
