/*
 * Checks the leaderboard store from posting a score to the text a screen shows. Posts and loads
 * answer through Social async events, which the listener instance collects, so a test makes its
 * calls, runs one frame and then reads the answers. Boards are held in memory and in
 * leaderboards.json. The boards and the failing switch are global, so the fixture puts them back
 * around its tests.
 */
#include "platform/leaderboards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/files.h"
#include "engine/io/temp_folder.h"
#include "engine/runtime/fixture.h"
#include "platform/account.h"

namespace {

// Catches what the service answers, as the screens do.
class tstStoreListener : public Instance {
 public:
  void OnAsync(const AsyncEvent& event) override {
    if (event.kind != AsyncKind::Social) return;
    if (const auto* answer = event.Payload<JsonValue>()) Answers().push_back(*answer);
  }
  // The list is static so that a test can read it without holding the instance. It outlives the
  // world, which is why SetUp clears it.
  static std::vector<JsonValue>& Answers() {
    static std::vector<JsonValue> answers;
    return answers;
  }
};
TILLWICK_KIND(tstStoreListener, {});

class Leaderboards : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    ASSERT_TRUE(FilesOpen(folder_.Path() / "data", folder_.Path() / "assets"));
    LeaderboardsReset();
    AccountSignIn("Wren");
    tstStoreListener::Answers().clear();
    Create<tstStoreListener>(0, 0);
  }
  void TearDown() override {
    LeaderboardsReset();
    LeaderboardsSetFailing(false);
    RuntimeTest::TearDown();
  }
  TempFolder folder_;
};

TEST_F(Leaderboards, APlayerKeepsItsBestAndTheBoardAnswersBestFirst) {
  LeaderboardPostScore("Void", 7);
  LeaderboardPostScore("Void", 4);
  AccountSignIn("Ash");
  LeaderboardPostScore("Void", 12);
  LeaderboardLoad("Void", 1, 10, 0);
  world().RunFrame();
  const std::vector<JsonValue>& answers = tstStoreListener::Answers();
  // Three posts and one load give four answers in the order of the calls, so the board is at index
  // 3. The later score of 4 does not replace Wren's 7.
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[0].Find("type")->AsString(), kLeaderboardPostAnswer);
  const JsonValue& board = answers[3];
  EXPECT_EQ(board.Find("id")->AsNumber(), kLeaderboardLoadAnswer);
  EXPECT_EQ(board.Find("numentries")->AsNumber(), 2);
  EXPECT_EQ(board.Find("Player0")->AsString(), "Ash");
  EXPECT_EQ(board.Find("Score0")->AsString(), "12");
  EXPECT_EQ(board.Find("Rank1")->AsString(), "2");
  EXPECT_EQ(board.Find("Player1")->AsString(), "Wren");
  EXPECT_EQ(board.Find("Score1")->AsString(), "7");

  // The boards are kept in the data folder and read again by a fresh start.
  LeaderboardsReset();
  EXPECT_TRUE(LeaderboardEntries("Void").empty());
  AccountSignIn("Wren");
  LeaderboardPostScore("Void", 9);
  ASSERT_TRUE(FileExists("leaderboards.json"));
}

TEST_F(Leaderboards, AFailingStoreKeepsNothingAndAnswersNothing) {
  LeaderboardsSetFailing(true);
  LeaderboardPostScore("Void", 3);
  LeaderboardLoad("Void", 1, 10, 0);
  world().RunFrame();
  EXPECT_TRUE(tstStoreListener::Answers().empty());
  EXPECT_FALSE(FileExists("leaderboards.json"));
}

TEST_F(Leaderboards, ADamagedFileIsKeptAsideAndTheBoardsStartEmpty) {
  // The text breaks off inside the list, so it cannot be parsed; the load must still answer, with
  // no entries.
  ASSERT_TRUE(FileWriteText("leaderboards.json", "{\"Void\": [1, 2"));
  LeaderboardLoad("Void", 1, 10, 0);
  world().RunFrame();
  ASSERT_EQ(tstStoreListener::Answers().size(), 1u);
  EXPECT_EQ(tstStoreListener::Answers()[0].Find("numentries")->AsNumber(), 0);
  ASSERT_TRUE(FileExists("leaderboards.json.damaged"));
  EXPECT_EQ(*FileReadText("leaderboards.json.damaged"), "{\"Void\": [1, 2");
}

TEST_F(Leaderboards, TheStoresScreenShowsATimeAsAClockInItsBoardsUnit) {
  // Names the board whose scores are frames. At 60 a second, 301373 frames are 5022.88 seconds: 1
  // hour, 23 minutes and 42.88 seconds.
  ASSERT_TRUE(FileWriteText("edition.json", R"({"leaderboardSpeedrunAndroid": "speedrunTime"})"));
  struct Case {
    const char* board;
    double score;
    const char* shown;
  };
  // The Android board counts frames, the iOS board seconds; a void level is a plain number.
  for (const Case& c : {Case{"speedrunTime", 301373, "1:23:42.88"}, Case{"Speedrun", 5022.5, "1:23:42.50"},
                        Case{"Void", 12, "12"}}) {
    EXPECT_EQ(LeaderboardScoreText(c.board, c.score), c.shown) << c.board;
  }
}

TEST(LeaderboardNames, ANameIsLowerCasedAndCutToFitByItsLetters) {
  // Thirty pixels a letter: twenty letters draw 600 wide, and only ten would fit in 300.
  const auto wide = [](std::string_view text) {
    double letters = 0;
    // Counts the bytes that begin a UTF-8 letter. Continuation bytes have 10 as their top two
    // bits, so a letter of three bytes counts once.
    for (unsigned char c : text) letters += (c & 0xC0) != 0x80;
    return 30 * letters;
  };
  // Seven letters and three dots make ten characters, 300 wide: a text exactly as wide as the
  // limit still fits.
  EXPECT_EQ(ShortenLeaderboardName("ABCDEFGHIJKLMNOPQRST", 300, wide), "abcdefg...");
  EXPECT_EQ(ShortenLeaderboardName("Wren", 300, wide), "wren");
  EXPECT_EQ(ShortenLeaderboardName("日日日日日日日日日日日日日日日日日日日日", 300, wide),
            "日日日日日日日...");
}

}  // namespace
