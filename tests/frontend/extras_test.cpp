/*
 * Checks the extras menu, the screens behind it and the credits layout. The plain tests call
 * functions for costs, navigation and layout with fixed values. The ExtrasScreens tests create
 * real screens and feed them pointer and button input one frame at a time, then look at the
 * objects in the world. They write to the shared game config and input state, so the fixture saves
 * the config before each test and puts it back afterwards.
 */
#include "frontend/extras.h"

#include <gtest/gtest.h>

#include <string>

#include "assets/music.h"
#include "core/localization.h"
#include "front_end_fixture.h"
#include "frontend/credits.h"
#include "frontend/extras_screens.h"
#include "input/logical_input.h"
#include "save/game_config.h"
#include "world/music_fader.h"

namespace {

// With 13 feats the costs 1, 4, 8 and 13 are reached, so four entries are unlocked; entry 3 shows
// "13/13" and entry 4, which costs 19, shows "13/19".
TEST(Extras, CostsCountersAndUnlocksFollowTheFeatTotal) {
  const int costs[kExtrasEntries] = {1, 4, 8, 13, 19, 26, 34, 43, 53, 64, 75, 88};
  for (int i = 0; i < kExtrasEntries; ++i) EXPECT_EQ(ExtrasUnlockCost(i), costs[i]) << i;
  struct Case {
    double feats;
    int unlocked;
    int entry;
    const char* counter;
  };
  // A total equal to a cost unlocks it; the counter never passes the cost.
  const Case cases[] = {
      {0, 0, 0, "0/1"}, {0, 0, 11, "0/88"}, {13, 4, 3, "13/13"}, {13, 4, 4, "13/19"}, {100, 12, 11, "88/88"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ExtrasUnlockedAmong(c.feats), c.unlocked) << c.feats;
    EXPECT_EQ(ExtrasCounterText(c.entry, c.feats), c.counter) << c.feats;
  }
  // The title's badge counts only the first eight.
  EXPECT_EQ(ExtrasUnlockedAmong(100, 8), 8);
}

// On a desktop the entries stand three to a row and the scroll is -250 times the row: Down from 4
// gives 7, in row 2, at -500. Left and Right wrap within the row and leave the scroll alone. The
// console cases do not follow that numbering, since Up leads from 7 to 3 but from 9 to 6.
TEST(Extras, DirectionsWrapRowsAndColumnsAndMoveTheScroll) {
  struct Case {
    bool console;
    int from;
    ExtrasDirection direction;
    double scrollBefore;
    int to;
    double scrollAfter;
  };
  const Case cases[] = {
      {false, 10, ExtrasDirection::Down, -750, 1, 0},   {false, 2, ExtrasDirection::Up, 0, 11, -750},
      {false, 4, ExtrasDirection::Down, -250, 7, -500}, {false, 7, ExtrasDirection::Up, -500, 4, -250},
      {false, 2, ExtrasDirection::Right, 0, 0, 0},      {false, 3, ExtrasDirection::Left, 0, 5, 0},
      {true, 8, ExtrasDirection::Down, -500, 0, 0},     {true, 0, ExtrasDirection::Up, 0, 8, -500},
      {true, 7, ExtrasDirection::Up, -250, 3, 0},       {true, 9, ExtrasDirection::Up, -500, 6, -250},
      {true, 3, ExtrasDirection::Right, 0, 0, 0},       {true, 5, ExtrasDirection::Left, 0, 7, 0},
  };
  for (const Case& c : cases) {
    // ExtrasNavigate takes the scroll by reference and changes it, so each case starts from a copy
    // of its own.
    double scroll = c.scrollBefore;
    EXPECT_EQ(ExtrasNavigate(c.from, c.direction, c.console, scroll), c.to) << c.from << " " << c.console;
    EXPECT_DOUBLE_EQ(scroll, c.scrollAfter) << c.from << " " << c.console;
  }
}

class ExtrasScreens : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be asked for here.
    if (IsSkipped()) return;
    saved_ = TheGameConfig();
  }
  void TearDown() override {
    // After a skip saved_ was never filled, and copying it would overwrite the config with
    // defaults.
    if (!IsSkipped()) TheGameConfig() = saved_;
    SetMenu(false);
    FrontEndTest::TearDown();
  }
  static void SetMenu(bool pressed) {
    GameInput().inputStatus[static_cast<std::size_t>(LogicalInput::Menu)][0] =
        pressed ? InputState::Pressed : InputState::Idle;
  }
  // The press lasts exactly one frame; left set, it would count again in the next and could close
  // a second screen.
  void PressMenu() {
    SetMenu(true);
    Frame();
    SetMenu(false);
  }
  objExtras& OpenExtras(double feats) {
    // The total has to be set first, because the menu counts its unlocked entries while it is
    // being created.
    TheGameConfig().totalFeatsAchieved = feats;
    return *Create<objExtras>(640, 360, 0);
  }
  GameConfig saved_;
};

TEST_F(ExtrasScreens, OpeningCountsTheUnlockedAndALockedEntryOpensNothing) {
  TheGameConfig().extrasUnlocked = 1;
  objExtras& menu = OpenExtras(13);
  EXPECT_EQ(TheGameConfig().extrasUnlocked, 4);
  EXPECT_TRUE(menu.item[3].unlocked);
  EXPECT_FALSE(menu.item[4].unlocked);
  // With 13 feats both entries are locked: they cost 19 and 34.
  menu.Open(4);
  menu.Open(6);
  Frame();
  EXPECT_FALSE(ExtraContentOpen());
  EXPECT_EQ(menu.item[4].flash, 0) << "a locked entry does not flash";
}

TEST_F(ExtrasScreens, AClickInTheFirstThirtyFramesOpensNothingAndLaterOpensTheStory) {
  objExtras& menu = OpenExtras(100);
  double x = 0;
  double y = 0;
  ASSERT_TRUE(menu.EntryCentre(0, x, y));
  UiInput release = PointerAt(x, y);
  release.pointerReleased = true;
  // This first click ends in the second frame, too early to count. Thirty more frames pass before
  // the same release is sent again.
  Frame(PointerAt(x, y));
  Frame(release);
  EXPECT_FALSE(ExtraContentOpen());
  for (int i = 0; i < 30; ++i) Frame(PointerAt(x, y));
  Frame(release);
  Frame();
  objExtrasGallery* gallery = Cast<objExtrasGallery>(TheWorld().Nth(KindOf<objExtrasGallery>(), 0));
  ASSERT_NE(gallery, nullptr);
  EXPECT_EQ(gallery->gallery, 0);
  EXPECT_EQ(gallery->PageCount(), kStoryPages);
  EXPECT_FALSE(StoryCaption(kStoryPages - 1).empty());
  // Past the last page the page stays, but the picture pops.
  gallery->page = kStoryPages - 1;
  // Any value but 0 would do; it only makes the reset by Turn visible.
  gallery->popCounter = 100;
  gallery->Turn(true);
  EXPECT_EQ(gallery->page, kStoryPages - 1);
  EXPECT_EQ(gallery->popCounter, 0);
  // Menu closes the gallery alone; a second press closes the extras.
  PressMenu();
  // Gives the gallery time to close, so that the second press can reach the menu beneath it.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(ExtraContentOpen());
  EXPECT_FALSE(menu.kill);
  PressMenu();
  EXPECT_TRUE(menu.kill);
}

TEST_F(ExtrasScreens, TheMusicPlayerStartsTheFirstTrackAndLeavesTheChosenOnePlaying) {
  objMusicPlayer& player = *Create<objMusicPlayer>(640, 360, 0);
  EXPECT_EQ(TheMusicFader().trackTarget, musicForest);
  EXPECT_EQ(player.song[14].label, "velkin");
  EXPECT_EQ(player.song[13].track, musicCredits);
  // Closing the player does not bring the forest track back; the fader keeps the last one chosen.
  player.Play(13);
  EXPECT_EQ(player.playSong, 13);
  PressMenu();
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(TheWorld().Nth(KindOf<objMusicPlayer>(), 0), nullptr);
  EXPECT_EQ(TheMusicFader().trackTarget, musicCredits);
}

// The 108 items make three columns of 36: 0 to 35, 36 to 71 and 72 to 107. Items 0, 36 and 72
// therefore share the top row, and 107 stands level with 35.
TEST_F(ExtrasScreens, TheDroidWallFillsThreeColumnsTopToBottom) {
  objDroidGallery& wall = *Create<objDroidGallery>(640, 360, 0);
  ASSERT_EQ(wall.totalItems, 108);
  EXPECT_DOUBLE_EQ(wall.DroidPlace(36).y, wall.DroidPlace(0).y);
  EXPECT_DOUBLE_EQ(wall.DroidPlace(72).y, wall.DroidPlace(0).y);
  EXPECT_GT(wall.DroidPlace(36).x, wall.DroidPlace(0).x);
  EXPECT_DOUBLE_EQ(wall.DroidPlace(107).x, wall.DroidPlace(72).x);
  EXPECT_DOUBLE_EQ(wall.DroidPlace(107).y, wall.DroidPlace(35).y);
  // Held Down glides toward the bound and stops there.
  GameInput().inputStatus[static_cast<std::size_t>(LogicalInput::Down)][0] = InputState::Held;
  // The bound is 108 * 130 = 14040 away, so the glide has to average a little over 20 a frame to
  // arrive within these frames.
  for (int i = 0; i < 700; ++i) Frame();
  GameInput().inputStatus[static_cast<std::size_t>(LogicalInput::Down)][0] = InputState::Idle;
  EXPECT_DOUBLE_EQ(wall.scrollTo, -108 * 130.0);
}

TEST(Credits, TheLogoFollowsTheLanguageAndAnEmptyListKeepsItsDistance) {
  EXPECT_EQ(LogoIndexOf("chinese"), 1);
  EXPECT_EQ(LogoIndexOf("japanese"), 2);
  // The language name is matched whole: "chinese" has a logo of its own, while
  // "chinese_traditional" falls back to 0.
  EXPECT_EQ(LogoIndexOf("chinese_traditional"), 0);
  EXPECT_EQ(LogoIndexOf("korean"), 0);
  // Without language files every list is empty: the closing line stands 300 below the supporters'
  // heading, and the mascot 100 below that.
  const std::vector<CreditsLine> lines = LayoutCredits(0, 0);
  // Returns the last line of the kind, or null; an empty text matches any line.
  const auto find = [&](CreditsLine::Kind kind, const std::string& text = {}) -> const CreditsLine* {
    const CreditsLine* last = nullptr;
    for (const CreditsLine& line : lines) {
      if (line.kind == kind && (text.empty() || line.text == text)) last = &line;
    }
    return last;
  };
  const CreditsLine* closing = find(CreditsLine::Kind::Closing);
  const CreditsLine* dance = find(CreditsLine::Kind::Dance);
  ASSERT_NE(closing, nullptr);
  ASSERT_NE(dance, nullptr);
  const CreditsLine* supporters = nullptr;
  // The loop keeps the last heading, so the supporters' heading must stay the last one in the
  // layout.
  for (const CreditsLine& line : lines) {
    if (line.kind == CreditsLine::Kind::Heading) supporters = &line;
  }
  ASSERT_NE(supporters, nullptr);
  EXPECT_DOUBLE_EQ(closing->y - supporters->y, 300);
  EXPECT_DOUBLE_EQ(dance->y - closing->y, 100);
  int portraits = 0;
  for (const CreditsLine& line : lines) portraits += line.kind == CreditsLine::Kind::Portrait;
  EXPECT_EQ(portraits, objCredits::kPortraits);
}

}  // namespace
