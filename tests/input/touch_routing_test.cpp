#include "input/touch_routing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/math.h"
#include "input_fixture.h"
#include "platform/console_sdk.h"

namespace {

using L = LogicalInput;
using S = InputState;

// The GUI is 1280 by 720 and the window the same, so window and GUI pixels agree.
constexpr Vec2 kStick{200, 550};
constexpr Vec2 kAction{1100, 550};
constexpr Vec2 kDash{1000, 650};
constexpr Vec2 kInteractX{1100, 400};
constexpr Vec2 kInteractY{1000, 400};
// A free spot in the lower-left quarter, away from the fixed stick.
constexpr Vec2 kFloating{400, 450};

InputEvent Down(int finger, Vec2 at) {
  return InputEvent::Touch(InputEventType::TouchDown, finger, at.x, at.y);
}
InputEvent Move(int finger, Vec2 at) {
  return InputEvent::Touch(InputEventType::TouchMove, finger, at.x, at.y);
}
InputEvent Up(int finger, Vec2 at) { return InputEvent::Touch(InputEventType::TouchUp, finger, at.x, at.y); }
Vec2 Offset(Vec2 at, double dx, double dy) { return {at.x + dx, at.y + dy}; }

class TouchTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    UseMethod(InputMethod::Touch);
    Options& options = GameOptions();
    options.touchPreset = 1;
    options.Place(1, TouchControl::Stick) = {kStick.x, kStick.y, 1, 1};
    options.Place(1, TouchControl::Action) = {kAction.x, kAction.y, 1, 1};
    options.Place(1, TouchControl::Dash) = {kDash.x, kDash.y, 1, 1};
    options.Place(1, TouchControl::InteractX) = {kInteractX.x, kInteractX.y, 1, 1};
    options.Place(1, TouchControl::InteractY) = {kInteractY.x, kInteractY.y, 2, 1};
    // Radii: stick 50, action 40, dash 30; interact X a square of half side 13.2, Y of 26.4.
    Mobile().art = {
        .stickWidth = 100, .actionWidth = 80, .dashWidth = 60, .glyphWidth = 24, .glyphHeight = 24};
    facts = {.playerExists = true, .playerCanMove = true, .infoPanelExists = true};
  }

  void Touch(std::initializer_list<InputEvent> events = {}) { Frame(events, facts); }

  std::array<bool, 4> Directions() const {
    return {InputCheckDown(L::Up), InputCheckDown(L::Right), InputCheckDown(L::Down),
            InputCheckDown(L::Left)};
  }

  InputFrameFacts facts;
};

}  // namespace

TEST_F(TouchTest, StickSectorsOverlapSoDiagonalsHoldTwoDirections) {
  struct Case {
    double degrees;
    std::array<bool, 4> held;  // up, right, down, left
  };
  const Case cases[] = {
      {0, {false, true, false, false}},   {45, {true, true, false, false}},
      {90, {true, false, false, false}},  {120, {true, false, false, true}},
      {180, {false, false, false, true}}, {225, {false, false, true, true}},
      {270, {false, false, true, false}}, {300, {false, true, true, false}},
      {340, {false, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    const Vec2 to =
        Offset(kFloating, 100 * std::cos(Radians(c.degrees)), -100 * std::sin(Radians(c.degrees)));
    Touch({Down(0, kFloating)});
    EXPECT_EQ(Mobile().deviceL, 0);
    Touch({Move(0, to)});
    EXPECT_EQ(Directions(), c.held);
    Touch({Up(0, to)});
    EXPECT_EQ(Directions(), (std::array<bool, 4>{}));
    EXPECT_EQ(Mobile().deviceL, -1);
  }
}

TEST_F(TouchTest, InsideTheDeadZoneTheStickKeepsWhatItHeld) {
  Touch({Down(0, kFloating)});
  Touch({Move(0, Offset(kFloating, 35, 0))});
  EXPECT_FALSE(InputCheckDown(L::Right));
  Touch({Move(0, Offset(kFloating, 36, 0))});
  EXPECT_TRUE(InputCheckDown(L::Right));
  EXPECT_FALSE(InputCheckPressed(L::Right));
  Touch({Move(0, Offset(kFloating, 10, 5))});
  EXPECT_TRUE(InputCheckDown(L::Right));
  EXPECT_DOUBLE_EQ(Mobile().actualTapLX, kFloating.x + 10);
}

TEST_F(TouchTest, OnlyTheLowerLeftQuarterStartsTheStickAndTheFixedStickOnlyInsideItsCircle) {
  Touch({Down(0, {700, 500})});  // right of the middle
  EXPECT_EQ(Mobile().deviceL, -1);
  Touch({Up(0, {700, 500}), Down(1, {300, 300})});  // above the middle
  EXPECT_EQ(Mobile().deviceL, -1);
  Touch({Up(1, {300, 300})});

  GameOptions().touchStickFixed = true;
  Touch({Down(0, kFloating)});
  EXPECT_EQ(Mobile().deviceL, -1);
  Touch({Up(0, kFloating)});
  Touch({Down(0, Offset(kStick, 30, 30))});
  EXPECT_EQ(Mobile().deviceL, 0);
  EXPECT_EQ(Mobile().movementLock, 1);
  Touch({Up(0, Offset(kStick, 30, 30))});
  EXPECT_EQ(Mobile().movementLock, -1);
}

TEST_F(TouchTest, ADashTapAimsAlongTheStickOrTheFacing) {
  // The stick held 200 right and 200 up; the second finger taps dash.
  Touch({Down(0, kFloating)});
  Touch({Move(0, Offset(kFloating, 200, -200)), Down(1, kDash)});
  EXPECT_DOUBLE_EQ(Mobile().joyRX, 0.5);
  EXPECT_DOUBLE_EQ(Mobile().joyRY, -0.5);
  Touch({Up(1, kDash)});
  EXPECT_EQ(Mobile().joyRX, 0);  // the vector lives one frame

  // Less than 44 pixels on both axes: the facing, with the small vertical part kept.
  facts.playerFacing = -1;
  Touch({Move(0, Offset(kFloating, 40, 20)), Down(1, kDash)});
  EXPECT_DOUBLE_EQ(Mobile().joyRX, -1);
  EXPECT_DOUBLE_EQ(Mobile().joyRY, 0.05);
  Touch({Up(1, kDash), Up(0, kFloating)});

  facts.playerFacing = 1;
  Touch({Down(0, kDash)});
  EXPECT_DOUBLE_EQ(Mobile().joyRX, 1);
  EXPECT_DOUBLE_EQ(Mobile().joyRY, 0);
  EXPECT_EQ(Mobile().deviceL, -1);
}

TEST_F(TouchTest, InteractTapsWithACooldownForTheSecondFingerOnly) {
  Mobile().pressableInteract = true;
  auto tap = [&](int finger) {
    Touch({Down(finger, kInteractX)});
    const bool pressed = InputCheckPressed(L::Interact);
    Touch({Up(finger, kInteractX)});
    return pressed;
  };
  Touch();
  EXPECT_TRUE(InputCheckReleased(L::Interact));  // every routed frame without a tap
  EXPECT_TRUE(InputCheckReleased(L::Y));
  EXPECT_TRUE(tap(1));
  for (int i = 0; i < 3; ++i) Touch();
  EXPECT_FALSE(tap(1));  // five frames after the first
  EXPECT_TRUE(tap(0));
  EXPECT_TRUE(tap(0));

  // Not shown, not pressable; and a tap on the button is never routed to the stick or the aim.
  Mobile().pressableInteract = false;
  EXPECT_FALSE(tap(0));
}

TEST_F(TouchTest, TappingBothContextButtonsAtOncePressesInteractOnly) {
  Mobile().pressableInteract = true;
  Mobile().pressableY = true;
  Touch({Down(0, kInteractX), Down(1, Offset(kInteractY, 20, 20))});
  EXPECT_TRUE(InputCheckPressed(L::Interact));
  EXPECT_FALSE(InputCheckPressed(L::Y));
  Touch({Up(0, kInteractX), Up(1, kInteractY)});
  Touch({Down(1, Offset(kInteractY, 20, 20))});  // inside Y's larger square
  EXPECT_TRUE(InputCheckPressed(L::Y));
  EXPECT_TRUE(InputCheckReleased(L::Interact));
}

TEST_F(TouchTest, ABowShootsOnlyPastAHundredPixelsAndKeepsTheLastAim) {
  facts.bowOrRodHeld = true;
  Touch({Down(0, kAction)});
  EXPECT_EQ(Mobile().deviceR, 0);
  EXPECT_EQ(Mobile().actionLock, 1);
  Touch({Move(0, Offset(kAction, -100, 0))});
  EXPECT_EQ(Slot(L::X, 0), S::Idle);
  Touch({Move(0, Offset(kAction, -101, 0))});
  EXPECT_EQ(Slot(L::X, 0), S::Pressed);
  Touch();
  EXPECT_EQ(Slot(L::X, 0), S::Held);
  EXPECT_DOUBLE_EQ(Mobile().joyRX, -101 / 400.0);
  Touch({Up(0, kAction)});
  EXPECT_EQ(Slot(L::X, 0), S::Released);
  Touch();
  EXPECT_EQ(Slot(L::X, 0), S::Idle);
  EXPECT_DOUBLE_EQ(Mobile().joyRX, -101 / 400.0);
  EXPECT_EQ(Mobile().deviceR, -1);

  // Without a bow the aim is dropped with the finger.
  facts.bowOrRodHeld = false;
  Touch();
  EXPECT_EQ(Mobile().joyRX, 0);
}

TEST_F(TouchTest, ASwordIsHeldWhileAFingerRestsOnTheActionButton) {
  Touch({Down(0, kAction)});
  EXPECT_EQ(Slot(L::X, 0), S::Held);
  EXPECT_EQ(Mobile().deviceL, -1);
  EXPECT_EQ(Mobile().deviceR, -1);
  Touch({Move(0, Offset(kAction, 0, -39))});
  EXPECT_EQ(Slot(L::X, 0), S::Held);
  Touch({Move(0, Offset(kAction, 0, -41))});
  EXPECT_EQ(Slot(L::X, 0), S::Idle);
  EXPECT_FALSE(InputCheckDown(L::Up));
}

TEST_F(TouchTest, TouchesThatBeginOnTheToolbarOrWithTheExitButtonPressedAreNotRouted) {
  Input_UpdateTouchMask(0, 600, 1280, 120);
  Touch({Down(0, {300, 650}), Down(1, kFloating)});
  EXPECT_EQ(Mobile().deviceL, -1);
  Touch({Up(0, {300, 650}), Up(1, kFloating)});

  Input_UpdateTouchMask(0, 0, 0, 0);
  facts.exitButtonPressed = true;
  Touch({Down(0, kFloating)});
  EXPECT_EQ(Mobile().deviceL, -1);
  // Nor does the first finger count as an interact click then.
  EXPECT_FALSE(InteractPress());
  facts.exitButtonPressed = false;
  Touch({Up(0, kFloating)});
  Touch({Down(0, kFloating)});
  EXPECT_EQ(Mobile().deviceL, 0);
  EXPECT_TRUE(InteractPress());
  // The Switch in the hands counts the tap as a click even on the exit button.
  Touch({Up(0, kFloating)});
  GameInput().platform = Platform::Switch;
  ConsoleSetOperationMode("handheld");
  facts.exitButtonPressed = true;
  Touch({Down(0, kFloating)});
  EXPECT_TRUE(InteractPress());
  ConsoleReset();
}

TEST_F(TouchTest, WithNoPresetEveryControlSitsAtTheOriginAndOnlyTheFloatingStickWorks) {
  GameOptions().touchPreset = 4;
  Mobile().pressableInteract = true;
  Touch({Down(0, kInteractX)});
  EXPECT_FALSE(InputCheckPressed(L::Interact));
  Touch({Up(0, kInteractX), Down(1, kFloating)});
  EXPECT_EQ(Mobile().deviceL, 1);
  EXPECT_EQ(TouchHitArea(GameOptions(), TouchControl::Dash, Mobile().art).reach, 0);
}

TEST_F(TouchTest, WhileRoutingIsBlockedEveryStateKeepsItsValue) {
  Touch({Down(0, kFloating)});
  Touch({Move(0, Offset(kFloating, 100, 0))});
  ASSERT_TRUE(InputCheckDown(L::Right));
  Status(L::Interact)[1] = S::Pressed;  // slot 1 has no keyboard binding: touch mode clears it

  const InputFrameFacts blocked[] = {
      {.playerExists = true, .playerCanMove = true, .menuOpen = true, .infoPanelExists = true},
      {.playerExists = true, .playerCanMove = false, .infoPanelExists = true},
      {.playerExists = true, .playerCanMove = true, .infoPanelExists = true, .chatEntryActive = true},
      {.playerExists = true, .playerCanMove = true, .infoPanelExists = false},
  };
  for (const InputFrameFacts& frame : blocked) {
    Frame({Up(0, kFloating)}, frame);
    EXPECT_TRUE(InputCheckDown(L::Right));
    EXPECT_EQ(Mobile().deviceL, 0);
    EXPECT_EQ(Status(L::Interact)[1], S::Idle);
  }
  // Riding a minecart routes even when the player cannot move.
  Frame({}, {.playerOnMinecart = true, .infoPanelExists = true});
  EXPECT_FALSE(InputCheckDown(L::Right));
  EXPECT_EQ(Mobile().deviceL, -1);
}

// A tap that opens a screen leaves its press behind it: under the screen (or while the player may not
// move) the press has had its frame and reads as let go, for every screen alike; the finger still on
// the button presses nothing more, and the screen closing hands the world no press either.
TEST_F(TouchTest, APressDoesNotStandUnderAScreenThatItsTapOpened) {
  Mobile().pressableInteract = true;
  Mobile().pressableY = true;
  InputFrameFacts menu = facts;
  menu.menuOpen = true;
  InputFrameFacts still = facts;
  still.playerCanMove = false;
  struct Case {
    Vec2 button;
    L input;
    InputFrameFacts blocked;
  };
  for (const Case& c : {Case{kInteractX, L::Interact, menu}, Case{kInteractY, L::Y, menu},
                        Case{kInteractX, L::Interact, still}}) {
    SCOPED_TRACE(static_cast<int>(c.input));
    Touch({Down(0, c.button)});
    ASSERT_TRUE(InputCheckPressed(c.input));
    for (int frame = 0; frame < 3; ++frame) {
      Frame({}, c.blocked);
      EXPECT_FALSE(InputCheckPressed(c.input));
      EXPECT_FALSE(InteractPress() && c.input == L::Interact);
    }
    Touch({Up(0, c.button)});
    EXPECT_FALSE(InputCheckPressed(c.input));
    Touch();
  }

  // An aim that crossed its threshold as the screen came up goes on as a held drag.
  facts.bowOrRodHeld = true;
  menu.bowOrRodHeld = true;
  Touch({Down(0, kAction)});
  Touch({Move(0, Offset(kAction, -150, 0))});
  ASSERT_EQ(Slot(L::X, 0), S::Pressed);
  Frame({}, menu);
  EXPECT_EQ(Slot(L::X, 0), S::Held);
}
