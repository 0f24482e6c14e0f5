/*
 * Drives the skill window through a faked pointer: taps select a skill, open its details and press
 * Unlock, while drags scroll the grid. Each test opens the window, writes TheUiInput by hand and
 * runs world frames directly, so the fixture's devices play no part. Learning is then read back
 * from the skill states, the player's points and the net manager's sync flag. The net role decides
 * whether Unlock works and whether a sync is asked for.
 */
#include "player/skill_window.h"

#include <gtest/gtest.h>

#include "player/window_fixture.h"

namespace {

// Whether the window asked the session to send the skill states, once.
bool TakeSkillSyncRequest() {
  // The exchange reads the flag and clears it in one step, so a second call returns false until a
  // new request is made. With no manager the answer is false as well.
  objNetManager* manager = NetManager();
  return manager && std::exchange(manager->isCanSyncSkill, false);
}

class SkillWindowTest : public PlayerWindowTest {
 protected:
  void TearDown() override {
    // Drops a request that a test left standing, so the next test does not take it for its own.
    TakeSkillSyncRequest();
    PlayerWindowTest::TearDown();
  }

  objSkillGridWindowsControl& Window() {
    OpenSkillWindow();
    objSkillGridWindowsControl* found = nullptr;
    world().ForEach<objSkillGridWindowsControl>([&](objSkillGridWindowsControl& w) { found = &w; });
    return *found;
  }
  // One frame with the pointer at p: pressed this frame and held for `held` frames after.
  void Tap(Vec2 p, int held = 0) {
    // A tap lasts held + 2 frames: the press, the held frames and the release. The pointer then
    // rests at p with no button down, so later frames see no further press.
    TheUiInput() = UiInput{.pointer = p, .pointerPressed = true, .pointerHeld = true};
    world().RunFrame();
    TheUiInput().pointerPressed = false;
    for (int i = 0; i < held; ++i) world().RunFrame();
    TheUiInput() = UiInput{.pointer = p, .pointerReleased = true};
    world().RunFrame();
    TheUiInput() = UiInput{.pointer = p};
  }
  static Vec2 Cell(const objSkillGridWindowsControl& window, int skill) {
    // The result is dereferenced unchecked, so skill must be one that has a cell in the grid.
    const auto [column, row] = *SkillCell(skill);
    return window.NodeCentre(column, row);
  }
  Vec2 Button(const objSkillGridWindowsControl& window) {
    const auto [l, t, r, b] = window.UnlockButton();
    return {(l + r) / 2, (t + b) / 2};
  }
};

TEST_F(SkillWindowTest, ASecondQuickTapOpensTheDetailsAndUnlockLearnsWithTheLastPoint) {
  objPlayer& player = Player(100, 100);
  player.skills = 1;
  objSkillGridWindowsControl& window = Window();
  Tap(Cell(window, 16));
  EXPECT_EQ(window.skillSelected, 16);
  // Held through the wait, the second tap opens nothing.
  Tap(Cell(window, 16), 12);
  Frames(12);
  EXPECT_FALSE(window.skillDetailOpen);
  // This tap is let go at once, and the 12 frames after it cover the wait before the details open.
  Tap(Cell(window, 16));
  Frames(12);
  ASSERT_TRUE(window.skillDetailOpen);

  Tap(Button(window));
  EXPECT_TRUE(HasSkill(Skill::Economy));
  EXPECT_EQ(player.skills, 0);
  EXPECT_EQ(player.coins, 40);
  EXPECT_FALSE(window.skillDetailOpen);
  // -4 is the window's value for no skill selected.
  EXPECT_EQ(window.skillSelected, -4);
  EXPECT_FALSE(TakeSkillSyncRequest());  // nobody to send it to offline

  // Without points the Unlock button does nothing.
  Tap(Cell(window, 0));
  Tap(Cell(window, 0));
  Frames(12);
  ASSERT_TRUE(window.skillDetailOpen);
  Tap(Button(window));
  EXPECT_FALSE(HasSkill(Skill::Industry));
}

TEST_F(SkillWindowTest, TheHostSendsItsLearnsAndThePartnerOnlyBrowses) {
  objPlayer& player = Player(100, 100);
  player.skills = 2;
  SetNetRole(NetRole::Client);
  objSkillGridWindowsControl& window = Window();
  Tap(Cell(window, 48));
  Tap(Cell(window, 48));
  Frames(12);
  ASSERT_TRUE(window.skillDetailOpen);
  Tap(Button(window));
  EXPECT_FALSE(HasSkill(Skill::Magic));

  // The refused tap left the details open, so the same button is pressed again, now as host.
  SetNetRole(NetRole::Host);
  Tap(Button(window));
  EXPECT_TRUE(HasSkill(Skill::Magic));
  EXPECT_TRUE(TakeSkillSyncRequest());
}

TEST_F(SkillWindowTest, OutsideTapsCloseTheDetailsFirstAndScrollingStaysInRange) {
  Player(100, 100);
  objSkillGridWindowsControl& window = Window();
  const Vec2 inside{window.left + window.width / 2, window.top + 100};
  TheUiInput() = UiInput{.pointer = inside, .pointerPressed = true, .pointerHeld = true};
  world().RunFrame();
  // Dragging down from the top would give a positive offset, so it stays at 0. Offsets run from
  // -scrollYMax to 0.
  TheUiInput() = UiInput{.pointer = {inside.x, inside.y + 50}, .pointerHeld = true};
  world().RunFrame();
  EXPECT_EQ(window.scrollYOffset, 0);
  TheUiInput() = UiInput{.pointer = {inside.x, inside.y - 500}, .pointerHeld = true};
  world().RunFrame();
  // The grid reaches below the window, and the drag stops where its last row comes into view.
  ASSERT_GT(window.scrollYMax, 0);
  EXPECT_EQ(window.scrollYOffset, -window.scrollYMax);
  TheUiInput() = UiInput{};
  world().RunFrame();

  // The open details are set by hand, which spares the two taps and their wait.
  window.skillSelected = 32;
  window.skillDetailOpen = true;
  Tap({1, 1});
  Frames(12);
  EXPECT_FALSE(window.skillDetailOpen);
  EXPECT_TRUE(world().Any(KindOf<objSkillGridWindowsControl>()));
  // With the details gone, the same tap outside now closes the window itself, and the frames after
  // it let it leave the world.
  Tap({1, 1});
  Frames(25);
  EXPECT_FALSE(world().Any(KindOf<objSkillGridWindowsControl>()));
}

}  // namespace
