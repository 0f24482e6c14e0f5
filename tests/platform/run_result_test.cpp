#include <gtest/gtest.h>

#include "app/game_host.h"
#include "core/game_state.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/io/files.h"
#include "engine/io/temp_folder.h"
#include "input/logical_input.h"
#include "objects/objects_fixture.h"
#include "platform/account.h"
#include "platform/leaderboards.h"
#include "platform/objLeaderboardDisplay.h"
#include "player/feats.h"
#include "save/mobile_cloud.h"
#include "ui/draw_state.h"

namespace {

// A single-island game whose clock stands at two minutes and one second.
class RunResult : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    const auto assets = FindAssetsFolder();
    ASSERT_TRUE(!assets.empty() && LoadSpriteBank(assets.string()));
    ASSERT_TRUE(FilesOpen(folder_.Path() / "data", folder_.Path() / "assets"));
    LeaderboardsReset();
    MobileCloudCreate();
    ClearBest();
    // The Android store's board of the mode, as the edition names it.
    ASSERT_TRUE(FileWriteText("edition.json", R"({"leaderboardSingleIslandAndroid": "singleIslandTime"})"));
    AccountSignIn("Wren");
    TheGame().gameMode = 1;
    TheGame().speedTime = 7260;
    TheGame().speedRunComplete = false;
    TheGameEntry().isPure = true;
    TheGameEntry().cheatsEnabled = false;
  }
  void TearDown() override {
    GameInput().platform = Platform::Linux;
    TheGameEntry().cheatsEnabled = false;
    TheGame().gameMode = 0;
    LeaderboardsReset();
    ObjectsTest::TearDown();
  }
  static MobileCloud& Cloud() { return *TheMobileCloud(); }
  static void ClearBest(double singleIsland = -1) {
    Cloud().userSingleIslandScore = singleIsland;
    Cloud().userSpeedrunScore = -1;
  }
  objLeaderboardDisplay* Screen() {
    objLeaderboardDisplay* found = nullptr;
    world().ForEach<objLeaderboardDisplay>([&](objLeaderboardDisplay& screen) { found = &screen; });
    return found;
  }
  TempFolder folder_;
};

TEST_F(RunResult, APureRunPostsItsTimeInTheStoresUnitAndKeepsTheBest) {
  struct Case {
    Platform platform;
    const char* board;
    double posted;
  };
  // iOS counts seconds, Android frames; a desktop keeps the best time and posts nothing.
  for (const Case& c : {Case{Platform::Ios, "SingleIsland", 121},
                        Case{Platform::Android, "singleIslandTime", 7260}, Case{Platform::Linux, "", 0}}) {
    SCOPED_TRACE(c.board);
    LeaderboardsReset();
    ClearBest();
    TheGame().speedRunComplete = false;
    GameInput().platform = c.platform;
    CompleteTimedRun();
    EXPECT_TRUE(TheGame().speedRunComplete);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_DOUBLE_EQ(Cloud().userSingleIslandScore, 121);
    if (*c.board) {
      ASSERT_EQ(LeaderboardEntries(c.board).size(), 1u);
      EXPECT_DOUBLE_EQ(LeaderboardEntries(c.board)[0].score, c.posted);
    } else {
      EXPECT_TRUE(LeaderboardBoards().empty());
    }
    DestroyInstance(*Screen());
  }
  // The best time reaches "userStats.ini" and comes back from it.
  ClearBest();
  LoadStatsMobile();
  EXPECT_DOUBLE_EQ(Cloud().userSingleIslandScore, 121);
  EXPECT_DOUBLE_EQ(Cloud().userSpeedrunScore, -1);
}

TEST_F(RunResult, ASlowerRunOrCheatsOrModsPostNothingAndTheScreenStillOpens) {
  GameInput().platform = Platform::Ios;
  struct Case {
    double best;
    bool cheats;
    bool pure;
  };
  for (const Case& c : {Case{100, false, true}, Case{-1, true, true}, Case{-1, false, false}}) {
    LeaderboardsReset();
    ClearBest(c.best);
    TheGameEntry().cheatsEnabled = c.cheats;
    TheGameEntry().isPure = c.pure;
    TheGame().speedRunComplete = false;
    CompleteTimedRun();
    EXPECT_TRUE(LeaderboardBoards().empty());
    EXPECT_DOUBLE_EQ(Cloud().userSingleIslandScore, c.best);
    ASSERT_NE(Screen(), nullptr);
    DestroyInstance(*Screen());
  }
}

TEST_F(RunResult, OnIosTheScreenListsTheModesBoardFastestFirst) {
  GameInput().platform = Platform::Ios;
  TheGame().gameMode = 2;
  AccountSignIn("Ash");
  LeaderboardPostScore("Speedrun", 300.5);
  AccountSignIn("Wren");
  CompleteTimedRun();
  // Wren's 121 seconds beat Ash's 300.5; a slower post does not replace a player's best.
  LeaderboardPostScore("Speedrun", 500);
  for (int i = 0; i < 3; ++i) world().RunFrame();
  objLeaderboardDisplay* screen = Screen();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->topScoreList.has_value());
  ASSERT_EQ(screen->topScoreList->size(), 2u);
  EXPECT_EQ((*screen->topScoreList)[0].name, "wren");
  EXPECT_EQ((*screen->topScoreList)[1].name, "ash");
  EXPECT_DOUBLE_EQ(Cloud().userSpeedrunScore, 121);
}

TEST_F(RunResult, TenRowsOfTheBoardStandBelowTheFeatBannerOnAPhonesScreen) {
  // The finishing feats' banners play over the screen's top; a phone's GUI is 720 pixels high whatever
  // its shape, and the rows are drawn at twice the base scale.
  SetFont(GetMainFont());
  EXPECT_GE(BoardRowTop(0), kFeatBannerBottom);
  EXPECT_LE(BoardRowTop(9) + 2 * TextHeight("1"), 720);
  DrawReset();
}

}  // namespace
