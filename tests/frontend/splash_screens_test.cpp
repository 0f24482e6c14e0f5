/*
 * Times the splash, loading and notice screens and checks where they lead. A test subclass records
 * the frame in which the shared timeline finishes, while the real screens are followed through the
 * name of the current room. The platform is global state that decides which screens show and
 * whether they can be skipped, so the cases that change it keep the old value and set it back at
 * the end.
 */
#include "frontend/splash_screens.h"

#include <optional>

#include "engine/graphics/draw.h"
#include "engine/runtime/kind.h"
#include "front_end_fixture.h"
#include "frontend/credits.h"
#include "input/logical_input.h"
#include "ui/draw_state.h"

namespace {

// The shared timeline with its end written down instead of a room change.
class tstSplash : public SplashScreen {
 public:
  // Negative until the timeline ends; only the first Finish is recorded, so further calls cannot
  // move the result.
  int endedAt = -1;
  void Finish() override {
    if (endedAt < 0) endedAt = frame;
  }
  // Refuses skips from input; the test sets skip itself at an exact frame.
  bool SkipAllowed() const override { return false; }
};

}  // namespace

TILLWICK_KIND(tstSplash, {});

namespace {

class SplashScreens : public FrontEndTest {};

TEST_F(SplashScreens, TheCoverEndsTheScreenUnskippedOrSoonAfterASkip) {
  struct Case {
    std::optional<int> skipAfter;
    int endFrame;
  };
  // The wait after a skip depends on when it comes: one after frame 10 ends the screen 7 frames
  // later, at 17, and one after frame 300 takes 20, until 320.
  for (const Case& c : {Case{std::nullopt, 442}, Case{10, 17}, Case{300, 320}}) {
    ResetWorld();
    tstSplash& splash = *Create<tstSplash>(0, 0);
    // The limit of 500 lies beyond the longest run of 442, so a timeline that never ends fails
    // with -1 and does not hang the test.
    for (int frame = 1; frame <= 500 && splash.endedAt < 0; ++frame) {
      Frame();
      if (c.skipAfter && frame == *c.skipAfter) splash.skip = true;
    }
    EXPECT_EQ(splash.endedAt, c.endFrame) << "skip after " << c.skipAfter.value_or(-1);
  }
}

TEST_F(SplashScreens, LogoAlphaRisesSlowlyThenFast) {
  tstSplash& splash = *Create<tstSplash>(0, 0);
  for (int frame = 0; frame < 89; ++frame) Frame();
  // The slow part adds 0.01 a frame, 0.89 after 89 frames. At that rate two more would give 0.91,
  // so reaching 1 shows the faster part.
  EXPECT_NEAR(splash.imageAlpha, 0.89, 1e-9);
  Frame();
  Frame();
  EXPECT_DOUBLE_EQ(splash.imageAlpha, 1);
}

TEST_F(SplashScreens, LoadingBarGoesToTheNextRoomOrToItsDestination) {
  ASSERT_TRUE(EnterRoom("rmLoading"));
  Create<objLoadingControl>(0, 0);
  EXPECT_EQ(FramesUntil([] { return CurrentRoomName() != "rmLoading"; }), 120);
  EXPECT_EQ(CurrentRoomName(), "rmSaveExplain");

  ASSERT_TRUE(EnterRoom("rmLoading"));
  // A named destination replaces the next room in order and shortens the wait from 120 frames to
  // somewhere between 16 and 61.
  TheGameEntry().roomGotoTarget = "rmOther";
  Create<objLoadingControl>(0, 0);
  const int frames = FramesUntil([] { return CurrentRoomName() != "rmLoading"; });
  EXPECT_GE(frames, 16);
  EXPECT_LE(frames, 61);
  EXPECT_EQ(CurrentRoomName(), "rmOther");
  EXPECT_TRUE(TheGameEntry().roomGotoTarget.empty()) << "a later pass goes to the next room again";
}

// Its texts name the Switch's buttons: every other platform passes straight on.
TEST_F(SplashScreens, TheAutosaveNoticeShowsOnTheSwitchOnly) {
  const Platform saved = GameInput().platform;
  for (const Platform other : {Platform::Linux, Platform::Android, Platform::Ps4, Platform::XboxOne}) {
    SCOPED_TRACE(PlatformName(other));
    GameInput().platform = other;
    ASSERT_TRUE(EnterRoom("rmSaveExplain"));
    Create<objSaveExplain>(0, 0);
    Frame();
    EXPECT_EQ(CurrentRoomName(), "rmInputSelect");
  }

  GameInput().platform = Platform::Switch;
  ASSERT_TRUE(EnterRoom("rmSaveExplain"));
  Create<objSaveExplain>(0, 0);
  Frame();
  EXPECT_EQ(CurrentRoomName(), "rmSaveExplain");
  // One frame has already run above, so the notice lasts 442 in all, as long as the unskipped
  // timeline.
  EXPECT_EQ(FramesUntil([] { return CurrentRoomName() == "rmInputSelect"; }), 441);
  GameInput().platform = saved;
}

// The notice's lines at the scales of their table run past a 1280-pixel screen in the main font.
TEST_F(SplashScreens, ALongLineIsMadeSmallerUntilItFitsTheScreen) {
  // The scale depends on the measured text width, so the font must be set before either line is
  // measured.
  SetFont(GetMainFont());
  const std::string_view shortLine = "This game uses an autosave feature.";
  EXPECT_DOUBLE_EQ(SplashTextScale(shortLine, 1), 1);
  const std::string_view longLine =
      "Do not turn off your Nintendo Switch or press the HOME Button while the icon is displayed, and "
      "wait until it has gone before you put the console away.";
  const double scale = SplashTextScale(longLine, 1.75);
  EXPECT_LT(scale, 1.75);
  // A line may fill 92% of the screen's width; the small addition only absorbs rounding.
  EXPECT_LE(TextWidth(longLine) * scale, GuiWidth() * 0.92 + 1e-6);
}

TEST_F(SplashScreens, SkippingNeedsTheConfigurationFileOfThePlatform) {
  const Platform saved = GameInput().platform;
  GameInput().platform = Platform::Linux;
  EXPECT_FALSE(SplashConfigPresent(true));
  ASSERT_TRUE(FileWriteText("config.txt", "{}"));
  EXPECT_TRUE(SplashConfigPresent(true));
  GameInput().platform = Platform::Android;
  EXPECT_FALSE(SplashConfigPresent(true)) << "phones keep their file elsewhere, so taps never skip";
  GameInput().platform = Platform::XboxOne;
  // With the same config.txt in place, the argument alone changes the answer on this platform.
  EXPECT_TRUE(SplashConfigPresent(false));
  EXPECT_FALSE(SplashConfigPresent(true));
  // The studio logo before the credits follows the desktop logo's rule, the autosave notice the phone's.
  EXPECT_TRUE(Create<objVelkinLogo>(0, 0)->SkipAllowed());
  ASSERT_TRUE(EnterRoom("rmSaveExplain"));
  GameInput().platform = Platform::Switch;
  // Created while the platform is the Switch, since on others the notice passes straight on; the
  // platform changes only for the question that follows.
  objSaveExplain& notice = *Create<objSaveExplain>(0, 0);
  GameInput().platform = Platform::XboxOne;
  EXPECT_FALSE(notice.SkipAllowed());
  GameInput().platform = saved;
}

}  // namespace
