/*
 * Runs the objVoidLeaderboard screen for a few world frames and checks what reaches the "Void"
 * board and what the screen reads back. The fixture signs in Wren with gameModifier at 7, the
 * value that turns up as Wren's score. Platform, cheat flag and boards are shared state, so each
 * test sets the platform before opening the screen.
 */
#include <gtest/gtest.h>

#include "app/game_host.h"
#include "core/game_state.h"
#include "engine/graphics/sprite.h"
#include "engine/io/files.h"
#include "engine/io/temp_folder.h"
#include "input/logical_input.h"
#include "objects/objects_fixture.h"
#include "platform/account.h"
#include "platform/leaderboards.h"
#include "platform/objVoidLeaderboard.h"

namespace {

class VoidResult : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    const auto assets = FindAssetsFolder();
    ASSERT_TRUE(!assets.empty() && LoadSpriteBank(assets.string()));
    ASSERT_TRUE(FilesOpen(folder_.Path() / "data", folder_.Path() / "assets"));
    LeaderboardsReset();
    AccountSignIn("Wren");
    TheGame().gameModifier = 7;
    TheGameEntry().isPure = true;
    TheGameEntry().cheatsEnabled = false;
  }
  // The platform and cheat flag outlive the fixture, so they are put back here for later tests.
  void TearDown() override {
    GameInput().platform = Platform::Linux;
    TheGameEntry().cheatsEnabled = false;
    LeaderboardsReset();
    ObjectsTest::TearDown();
  }
  objVoidLeaderboard& Open() { return *Create<objVoidLeaderboard>(0, 0).Get(); }
  TempFolder folder_;
};

TEST_F(VoidResult, OnIosTheLevelIsPostedAndTheBoardShownWithIt) {
  GameInput().platform = Platform::Ios;
  AccountSignIn("Ash");
  LeaderboardPostScore("Void", 12);
  // The screen posts for whoever is signed in, so Wren must return before it opens.
  AccountSignIn("Wren");
  objVoidLeaderboard& screen = Open();
  for (int i = 0; i < 3; ++i) world().RunFrame();
  ASSERT_TRUE(screen.leaderboardLoaded);
  ASSERT_EQ(screen.leaderboardScores.size(), 2u);
  EXPECT_EQ(screen.leaderboardScores[0].name, "ash");
  // Higher levels rank first: Ash's 12 precedes Wren's 7.
  EXPECT_EQ(screen.leaderboardScores[1].rank, "2");
  EXPECT_EQ(screen.leaderboardScores[1].name, "wren");
  EXPECT_EQ(screen.leaderboardScores[1].score, "7");
}

TEST_F(VoidResult, CheatsOrADesktopPostNothingAndTheScreenWaits) {
  struct Case {
    Platform platform;
    bool cheats;
  };
  // Each case has one bar to posting: cheats on iOS, or a desktop without cheats.
  for (const Case& c : {Case{Platform::Ios, true}, Case{Platform::Windows, false}}) {
    GameInput().platform = c.platform;
    TheGameEntry().cheatsEnabled = c.cheats;
    objVoidLeaderboard& screen = Open();
    for (int i = 0; i < 3; ++i) world().RunFrame();
    EXPECT_FALSE(screen.leaderboardLoaded);
    EXPECT_TRUE(LeaderboardEntries("Void").empty());
    DestroyInstance(screen);
  }
}

}  // namespace
