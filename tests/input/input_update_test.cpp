/*
 * Runs device events through the input update one frame at a time and checks the logical slots
 * that come out. A test picks an input method, hands events to Frame and then reads a slot
 * directly or through the check functions, so the number and order of Frame calls is part of what
 * is tested. The later tests cover the auto attack latch, vibration, the choice of pad and pad
 * messages. They work on the global GameInput and GameOptions, which have to be set before the
 * call under test.
 */
#include "input/input_update.h"

#include <gtest/gtest.h>

#include <cmath>

#include "input/logical_input.h"
#include "input_fixture.h"
#include "rumble_platform.h"

namespace {

using L = LogicalInput;
using S = InputState;

const int kW = vk::Key('w');

class KeyboardUpdate : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    UseMethod(InputMethod::KeyboardMouse);
  }
};

// The pad's connection is only pushed in SetUp, with no frame run, so the first Frame of a test
// delivers it along with that test's own events.
class PadUpdate : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    UseMethod(InputMethod::Gamepad1);
    devices.Push(InputEvent::PadConnected(0, "pad"));
  }
};

}  // namespace

TEST_F(KeyboardUpdate, AKeyIsPressedThenHeldThenReleasedThenIdle) {
  Frame({InputEvent::Key(kW, true)});
  EXPECT_TRUE(InputCheckPressed(L::Up));
  EXPECT_TRUE(InputCheckDown(L::Up));
  // No event arrives here: the key is still down, so the slot moves from Pressed to Held by
  // itself. Released likewise lasts one frame and then becomes Idle.
  Frame();
  EXPECT_FALSE(InputCheckPressed(L::Up));
  EXPECT_TRUE(InputCheckDown(L::Up));
  Frame({InputEvent::Key(kW, false)});
  EXPECT_TRUE(InputCheckReleased(L::Up));
  EXPECT_FALSE(InputCheckDown(L::Up));
  Frame();
  EXPECT_EQ(Slot(L::Up, 0), S::Idle);
}

// A key let go and pressed again one frame later (a walk that turns back at once) is a new press,
// and the key held on walks on.
TEST_F(KeyboardUpdate, AKeyPressedAgainInTheFrameAfterItsReleaseIsPressedAndHeld) {
  Frame({InputEvent::Key(kW, true)});
  Frame();
  Frame({InputEvent::Key(kW, false)});
  EXPECT_TRUE(InputCheckReleased(L::Up));
  // There is no empty frame after the release, so the slot has to go from Released straight to
  // Pressed without passing through Idle.
  Frame({InputEvent::Key(kW, true)});
  EXPECT_TRUE(InputCheckPressed(L::Up));
  Frame();
  Frame();
  EXPECT_EQ(Slot(L::Up, 0), S::Held);
  EXPECT_TRUE(InputCheckDown(L::Up));
}

// Mouse buttons and pad buttons take the same steps as keys: a re-press right after the release is read.
TEST_F(InputTest, AMouseOrPadButtonPressedAgainInTheFrameAfterItsReleaseIsPressed) {
  struct Case {
    InputMethod method;
    InputEvent down, up;
    L input;
  };
  const Case cases[] = {
      {InputMethod::KeyboardMouse, InputEvent::MouseButton(mouse::kRight, true),
       InputEvent::MouseButton(mouse::kRight, false), L::B},
      {InputMethod::Gamepad1, InputEvent::PadButton(0, pad::kFace3, true),
       InputEvent::PadButton(0, pad::kFace3, false), L::X},
  };
  devices.Push(InputEvent::PadConnected(0, "pad"));
  for (const Case& c : cases) {
    UseMethod(c.method);
    Frame({c.down});
    Frame();
    Frame({c.up});
    EXPECT_TRUE(InputCheckReleased(c.input));
    Frame({c.down});
    EXPECT_TRUE(InputCheckPressed(c.input));
    Frame();
    EXPECT_TRUE(InputCheckDown(c.input));
    // The release and the empty frame let the slot settle before the next case switches the input
    // method.
    Frame({c.up});
    Frame();
  }
}

TEST_F(KeyboardUpdate, APressBetweenTwoUpdatesIsOnePressWithNoRelease) {
  // The key is already up when the frame is read, yet the press must not be lost. It shows as
  // Pressed for one frame, then the slot falls to Idle without a Released frame.
  Frame({InputEvent::Key(kW, true), InputEvent::Key(kW, false)});
  EXPECT_TRUE(InputCheckPressed(L::Up));
  Frame();
  EXPECT_EQ(Slot(L::Up, 0), S::Idle);
  EXPECT_FALSE(InputCheckReleased(L::Up));
}

TEST_F(KeyboardUpdate, BothBindingsAtOnceMakeOnePress) {
  // W feeds slot 0 of Up and the arrow slot 1. Slot 0 takes the press, and slot 1 stays Idle for
  // as long as slot 0 is active, so the input as a whole sees a single press.
  Frame({InputEvent::Key(kW, true), InputEvent::Key(vk::kUp, true)});
  EXPECT_EQ(Slot(L::Up, 0), S::Pressed);
  EXPECT_EQ(Slot(L::Up, 1), S::Idle);
  Frame();
  EXPECT_EQ(Slot(L::Up, 0), S::Held);
  Frame({InputEvent::Key(kW, false)});
  EXPECT_EQ(Slot(L::Up, 0), S::Released);
  EXPECT_EQ(Slot(L::Up, 1), S::Idle);
  // Slot 1 is free again, but the arrow went down long ago: it waits for a new press.
  Frame();
  Frame();
  EXPECT_FALSE(InputCheckDown(L::Up));
  // The arrow has been down since the first frame, so it must go up before it can give slot 1 a
  // new press.
  Frame({InputEvent::Key(vk::kUp, false)});
  Frame({InputEvent::Key(vk::kUp, true)});
  EXPECT_EQ(Slot(L::Up, 1), S::Pressed);
}

TEST_F(KeyboardUpdate, ALeftClickPressesAAndXAndInteract) {
  Frame({InputEvent::MouseButton(mouse::kLeft, true)});
  EXPECT_TRUE(InputCheckPressed(L::A));
  EXPECT_TRUE(InputCheckPressed(L::X));
  // The Interact input itself stays unpressed on a click; InteractPress reports the click all the
  // same, so the two are not interchangeable.
  EXPECT_FALSE(InputCheckPressed(L::Interact));
  EXPECT_TRUE(InteractPress());
  Frame();
  EXPECT_FALSE(InteractPress());
  EXPECT_TRUE(InteractDown());
  Frame({InputEvent::MouseButton(mouse::kLeft, false)});
  EXPECT_TRUE(InteractRelease());
  // The right button is B, which is no interact.
  Frame({InputEvent::MouseButton(mouse::kRight, true)});
  EXPECT_TRUE(InputCheckPressed(L::B));
  EXPECT_FALSE(InteractPress());
}

TEST_F(PadUpdate, ButtonsFollowTheSlotRuleOnTheChosenPad) {
  Frame({InputEvent::PadButton(0, pad::kFace3, true)});
  EXPECT_TRUE(InputCheckPressed(L::X));
  Frame();
  Frame({InputEvent::PadButton(0, pad::kFace3, false)});
  EXPECT_TRUE(InputCheckReleased(L::X));

  // Another slot's pad is not read until it is the chosen one.
  devices.Push(InputEvent::PadConnected(2, "second"));
  Frame({InputEvent::PadButton(2, pad::kFace1, true)});
  EXPECT_FALSE(InputCheckDown(L::A));
  GameInput().gamepadIndex = 2;
  // Face button 1 was already down when pad 2 became the chosen one. Letting it go first makes the
  // next event a fresh press.
  Frame({InputEvent::PadButton(2, pad::kFace1, false)});
  Frame({InputEvent::PadButton(2, pad::kFace1, true)});
  EXPECT_TRUE(InputCheckPressed(L::A));
}

TEST_F(PadUpdate, StickDirectionsAreHeldPastAQuarterWithNoPressOrRelease) {
  struct Case {
    double value;
    bool upHeld;
    bool downHeld;
  };
  // The limit is exclusive: -0.25 holds nothing and -0.26 holds Up, as negative values point up.
  // The rows run in order on one stick, so it also jumps from Up to Down and finally returns to
  // the centre.
  const Case cases[] = {{-0.25, false, false},
                        {-0.26, true, false},
                        {0.26, false, true},
                        {1.0, false, true},
                        {0.0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Frame({InputEvent::PadAxis(0, pad::kLeftStickY, c.value)});
    EXPECT_EQ(InputCheckDown(L::Up), c.upHeld);
    EXPECT_EQ(InputCheckDown(L::Down), c.downHeld);
    EXPECT_FALSE(InputCheckPressed(L::Up) || InputCheckPressed(L::Down));
    EXPECT_FALSE(InputCheckReleased(L::Up) || InputCheckReleased(L::Down));
  }
}

TEST_F(PadUpdate, TheStartUpScreensReadThePadBeforeAnyChoice) {
  // Replaces the fixture's Gamepad1. Pad 0 is still read, although neither OnGamepad nor
  // OnKeyboard is true in this state.
  UseMethod(InputMethod::NotChosen);
  Frame({InputEvent::PadButton(0, pad::kFace1, true)});
  EXPECT_TRUE(InputCheckPressed(L::Interact));
  EXPECT_FALSE(OnGamepad());
  EXPECT_FALSE(OnKeyboard());
}

TEST_F(KeyboardUpdate, SwitchingToThePadSettlesAPressThatTheKeyboardLeftOnAnAxisSlot) {
  // The keyboard pressed Up's slot 1 (the arrow); on the pad that slot is a stick direction.
  KeyboardBinding(L::Up) = {-4, vk::kUp};
  Frame({InputEvent::Key(vk::kUp, true)});
  ASSERT_EQ(Slot(L::Up, 1), S::Pressed);
  UseMethod(InputMethod::Gamepad1);
  // One frame without events is enough, and the slot goes straight to Idle instead of through Held
  // or Released.
  Frame();
  EXPECT_EQ(Slot(L::Up, 1), S::Idle);
}

TEST_F(InputTest, TheAutoAttackLatchFlipsOnAnAttackPressOnlyWithItsSwitchAndAPlayerOutsideMenus) {
  UseMethod(InputMethod::KeyboardMouse);
  const InputFrameFacts playing{.playerExists = true};
  const InputFrameFacts inMenu{.playerExists = true, .menuOpen = true};
  // Press and release take a frame each under the same facts, so every call to click starts with a
  // new press.
  auto click = [&](const InputFrameFacts& facts) {
    Frame({InputEvent::MouseButton(mouse::kLeft, true)}, facts);
    Frame({InputEvent::MouseButton(mouse::kLeft, false)}, facts);
  };
  click(playing);
  EXPECT_FALSE(GameInput().singleAttackActive);
  GameInput().singleClickAttack = true;
  click(playing);
  EXPECT_TRUE(GameInput().singleAttackActive);
  click(inMenu);
  click({});
  EXPECT_TRUE(GameInput().singleAttackActive);
  // A second counted click turns the latch off again: it toggles rather than only switching on.
  click(playing);
  EXPECT_FALSE(GameInput().singleAttackActive);
}

TEST_F(InputTest, VibrationReachesThePadOnlyOffTheKeyboardAndWithItsSwitchOn) {
  RumblePlatform platform;
  // Input gets a pointer to the recording platform, so the platform is declared first and outlives
  // it.
  Input pads(&platform);
  pads.Push(InputEvent::PadConnected(1, "pad"));
  pads.BeginFrame();
  GameInput().gamepadIndex = 1;

  UseMethod(InputMethod::KeyboardMouse);
  Vibrate(pads, 1, 1);
  EXPECT_TRUE(platform.rumbles.empty());

  UseMethod(InputMethod::Touch);
  // Touch is not the keyboard, so the call goes through to the pad in gamepadIndex, with the right
  // strength unchanged.
  Vibrate(pads, 1, 0.25);
  ASSERT_EQ(platform.rumbles.size(), 1u);
  EXPECT_EQ(platform.rumbles.back().slot, 1);
  EXPECT_DOUBLE_EQ(platform.rumbles.back().right, 0.25);

  GameOptions().controllerVibration = false;
  Vibrate(pads, 1, 1);
  EXPECT_EQ(platform.rumbles.size(), 1u);

  // The Switch keeps the amounts for the world step to fade.
  GameOptions().controllerVibration = true;
  GameInput().platform = GamePlatform::Switch;
  Vibrate(pads, 0.75, 0.5);
  EXPECT_EQ(platform.rumbles.size(), 1u);
  EXPECT_DOUBLE_EQ(GameInput().switchLeftVibrate, 0.75);
  EXPECT_DOUBLE_EQ(GameInput().switchRightVibrate, 0.5);
}

TEST_F(InputTest, TheSwitchsMotorsFadeATenthAFrameThroughBothRumbleBands) {
  // Rest, half and full strength: the low band grows with the square and falls from 640 to 180 Hz.
  struct Case {
    double strength, lowAmplitude, lowFrequency, highAmplitude;
  };
  // The rows fit a low amplitude of 0.8 times the strength squared, a low frequency of 640 minus
  // 460 times the strength, and a high amplitude of its square root. Strength 0.25 gives 0.05, 525
  // and 0.5.
  for (const Case& c : {Case{0, 0, 640, 0}, Case{0.25, 0.05, 525, 0.5}, Case{1, 0.8, 180, 1}}) {
    const ConsoleRumbleBands bands = SwitchRumbleBands(c.strength);
    EXPECT_DOUBLE_EQ(bands.lowAmplitude, c.lowAmplitude) << c.strength;
    EXPECT_DOUBLE_EQ(bands.lowFrequency, c.lowFrequency) << c.strength;
    EXPECT_DOUBLE_EQ(bands.highAmplitude, c.highAmplitude) << c.strength;
    EXPECT_DOUBLE_EQ(bands.highFrequency, 1280) << c.strength;
  }

  GameInput().gamepadIndex = 2;
  GameInput().switchLeftVibrate = 1;
  GameInput().switchRightVibrate = 0.5;
  // Off the Switch the strengths are not its motors' and stay.
  SwitchRumbleStep();
  EXPECT_DOUBLE_EQ(GameInput().switchLeftVibrate, 1);
  GameInput().platform = GamePlatform::Switch;
  SwitchRumbleStep();
  EXPECT_DOUBLE_EQ(GameInput().switchLeftVibrate, 0.9);
  // The fade is a factor of 0.9, not a fixed step: 0.5 becomes 0.45, where taking off 0.1 would
  // leave 0.4.
  EXPECT_DOUBLE_EQ(GameInput().switchRightVibrate, 0.45);
  // The first argument matches gamepadIndex; the second picks the motor, 0 for left and 1 for
  // right.
  EXPECT_DOUBLE_EQ(ConsoleRumble(2, 0).highAmplitude, std::sqrt(0.9));
  EXPECT_DOUBLE_EQ(ConsoleRumble(2, 1).lowAmplitude, 0.45 * 0.45 * 0.8);
  // With the step above this makes 121, and 0.9 to that power is about 0.000003. The low frequency
  // is then some 0.0013 below 640, hence a tolerance instead of an exact match.
  for (int frame = 0; frame < 120; ++frame) SwitchRumbleStep();
  EXPECT_LT(ConsoleRumble(2, 0).lowAmplitude, 1e-5);
  EXPECT_NEAR(ConsoleRumble(2, 0).lowFrequency, 640, 0.01);
}

TEST_F(InputTest, ControllerFindTakesTheFirstConnectedSlotOrKeepsTheChoice) {
  GameInput().gamepadIndex = 1;
  EXPECT_FALSE(ControllerFind(devices).has_value());
  EXPECT_EQ(GameInput().gamepadIndex, 1);
  // Slot 3 is announced first, but slot 2 is found: the search goes by slot number, not by order
  // of arrival.
  Frame({InputEvent::PadConnected(3, "a"), InputEvent::PadConnected(2, "b")});
  EXPECT_EQ(ControllerFind(devices), 2);
  EXPECT_EQ(GameInput().gamepadIndex, 2);
}

TEST_F(InputTest, LosingAPadMovesToThePlatformsControlsAndFindingOneMovesBackOnlyFromTouch) {
  struct Case {
    GamePlatform platform;
    InputMethod before;
    std::string_view message;
    InputMethod after;
  };
  const Case cases[] = {
      {GamePlatform::Android, InputMethod::Gamepad2, kPadLost, InputMethod::Touch},
      {GamePlatform::Switch, InputMethod::KeyboardMouse, kPadLost, InputMethod::Touch},
      {GamePlatform::Android, InputMethod::Touch, kPadLost, InputMethod::Touch},
      {GamePlatform::Android, InputMethod::Touch, kPadDiscovered, InputMethod::Gamepad1},
      {GamePlatform::Android, InputMethod::KeyboardMouse, kPadDiscovered, InputMethod::KeyboardMouse},
      {GamePlatform::Android, InputMethod::Gamepad1, kVirtualKeyboardStatus, InputMethod::Gamepad1},
      // A desktop has no touch screen: the pad gives way to the keyboard, which keeps working.
      {GamePlatform::Windows, InputMethod::Gamepad1, kPadLost, InputMethod::KeyboardMouse},
      {GamePlatform::Linux, InputMethod::KeyboardMouse, kPadLost, InputMethod::KeyboardMouse},
  };
  Frame({InputEvent::PadConnected(1, "pad")});
  const GamePlatform platform = GameInput().platform;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    GameInput().platform = c.platform;
    UseMethod(c.before);
    // The only connected pad is in slot 1, so starting from 0 shows whether the message made the
    // game look for a pad. Just the row that goes from Touch to Gamepad1 ends with index 1.
    GameInput().gamepadIndex = 0;
    HandlePadMessage(devices, {.eventType = std::string(c.message)});
    EXPECT_EQ(GameOptions().inputMethod, c.after);
    // A pad found from touch becomes the one read.
    EXPECT_EQ(GameInput().gamepadIndex,
              c.after == InputMethod::Gamepad1 && c.before == InputMethod::Touch ? 1 : 0);
  }
  GameInput().platform = platform;
}
