#include "frontend/mode_select.h"

#include <algorithm>

#include "engine/io/files.h"
#include "engine/runtime/world.h"
#include "front_end_fixture.h"
#include "frontend/game_mode.h"
#include "frontend/save_select.h"
#include "frontend/transition.h"
#include "save/game_config.h"

namespace {

class ModeSelect : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(EnterRoom("rmMainMenu"));
    screen_ = Create<uiModeSelect>(0, 0, 0);
    for (int frame = 0; frame < 25; ++frame) Frame();
  }
  // The frames from a press on empty space until the screen acts on it.
  void TapEmptySpace() {
    Frame(PointerAt(30, 690, true));
    Frame(PointerAt(30, 690));
  }
  // Chooses a mode and runs until its play button can be pressed; the frames that took.
  int Choose(int mode) {
    Click(Centre(*screen_->ModeIcon(mode)));
    return FramesUntil([&] { return screen_->PlayButton()->interactable; }, 200);
  }
  Ref<uiModeSelect> screen_;
};

TEST_F(ModeSelect, ATapOnEmptySpaceClosesAfterFifteenFramesAndTheListComesBack) {
  TapEmptySpace();
  for (int frame = 0; frame < 12; ++frame) Frame();
  EXPECT_FALSE(screen_->kill);
  EXPECT_GT(FramesUntil([&] { return screen_->kill; }, 5), 0);
  EXPECT_GT(FramesUntil([] { return TheWorld().Any(KindOf<uiSaveSelect>()); }, 30), 0);
  EXPECT_FALSE(screen_);
}

// The screen opens out from the middle under a pointer left resting there (on the save list's New game
// button): the hard icon slides under it on its way out, but both names show once it stands; pointing
// at an icon afterwards still lights its name alone.
TEST_F(ModeSelect, BothNamesShowUnderAPointerTheIconsSlidUnder) {
  DestroyInstance(*screen_);
  Frame();
  const Vec2 rest{660, 360};
  Frame(PointerAt(rest.x, rest.y));
  screen_ = Create<uiModeSelect>(0, 0, 0);
  bool crossed = false;
  for (int frame = 0; frame < 40; ++frame) {
    Frame(PointerAt(rest.x, rest.y));
    const UiRect& box = screen_->ModeIcon(kModeHard)->bbox;
    crossed =
        crossed || (rest.x >= box.left && rest.x <= box.right && rest.y >= box.top && rest.y <= box.bottom);
  }
  EXPECT_TRUE(crossed) << "the hard icon never passed under the pointer";
  EXPECT_EQ(screen_->ModeTitle(kModeClassic)->alpha, 1);
  EXPECT_EQ(screen_->ModeTitle(kModeHard)->alpha, 1);
  const Vec2 hard = Centre(*screen_->ModeIcon(kModeHard));
  for (int frame = 0; frame < 25; ++frame) Frame(PointerAt(hard.x, hard.y));
  EXPECT_EQ(screen_->ModeTitle(kModeClassic)->alpha, 0);
  EXPECT_EQ(screen_->ModeTitle(kModeHard)->alpha, 1);
}

TEST_F(ModeSelect, ATapOnAnIconChoosesWithoutClosing) {
  // Bouncy animations on: the other icon fades, the chosen one moves up, then the details fade in, three
  // eases of 20 frames (each arrives in its 19th step after the one that started it).
  const int frames = Choose(kModeHard);
  EXPECT_GE(frames, 55);
  EXPECT_LE(frames, 60);
  EXPECT_EQ(screen_->state, "modeDetail");
  EXPECT_FALSE(screen_->kill) << "the tap on the icon also reached the canvas";
  EXPECT_TRUE(screen_->isCanClose);
}

TEST_F(ModeSelect, WithoutAnimationsThePlayButtonIsReadyAtOnce) {
  GameOptions().bouncyAnimations = false;
  EXPECT_LE(Choose(kModeClassic), 2);
}

TEST_F(ModeSelect, FromTheDetailsATapGoesBackAndOnlyThenCloses) {
  Choose(kModeClassic);
  TapEmptySpace();
  for (int frame = 0; frame < 16; ++frame) Frame();
  EXPECT_EQ(screen_->state, "selectMode");
  EXPECT_FALSE(screen_->kill);
  EXPECT_GT(FramesUntil([&] { return screen_->ModeIcon(kModeHard)->interactable; }, 100), 0);
  EXPECT_EQ(screen_->selectedModeNode, nullptr);
  TapEmptySpace();
  EXPECT_GT(FramesUntil([&] { return !screen_ || screen_->kill; }, 20), 0);
}

TEST_F(ModeSelect, TheBackButtonGoesBackOneStepAtOnce) {
  // Pressed once the pointer rests on it, and in the very frame the pointer arrives.
  for (const bool rested : {true, false}) {
    SCOPED_TRACE(rested ? "rested" : "arrived");
    const auto press = [&](Vec2 at) {
      if (rested) {
        Click(at);
      } else {
        Frame(PointerAt(at.x, at.y, true));
        Frame(PointerAt(at.x, at.y));
      }
    };
    Choose(kModeClassic);
    const auto nodes = screen_->LiveNodes();
    const auto back =
        std::find_if(nodes.begin(), nodes.end(), [](uiNode* n) { return n->name == "backBtn"; });
    ASSERT_NE(back, nodes.end());
    const Vec2 at = Centre(**back);
    press(at);
    EXPECT_EQ(screen_->state, "selectMode");
    // The press does not also count as a tap on empty space, which would close the screen later.
    for (int frame = 0; frame < 30; ++frame) Frame(PointerAt(at.x, at.y));
    ASSERT_TRUE(screen_);
    EXPECT_FALSE(screen_->kill);
    ASSERT_GT(FramesUntil([&] { return screen_->ModeIcon(kModeHard)->interactable; }, 100), 0);
    if (!rested) break;
    press(at);
    EXPECT_TRUE(!screen_ || screen_->kill);
    EXPECT_GT(FramesUntil([] { return TheWorld().Any(KindOf<uiSaveSelect>()); }, 30), 0);
    screen_ = Create<uiModeSelect>(0, 0, 0);
    for (int frame = 0; frame < 25; ++frame) Frame();
  }
}

TEST_F(ModeSelect, PlayStartsOneTransitionInTheChosenMode) {
  TheGameEntry().cheatsEnabled = true;
  // A switch put in the hidden settings by hand while the title was up holds for the new game.
  ASSERT_TRUE(FileWriteText("secretSettings.ini", "[secrets]\nhurryUp=1\n"));
  Choose(kModeHard);
  const Vec2 play = Centre(*screen_->PlayButton());
  Frame(PointerAt(play.x, play.y));
  Frame(PointerAt(play.x, play.y, true));
  Frame(PointerAt(play.x, play.y, true));
  EXPECT_EQ(TheWorld().Count(KindOf<objTransition>()) + (CurrentRoomName() == "rmGame"), 1);
  EXPECT_EQ(TheGame().gameMode, kModeHard);
  EXPECT_FALSE(TheGameEntry().cheatsEnabled);
  EXPECT_FALSE(TheGameEntry().doNotSave);
  EXPECT_EQ(TheGameEntry().zoneLoadTarget, "Tillwick.main");
  EXPECT_EQ(TheGameConfig().switches.hurryUp, 1);
  FramesUntil([] { return CurrentRoomName() == "rmGame"; }, 5);
  EXPECT_EQ(CurrentRoomName(), "rmGame");
  EXPECT_FALSE(TheWorld().Any(KindOf<uiSaveSelect>())) << "the room change is no close";
}

}  // namespace
