/*
 * Covers the two halves of rebinding: InputReassign, which swaps codes between logical inputs and
 * restores the fixed ones, and InputDetect, which turns a frame of device events into a code to
 * bind. Both work on the global GameInput(), whose startDetection flag makes the first detecting
 * call discard what is already there. Events must be pushed before BeginFrame, and InputDetect
 * then reads that frame.
 */
#include "input/binding_capture.h"

#include <gtest/gtest.h>

#include "input_fixture.h"

using L = LogicalInput;

namespace {

// Counts configuration saves through the saveConfig hook. The hook goes in after the base SetUp,
// which replaces GameInput() and would drop it.
class Reassign : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    GameInput().saveConfig = [this] { ++writes; };
  }
  int writes = 0;
};

}  // namespace

TEST_F(Reassign, QOnUpSwapsWIntoTheFixedInputsWhichThenGetQBack) {
  // Up gives away W and takes Q, which LB and LT hold. The swap alone would leave W on those two,
  // but they are fixed and return to Q, so Q ends on three inputs and W on none.
  InputReassign(L::Up, 0, 'Q', "keyboard");
  EXPECT_EQ(KeyboardBinding(L::Up), (BindingPair{'Q', vk::kUp}));
  EXPECT_EQ(KeyboardBinding(L::LB), (BindingPair{'Q', -4}));
  EXPECT_EQ(KeyboardBinding(L::LT), (BindingPair{'Q', -4}));
  for (const BindingPair& pair : GameInput().keyboardInputs) {
    EXPECT_NE(pair[0], 'W');
    EXPECT_NE(pair[1], 'W');
  }
  // The swap and the restoring of fixed inputs together cost one save.
  EXPECT_EQ(writes, 1);
}

TEST_F(Reassign, TheDisplacedCodeMovesToTheInputThatHeldTheNewOne) {
  // Slot 1 of Up holds the up arrow and slot 0 of Right holds D, so the arrow lands in Right's
  // slot 0: the swap follows the code, not the slot number.
  InputReassign(L::Up, 1, 'D', "keyboard");
  EXPECT_EQ(KeyboardBinding(L::Up), (BindingPair{'W', 'D'}));
  EXPECT_EQ(KeyboardBinding(L::Right), (BindingPair{vk::kUp, vk::kRight}));

  // Into an unbound slot: the input that held the code is left unbound there.
  InputReassign(L::DPad, 0, vk::kSpace, "keyboard");
  EXPECT_EQ(KeyboardBinding(L::DPad)[0], vk::kSpace);
  EXPECT_EQ(KeyboardBinding(L::Space), (BindingPair{-4, -4}));

  // The same code in both slots of one input is allowed.
  InputReassign(L::Down, 1, 'S', "keyboard");
  EXPECT_EQ(KeyboardBinding(L::Down), (BindingPair{'S', 'S'}));
}

TEST_F(Reassign, PadReassignmentSwapsAndPinsBothTables) {
  // A keyboard binding is spoiled on purpose, to show that a gamepad reassignment restores the
  // fixed inputs of the keyboard table too.
  KeyboardBinding(L::Select) = {'K', -4};
  InputReassign(L::Interact, 0, pad::kFace2, "gamepad");
  EXPECT_EQ(GamepadBinding(L::Interact)[0], pad::kFace2);
  // Menu and B both held kFace2, so each holder receives the displaced kFace1, not just the first
  // one found.
  EXPECT_EQ(GamepadBinding(L::Menu)[0], pad::kFace1);
  EXPECT_EQ(GamepadBinding(L::B)[0], pad::kFace1);
  EXPECT_EQ(KeyboardBinding(L::Select), (BindingPair{vk::kEscape, -4}));

  // Taking a fixed input's code leaves that input pinned at its default.
  InputReassign(L::X, 0, pad::kRightTrigger, "gamepad");
  EXPECT_EQ(GamepadBinding(L::X)[0], pad::kRightTrigger);
  EXPECT_EQ(GamepadBinding(L::RT), (BindingPair{pad::kRightTrigger, -4}));
}

TEST_F(Reassign, TheStartButtonIsNeverGivenAway) {
  const BindingTable before = GameInput().gamepadInputs;
  InputReassign(L::Menu, 0, pad::kStart, "gamepad");
  InputReassign(L::Menu, 0, pad::kStart, "keyboard");
  EXPECT_EQ(GameInput().gamepadInputs, before);
  EXPECT_EQ(writes, 0);
}

TEST_F(Reassign, OnAndroidTheBackKeyStaysOnMenuButLeavesSelectAndStart) {
  GameInput().platform = GamePlatform::Android;
  // SetUp already ran this for the default platform; it must run again for the Android keys to be
  // in place before the reassignment.
  InputInit();
  InputReassign(L::Up, 0, 'Z', "keyboard");
  EXPECT_EQ(KeyboardBinding(L::Select)[0], vk::kEscape);
  EXPECT_EQ(KeyboardBinding(L::Start)[0], vk::kEscape);
  EXPECT_EQ(KeyboardBinding(L::Menu)[0], vk::kBackspace);
}

TEST_F(InputTest, KeyboardCaptureIgnoresThePressThatOpenedIt) {
  UseMethod(InputMethod::KeyboardMouse);
  devices.Push(InputEvent::Key(vk::kEnter, true));
  devices.Push(InputEvent::Typed("e"));
  devices.BeginFrame();
  // Detection starts armed, so this first call drops the typed text and reports nothing, although
  // Enter is down.
  EXPECT_EQ(InputDetect(devices), kUnbound);
  EXPECT_TRUE(devices.TypedText().empty());

  devices.Push(InputEvent::Key(vk::kEnter, false));
  devices.BeginFrame();
  EXPECT_EQ(InputDetect(devices), kUnbound);
  devices.Push(InputEvent::Key(vk::kF1 + 4, true));
  devices.BeginFrame();
  EXPECT_EQ(InputDetect(devices), vk::kF1 + 4);
  // The next capture starts afresh again.
  EXPECT_TRUE(GameInput().startDetection);
}

TEST_F(InputTest, KeyboardCaptureTakesMouseButtonsFirstThenTypedKeys) {
  UseMethod(InputMethod::KeyboardMouse);
  GameInput().startDetection = false;
  struct Case {
    std::initializer_list<InputEvent> events;
    int code;
  };
  const Case cases[] = {
      {{InputEvent::MouseButton(mouse::kRight, true), InputEvent::MouseButton(mouse::kLeft, true)},
       mouse::kLeft},
      {{InputEvent::MouseButton(mouse::kRight, true), InputEvent::MouseButton(mouse::kMiddle, true)},
       mouse::kMiddle},
      {{InputEvent::Typed("q"), InputEvent::Key(vk::kTab, true)}, 'Q'},
      {{InputEvent::Typed("7")}, '7'},
      {{InputEvent::Typed(" ")}, vk::kSpace},
      // An apostrophe is its own key, not the Right arrow that shares its character code.
      {{InputEvent::Typed("'")}, vk::kQuote},
      {{InputEvent::Typed("~")}, kUnbound},
      {{InputEvent::Key(vk::kTab, true), InputEvent::Key(vk::kLeft, true)}, vk::kLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // A new device set per case keeps buttons held in one case out of the next. The flag is
    // cleared again below because a successful capture arms it.
    Input fresh;
    for (const InputEvent& event : c.events) fresh.Push(event);
    fresh.BeginFrame();
    GameInput().startDetection = false;
    EXPECT_EQ(InputDetect(fresh), c.code);
  }
}

TEST_F(InputTest, PadCaptureTakesAStickDirectionBeforeAnyButton) {
  UseMethod(InputMethod::Gamepad1);
  devices.Push(InputEvent::PadConnected(0, "pad"));
  devices.Push(InputEvent::PadButton(0, pad::kFace1, true));
  // A deflection of 0.26 counts and 0.25 does not, so the limit itself is excluded. The code is
  // negated for the negative direction of the axis.
  devices.Push(InputEvent::PadAxis(0, pad::kRightStickY, -0.26));
  devices.BeginFrame();
  EXPECT_EQ(InputDetect(devices), -pad::kRightStickY);

  devices.Push(InputEvent::PadAxis(0, pad::kRightStickY, -0.25));
  devices.Push(InputEvent::PadButton(0, pad::kFace1, false));
  devices.Push(InputEvent::PadButton(0, pad::kSelect, true));
  devices.Push(InputEvent::PadButton(0, pad::kLeftShoulder, true));
  devices.BeginFrame();
  EXPECT_EQ(InputDetect(devices), pad::kLeftShoulder);  // earlier in the capture list
  devices.BeginFrame();
  // Both buttons are still held here, but only a new press is captured.
  EXPECT_EQ(InputDetect(devices), kUnbound);
}
