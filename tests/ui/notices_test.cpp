/*
 * Steps the interface frame by frame to check short notices, eased values and the common dialog
 * with mouse and pad. Dialog tests open a box, feed it a tap or a pad press for one frame, and
 * then run idle frames until it has closed. A click is recorded in the frame it arrives, while the
 * closing and its consequences come some frames later, so both moments are checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/game_options.h"
#include "input/logical_input.h"
#include "ui/anim_ease.h"
#include "ui/common_dialog.h"
#include "ui/draw_message.h"
#include "ui_fixture.h"

namespace {

template <class T>
int Count() {
  int count = 0;
  TheWorld().ForEach<T>([&](T&) { ++count; });
  return count;
}

TEST_F(UiTest, ANoticeReplacesTheLastAndFadesIn118Steps) {
  DrawMessage("first");
  DrawMessage("second");
  // Both notices were asked for before any frame ran, yet only the later one is alive after it.
  Frame();
  ASSERT_EQ(Count<objDrawMessage>(), 1);
  Ref<objDrawMessage> shown;
  TheWorld().ForEach<objDrawMessage>([&](objDrawMessage& m) { shown = Ref<objDrawMessage>(m); });
  EXPECT_EQ(shown->msg, "second");
  // One frame has run and 116 follow, so the notice is still there after 117 and gone after the
  // next, the 118th.
  for (int step = 1; step < 117; ++step) Frame();
  EXPECT_TRUE(shown);
  Frame();
  EXPECT_FALSE(shown);

  GameOptions().bouncyAnimations = false;
  DrawMessage("calm");
  Frame();
  // Without bouncing the scale stands at 1.5 from the first frame.
  TheWorld().ForEach<objDrawMessage>([&](objDrawMessage& m) { EXPECT_EQ(m.scale, 1.5); });
}

TEST_F(UiTest, APressSpringsBackAndThenReadsItsDefault) {
  Ref<objAnimEase> ease = Create<objAnimEase>(0, 0, 0);
  ease->StartAnimEase("press", 0.8, 1, 50, Ease::ElasticOut);
  EXPECT_EQ(ease->GetAnimEase("press", 1), 0.8);
  EXPECT_EQ(ease->GetAnimEase("other", 7), 7);
  for (int step = 0; step < 50; ++step) Frame();
  // The default passed here is 3, so reading 1 proves that the finished ease still holds its end
  // value. After 101 frames it has been dropped and the default comes through.
  EXPECT_EQ(ease->GetAnimEase("press", 3), 1);
  for (int step = 50; step < 101; ++step) Frame();
  EXPECT_EQ(ease->GetAnimEase("press", 3), 3);
}

class CommonDialogTest : public UiTest {
 protected:
  // The type and text are set after creation and before the next frame, so the dialog's first step
  // already sees them.
  objCommonDialog& Open(int type) {
    objCommonDialog& dialog = *Create<objCommonDialog>(0, 0, -1);
    dialog.btnType = type;
    dialog.dialogText = "Really?";
    return dialog;
  }
  // The dialog sits in the middle of the 1280 x 720 GUI; OK is on the right, Cancel on the left.
  static UiInput Tap(double x) { return PointerAt(x, 360 + 125, true); }
  static constexpr double kOk = 640 + 144;
  static constexpr double kCancel = 640 - 144;
};

TEST_F(CommonDialogTest, ItClosesTenFramesAfterAClick) {
  objCommonDialog& dialog = Open(1);
  Ref<objCommonDialog> handle(dialog);
  Frame(Tap(kCancel));
  EXPECT_TRUE(dialog.isCancelClicked);
  EXPECT_FALSE(dialog.isOkClicked);
  EXPECT_EQ(dialog.GetAnimEase("com.dialog.no", 1), 0.8);
  // Nine frames after the click the box is still there, and the tenth removes it.
  for (int frame = 0; frame < 9; ++frame) Frame();
  EXPECT_TRUE(handle);
  Frame();
  EXPECT_FALSE(handle);
}

// Once OK of a leaving dialog is taken, neither Cancel nor OK again can cut the save and way out short
// or start it twice: type 2 saves and leaves, type 3 also makes the partner leave first.
TEST_F(CommonDialogTest, CancelAfterOkCannotStopTheWayOut) {
  for (const int type : {2, 3}) {
    SCOPED_TRACE(type);
    int saves = 0;
    int leaves = 0;
    // Counters stand in for the real ways out, so a second save or leave would show up as a 2.
    TheCommonDialogExits() = {.forceToLeave = [&] { ++leaves; },
                              .exitRoom = [] {},
                              .saveAndReturn = [&](double, double, double) { ++saves; }};
    objCommonDialog& dialog = Open(type);
    Frame(Tap(kOk));
    // Both taps come while the box is still closing from OK, the time in which a second click
    // could interfere.
    Frame(Tap(kCancel));
    Frame(Tap(kOk));
    EXPECT_FALSE(dialog.isCancelClicked);
    for (int frame = 0; frame < 40; ++frame) Frame();
    EXPECT_EQ(leaves, type == 3 ? 1 : 0);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(CommonDialogOpen());
    // The callbacks refer to this round's counters, so they are cleared before those go out of
    // scope.
    TheCommonDialogExits() = {};
  }
}

// With a pad, Interact takes OK and Menu takes Cancel (OK where it stands alone), but never in the step
// the box opened in, where the press that opened it is still fresh.
TEST_F(CommonDialogTest, APadAnswersFromTheStepAfterItOpened) {
  GameOptions().inputMethod = InputMethod::Gamepad1;
  const auto press = [](LogicalInput input) {
    for (const LogicalInput each : {LogicalInput::Interact, LogicalInput::Menu}) {
      // Both inputs are written on each call, so the one not chosen is released. Passing Count
      // matches neither and releases both.
      Status(each) = {each == input ? InputState::Pressed : InputState::Idle, InputState::Idle};
    }
  };
  struct Case {
    int type;
    LogicalInput input;
    bool ok;
    bool cancel;
  };
  for (const Case c : {Case{1, LogicalInput::Interact, true, false}, Case{1, LogicalInput::Menu, false, true},
                       Case{0, LogicalInput::Menu, true, false}}) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " input " << static_cast<int>(c.input));
    objCommonDialog& dialog = Open(c.type);
    // This press falls into the box's opening step and must be ignored. It is then released for a
    // frame, so that the next press is a new one.
    press(c.input);
    Frame();
    EXPECT_FALSE(dialog.isOkClicked || dialog.isCancelClicked);
    press(LogicalInput::Count);
    Frame();
    press(c.input);
    Frame();
    EXPECT_EQ(dialog.isOkClicked, c.ok);
    EXPECT_EQ(dialog.isCancelClicked, c.cancel);
    press(LogicalInput::Count);
    // Twelve frames outlast the ten a dialog takes to close, so the next case starts with none
    // open.
    for (int frame = 0; frame < 12; ++frame) Frame();
    EXPECT_FALSE(CommonDialogOpen());
  }
}

TEST_F(CommonDialogTest, UnderTheDeathScreenItTakesNoClicksButClosesAsItWasTold) {
  objCommonDialog& told = Open(1);
  Ref<objCommonDialog> closing(told);
  Frame(Tap(kOk));
  TheWorld().Create(FindKind("objPlayerDeath"), 0, 0, 0);
  // Opened with the death screen already up, so neither tap below may reach it, and it is the
  // dialog still open at the end.
  objCommonDialog& covered = Open(1);
  Frame(Tap(kCancel));
  Frame(Tap(kOk));
  EXPECT_FALSE(covered.isOkClicked || covered.isCancelClicked);
  for (int frame = 0; frame < 10; ++frame) Frame();
  EXPECT_FALSE(closing) << "a click taken before the death screen still closes its dialog";
  EXPECT_TRUE(CommonDialogOpen());
}

}  // namespace
