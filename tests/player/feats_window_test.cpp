/*
 * Drives the feats window with made-up pointer input, one `UiInput` per frame, and checks how it
 * opens, scrolls and closes. The scroll offset runs from 0 at the first row down to
 * `-scroll_y_max` at the last.
 */
#include "player/feats_window.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/room.h"
#include "menus/objPropertyMenuControl.h"
#include "player/window_fixture.h"

namespace {

class FeatsWindowTest : public PlayerWindowTest {
 protected:
  // Null when no window is open. Look it up again after frames that may have closed it.
  objFeatsWindowsControl* Window() {
    objFeatsWindowsControl* found = nullptr;
    world().ForEach<objFeatsWindowsControl>([&](objFeatsWindowsControl& w) { found = &w; });
    return found;
  }
  // Presses at `from`, drags to `to` over a few frames and lets go.
  void Drag(Vec2 from, Vec2 to) {
    // Pressed is set for this frame only; the frames that follow just hold, so they do not count
    // as new presses.
    TheUiInput() = UiInput{.pointer = from, .pointerPressed = true, .pointerHeld = true};
    world().RunFrame();
    for (int i = 1; i <= 4; ++i) {
      const Vec2 at{from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4};
      TheUiInput() = UiInput{.pointer = at, .pointerHeld = true};
      world().RunFrame();
    }
    TheUiInput() = UiInput{.pointer = to, .pointerReleased = true};
    world().RunFrame();
    // Leaves the pointer in place with no button, so later frames do not see the release again.
    TheUiInput() = UiInput{.pointer = to};
  }
};

TEST_F(FeatsWindowTest, TheCharacterScreenOpensTheWindowInASessionAndStaysInTheRoom) {
  Player(100, 100);
  SetNetRole(NetRole::Client);
  const std::string room(CurrentRoomName());
  objPropertyMenuControl& screen = *Create<objPropertyMenuControl>(0, 0, 0);
  screen.OnAlarm(objPropertyMenuControl::kFeatsAlarm);
  Frames(2);
  EXPECT_NE(Window(), nullptr);
  EXPECT_FALSE(screen.bTransition);
  EXPECT_EQ(CurrentRoomName(), room);
}

TEST_F(FeatsWindowTest, DraggingStopsAtBothEndsAndOnlyAPressOutsideCloses) {
  OpenFeatsWindow();
  // The second call must not add another window.
  OpenFeatsWindow();
  int windows = 0;
  world().ForEach<objFeatsWindowsControl>([&](objFeatsWindowsControl&) { ++windows; });
  ASSERT_EQ(windows, 1);
  objFeatsWindowsControl& window = *Window();
  Frames(1);
  ASSERT_GT(window.scroll_y_max, 0) << "35 rows reach far below the window";
  const Vec2 middle{window.left + window.width / 2, window.top + window.height / 2};

  // Down past the top stays at 0; far up stops at the last row.
  Drag(middle, {middle.x, middle.y + 300});
  EXPECT_DOUBLE_EQ(window.scroll_y_offset, 0);
  // One drag covers less than half the window's height, so it takes many to reach the end.
  for (int i = 0; i < 40; ++i) Drag(middle, {middle.x, window.top + 40});
  EXPECT_DOUBLE_EQ(window.scroll_y_offset, -window.scroll_y_max);

  // The title bar neither scrolls nor closes.
  const double before = window.scroll_y_offset;
  Drag({middle.x, window.top + 10}, {middle.x, window.top + 200});
  EXPECT_DOUBLE_EQ(window.scroll_y_offset, before);
  // Longer than the 20 frames closing takes, so a close begun by the title bar would show.
  Frames(25);
  ASSERT_NE(Window(), nullptr);

  // A press outside: the sound after 10 frames, the window gone 10 frames later.
  Drag({5, 5}, {5, 5});
  // The drag itself ran six frames, so this stops just short of the close.
  Frames(14);
  EXPECT_NE(Window(), nullptr);
  Frames(10);
  EXPECT_EQ(Window(), nullptr);
}

}  // namespace
