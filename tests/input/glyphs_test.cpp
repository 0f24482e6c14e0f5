#include "input/glyphs.h"

#include <gtest/gtest.h>

#include "assets/art/glyphs.h"
#include "input_fixture.h"

using L = LogicalInput;

TEST_F(InputTest, GlyphFramesFollowSlotZeroOfTheActiveSide) {
  struct Case {
    InputMethod method;
    L input;
    int code;  // put in slot 0 of the side's table; 0 keeps the default
    int frame;
  };
  const Case cases[] = {
      {InputMethod::KeyboardMouse, L::Interact, 0, 29},           // E
      {InputMethod::KeyboardMouse, L::Up, vk::kF1 + 10, 11},      // F11: the first of its two frames
      {InputMethod::KeyboardMouse, L::Up, vk::kEnter, 31},        // Enter, also listed twice
      {InputMethod::KeyboardMouse, L::Up, vk::kEquals, 58},       // and the equals key
      {InputMethod::KeyboardMouse, L::X, 0, 86},                  // the left mouse button
      {InputMethod::KeyboardMouse, L::B, 0, 88},                  // the right one
      {InputMethod::KeyboardMouse, L::DPad, 0, 89},               // unbound
      {InputMethod::KeyboardMouse, L::Up, vk::kNumpad0 + 5, -1},  // a key with no picture
      {InputMethod::Gamepad1, L::Up, 0, 1},                       // pad up; the stick in slot 1 is not shown
      {InputMethod::Gamepad3, L::Up, -pad::kLeftStickY, 20},
      {InputMethod::Gamepad1, L::Right, pad::kRightStickX, 25},
      {InputMethod::Gamepad1, L::Left, -pad::kRightStickY, 24},
      {InputMethod::Gamepad1, L::Start, 0, 16},
      {InputMethod::Gamepad1, L::Space, 0, 17},  // unbound on the pad
      {InputMethod::Touch, L::Interact, 0, 7},   // the interact X picture of the touch sheet
      {InputMethod::NotChosen, L::Y, 0, 10},
      {InputMethod::Gamepad1, L::Y, vk::Key('Q'), -1},  // a keyboard code in the pad table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.input) << " " << c.code);
    InputInit();
    UseMethod(c.method);
    if (c.code != 0)
      (c.method == InputMethod::KeyboardMouse ? KeyboardBinding(c.input) : GamepadBinding(c.input))[0] =
          c.code;
    EXPECT_EQ(GlyphFind(c.input), c.frame);
  }
}

TEST_F(InputTest, GlyphSheetByPlatformMethodAndStyle) {
  struct Case {
    GamePlatform platform;
    InputMethod method;
    GlyphStyle style;
    SpriteId sheet;
  };
  const Case cases[] = {
      {GamePlatform::Windows, InputMethod::Gamepad1, GlyphStyle::Switch, sprGlyphsNintendoSwitch},
      {GamePlatform::Windows, InputMethod::KeyboardMouse, GlyphStyle::Switch, sprGlyphsKeyboardNew},
      {GamePlatform::Linux, InputMethod::Touch, GlyphStyle::Ps4, sprGlyphsPS4},
      {GamePlatform::MacOs, InputMethod::NotChosen, GlyphStyle::Xbox, sprGlyphsXboxOne},
      {GamePlatform::Uwp, InputMethod::Touch, GlyphStyle::Ps4, sprGlyphsPS4},
      {GamePlatform::Uwp, InputMethod::KeyboardMouse, GlyphStyle::Ps4, sprGlyphsKeyboardNew},
      {GamePlatform::Android, InputMethod::Touch, GlyphStyle::Ps4, sprGlyphsMobileTouch},
      {GamePlatform::Ios, InputMethod::Gamepad1, GlyphStyle::Ps4, sprGlyphsPS4},
      {GamePlatform::Android, InputMethod::KeyboardMouse, GlyphStyle::Switch, sprGlyphsNintendoSwitch},
      {GamePlatform::Ps4, InputMethod::Gamepad1, GlyphStyle::Switch, sprGlyphsPS4},
      {GamePlatform::Switch, InputMethod::Touch, GlyphStyle::Xbox, sprGlyphsNintendoSwitch},
      {GamePlatform::XboxOne, InputMethod::Gamepad1, GlyphStyle::Ps4, sprGlyphsXboxOne},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.platform));
    GameInput().platform = c.platform;
    UseMethod(c.method);
    GameOptions().glyphFormat = c.style;
    EXPECT_EQ(Glyph(), c.sheet);
  }
}
