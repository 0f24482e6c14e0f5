/*
 * Checks the options in their two forms: numbered slots, which hold a number or a text, and the
 * settings page, where arrows step one option at a time. The slot tests make sure that no two
 * touch settings share a slot and that a refused write leaves the value alone. The stepping tests
 * pass in a context with the languages and the connected devices, because the allowed input
 * methods depend on it. NormalizeInputMethod applies the same device rules to a value that is
 * already stored.
 */
#include "core/options.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

TEST(Options, EachOfThe122SlotsHasOnePlace) {
  std::set<int> touchSlots;
  for (int preset = 1; preset <= kTouchPresets; ++preset) {
    for (int control = 0; control < static_cast<int>(TouchControl::Count); ++control) {
      for (int field = 0; field < 4; ++field)
        touchSlots.insert(TouchSlot(static_cast<TouchControl>(control), preset, field));
    }
  }
  // The set drops duplicates, so 96 entries between 26 and 121 (121 - 26 + 1 = 96) mean that every
  // slot in that range is used exactly once.
  EXPECT_EQ(touchSlots.size(), 96u);
  EXPECT_EQ(*touchSlots.begin(), 26);
  EXPECT_EQ(*touchSlots.rbegin(), 121);
  EXPECT_EQ(TouchSlot(TouchControl::ShortcutA, 2, 0), 40);
  EXPECT_EQ(TouchSlot(TouchControl::ShortcutA, 3, 3), 49);
  EXPECT_EQ(TouchSlot(TouchControl::Dash, 1, 2), 92);
  EXPECT_EQ(TouchSlot(TouchControl::InteractY, 2, 1), 111);

  // Every slot written as a distinct number reads back as that number, texts aside.
  Options options;
  // All writes come before any read, so if two slots shared a place, the later write would show up
  // in the earlier slot's value.
  for (int slot = 19; slot < kOptionSlots; ++slot) {
    if (slot == 23 || slot == 24 || slot == 25) continue;
    ASSERT_TRUE(SetOptionSlot(options, slot, slot * 10.0)) << slot;
  }
  for (int slot = 26; slot < kOptionSlots; ++slot)
    EXPECT_EQ(std::get<double>(OptionSlot(options, slot)), slot * 10.0);
}

TEST(Options, SlotsKeepTheirTypesAndDefaults) {
  Options options;
  EXPECT_EQ(std::get<std::string>(OptionSlot(options, 0)), "chinese");
  EXPECT_EQ(std::get<double>(OptionSlot(options, 5)), -4);
  EXPECT_EQ(std::get<double>(OptionSlot(options, 25)), 0);
  EXPECT_EQ(std::get<std::string>(OptionSlot(options, 8)), "yes");
  EXPECT_EQ(std::get<double>(OptionSlot(options, 16)), 1);
  // A slot past the end reads as the number 0 instead of failing.
  EXPECT_EQ(std::get<double>(OptionSlot(options, 200)), 0);

  EXPECT_TRUE(SetOptionSlot(options, 9, std::string("ps4")));
  EXPECT_EQ(options.glyphFormat, GlyphStyle::Ps4);
  // Slot 9 takes only the name of a known glyph style; a number or an unknown name is refused and
  // the earlier ps4 stays.
  EXPECT_FALSE(SetOptionSlot(options, 9, 3.0));
  EXPECT_FALSE(SetOptionSlot(options, 9, std::string("amiga")));
  EXPECT_EQ(options.glyphFormat, GlyphStyle::Ps4);
  // A switch stored as a number is read back with a threshold, so 0.4 counts as off.
  EXPECT_TRUE(SetOptionSlot(options, 18, 0.4));
  EXPECT_FALSE(options.weather);
  // 122 is one past the last slot. Slot 5 can be read but refuses to be written.
  EXPECT_FALSE(SetOptionSlot(options, 122, 1.0));
  EXPECT_FALSE(SetOptionSlot(options, 5, 7.0));
}

TEST(Options, SettingsArrowsStepByTheirRules) {
  const std::vector<std::string> languages{"english", "chinese", "german"};
  const OptionStepContext context{languages, false, false};
  Options options;
  // Less than one step remains to the top, so the volume stops at exactly 1. The zoom likewise
  // stops at 0 and 100 instead of wrapping.
  options.soundVolume = 0.95;
  StepOption(options, Option::SoundVolume, +1, context);
  EXPECT_EQ(options.soundVolume, 1);
  options.zoom = 100;
  StepOption(options, Option::Zoom, +1, context);
  EXPECT_EQ(options.zoom, 100);
  options.zoom = 0;
  StepOption(options, Option::Zoom, -1, context);
  EXPECT_EQ(options.zoom, 0);
  StepOption(options, Option::ScreenFlash, -1, context);
  EXPECT_FALSE(options.screenFlash);
  // A switch flips on either arrow, so two steps to the left bring it back.
  StepOption(options, Option::ScreenFlash, -1, context);
  EXPECT_TRUE(options.screenFlash);

  // The option starts at yes, so three steps to the right go once round the ring and end where
  // they began.
  const ToastMode rightward[] = {ToastMode::NewOnly, ToastMode::No, ToastMode::Yes};
  for (const ToastMode expected : rightward) {
    StepOption(options, Option::ToastNotifications, +1, context);
    EXPECT_EQ(options.toastNotifications, expected);
  }
  StepOption(options, Option::GlyphFormat, -1, context);
  EXPECT_EQ(options.glyphFormat, GlyphStyle::Ps4);

  options.language = "german";
  // German is last in the list, so a step right wraps to the first language and a step left wraps
  // back.
  StepOption(options, Option::Language, +1, context);
  EXPECT_EQ(options.language, "english");
  StepOption(options, Option::Language, -1, context);
  EXPECT_EQ(options.language, "german");

  // The desktop's input-method row holds to a pad or touch, and a pad only while one is connected.
  options.inputMethod = InputMethod::Touch;
  EXPECT_TRUE(StepOption(options, Option::InputMethod, +1, {languages, true, false}));
  EXPECT_EQ(options.inputMethod, InputMethod::Gamepad1);
  StepOption(options, Option::InputMethod, +1, {languages, true, false});
  EXPECT_EQ(options.inputMethod, InputMethod::Touch);
  options.inputMethod = InputMethod::Touch;
  StepOption(options, Option::InputMethod, -1, context);
  EXPECT_EQ(options.inputMethod, InputMethod::Touch);
}

TEST(Options, ADesktopKeepsKeyboardAndMouseAmongItsInputMethods) {
  using M = InputMethod;
  struct Case {
    const char* name;
    M from;
    int direction;
    bool pad;
    M to;
  };
  // The ring is keyboard, gamepad, touch, and the gamepad is skipped while none is connected. Any
  // stored pad value counts as the gamepad, so Gamepad3 steps right to touch.
  const Case cases[] = {
      {"keyboard right, no pad: touch", M::KeyboardMouse, +1, false, M::Touch},
      {"keyboard right, a pad: gamepad", M::KeyboardMouse, +1, true, M::Gamepad1},
      {"keyboard left wraps to touch", M::KeyboardMouse, -1, true, M::Touch},
      {"touch right wraps to keyboard", M::Touch, +1, false, M::KeyboardMouse},
      {"touch left, a pad: gamepad", M::Touch, -1, true, M::Gamepad1},
      {"a stored third pad value steps as the gamepad", M::Gamepad3, +1, true, M::Touch},
  };
  for (const Case& test : cases) {
    Options options;
    options.inputMethod = test.from;
    StepOption(options, Option::InputMethod, test.direction, {.gamepadConnected = test.pad, .desktop = true});
    EXPECT_EQ(options.inputMethod, test.to) << test.name;
  }
}

TEST(Options, TheSettingsPageHoldsTheInputMethodEveryStep) {
  using M = InputMethod;
  struct Case {
    const char* name;
    M from;
    OptionStepContext context;
    M to;
    bool stopsVibration;
  };
  // The result is true in just the two rows where a selected pad is no longer connected and gets
  // replaced. A console keeps its pad even with none connected, and a phone turns Gamepad2 into
  // touch without reporting a lost pad.
  const Case cases[] = {
      {"desktop keyboard stays", M::KeyboardMouse, {.desktop = true}, M::KeyboardMouse, false},
      {"desktop pad pulled out: keyboard", M::Gamepad1, {.desktop = true}, M::KeyboardMouse, true},
      {"desktop pad values fold into one",
       M::Gamepad2,
       {.gamepadConnected = true, .desktop = true},
       M::Gamepad1,
       false},
      {"phone keyboard becomes the pad", M::KeyboardMouse, {.gamepadConnected = true}, M::Gamepad1, false},
      {"phone pad without a pad: touch", M::Gamepad1, {}, M::Touch, true},
      {"phone 2 becomes touch", M::Gamepad2, {.gamepadConnected = true}, M::Touch, false},
      {"console keeps its pad", M::Gamepad1, {.console = true}, M::Gamepad1, false},
  };
  for (const Case& test : cases) {
    Options options;
    options.inputMethod = test.from;
    EXPECT_EQ(NormalizeInputMethod(options, test.context), test.stopsVibration) << test.name;
    EXPECT_EQ(options.inputMethod, test.to) << test.name;
  }
}
