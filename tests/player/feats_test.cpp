/*
 * Checks how feats gain progress, complete and announce themselves, without a game world. Tests
 * move progress with `FeatAdd` and `FeatSet` or describe the game in a `FeatFacts`; `FeatStep`
 * then completes what has reached 100 and queues its banner. `FeatBannerStep` takes banners from
 * that queue one at a time and runs their time, one frame per call.
 */
#include "player/feats.h"

#include <gtest/gtest.h>

#include <vector>

#include "save/game_config.h"

namespace {

class FeatsTest : public testing::Test {
 protected:
  // Feats and banners are global state, so they are cleared on both sides of a test.
  void SetUp() override { ResetFeats(); }
  void TearDown() override { ResetFeats(); }

  // The facts under which `FeatStep` works normally; a test changes just the field it is about.
  static FeatFacts Playing() {
    FeatFacts facts;
    facts.playerExists = true;
    facts.inGameRoom = true;
    facts.hpMax = 3;
    return facts;
  }
  // Holds the waiting banners only: one that is showing has already left the queue.
  static std::vector<int> Queue() { return {TheFeatBanner().queue.begin(), TheFeatBanner().queue.end()}; }
};

TEST_F(FeatsTest, ACounterPastTheGoalCompletesOnceAndStopsMoving) {
  for (int i = 0; i < 99; ++i) FeatAdd(31, 1);
  FeatStep(Playing());
  EXPECT_FALSE(FeatDone(31));
  FeatAdd(31, 1);
  FeatAdd(31, 1);  // past 100 before the step sees it
  FeatStep(Playing());
  EXPECT_TRUE(FeatDone(31));
  EXPECT_EQ(Queue(), std::vector<int>{31});
  // The pass that completes a feat counts it only from the next one on.
  EXPECT_EQ(Feats().completedFeats, 0);
  FeatStep(Playing());
  EXPECT_EQ(Feats().completedFeats, 1);
  // The total lives in the configuration and may already be higher, so only a lower bound holds.
  EXPECT_GE(TheGameConfig().totalFeatsAchieved, 1);
  FeatAdd(31, 5);
  FeatSet(31, 3);
  // 99 and two more make 101: a counter is not cut back to 100, and once done it ignores both
  // calls.
  EXPECT_DOUBLE_EQ(Feats().progress[31], 101);
  EXPECT_EQ(Queue(), std::vector<int>{31});
}

TEST_F(FeatsTest, FormulaFeatsFollowTheGame) {
  struct Case {
    const char* what;
    int lands;
    double coins;
    int feat;
    bool done;
  };
  // Feat 0 adds two halves, so ten lands and 5,000 coins must each bring their full 50, while
  // twenty lands alone stay at 50.
  const Case cases[] = {
      {"ten lands and 5,000 coins", 10, 5000, 0, true},
      {"each half is capped at 50", 20, 0, 0, false},
      {"five lands", 5, 0, 30, true},
      {"four lands", 4, 0, 30, false},
      {"a billion coins", 0, 1e9, 97, true},
      {"just short of a billion", 0, 1e9 - 1, 97, false},
  };
  for (const Case& c : cases) {
    ResetFeats();
    FeatFacts facts = Playing();
    facts.lands = c.lands;
    facts.coins = c.coins;
    FeatStep(facts);
    EXPECT_EQ(FeatDone(c.feat), c.done) << c.what;
  }
  ResetFeats();
  FeatFacts rich = Playing();
  rich.coins = 5e9;
  FeatStep(rich);
  // Five times the goal still reads 100, unlike the counter above that went past it.
  EXPECT_DOUBLE_EQ(Feats().progress[97], 100);
}

TEST_F(FeatsTest, TheShortModesGrantTheirFeatsWithoutBanners) {
  FeatFacts single = Playing();
  single.singleIsland = true;
  FeatStep(single);
  for (const int feat : {95, 88, 96, 97, 98}) EXPECT_TRUE(FeatDone(feat)) << feat;
  EXPECT_FALSE(FeatDone(28));
  EXPECT_TRUE(Queue().empty());

  // Without this, 95, 97 and 98 would still be done from the single island.
  ResetFeats();
  FeatFacts speed = Playing();
  speed.speedRun = true;
  speed.inGameRoom = false;
  FeatStep(speed);
  EXPECT_FALSE(FeatDone(95)) << "only in the island room";
  speed.inGameRoom = true;
  FeatStep(speed);
  for (const int feat : {28, 95, 97, 98}) EXPECT_TRUE(FeatDone(feat)) << feat;
  EXPECT_FALSE(FeatDone(96));
  EXPECT_TRUE(Queue().empty());
}

TEST_F(FeatsTest, NothingMovesWithoutAPlayer) {
  FeatSet(31, 100);
  FeatFacts away = Playing();
  away.playerExists = false;
  // Feat 31 is ready to complete and 49 lands would move feat 30, so both kinds of progress are
  // seen to stand still.
  away.lands = 49;
  FeatStep(away);
  EXPECT_FALSE(FeatDone(31));
  EXPECT_DOUBLE_EQ(Feats().progress[30], 0);
}

TEST_F(FeatsTest, BannersFollowOneAnotherInFeatOrder) {
  // Set in reverse, to show that the queue follows the feat's number and not the order of the
  // calls.
  FeatSet(52, 100);
  FeatSet(16, 100);
  FeatStep(Playing());
  EXPECT_EQ(Queue(), (std::vector<int>{16, 52}));
  FeatBannerStep();
  EXPECT_EQ(TheFeatBanner().feat, 16);
  // Starts at 1 because the call that brought up feat 16 counts too.
  int frames = 1;
  while (TheFeatBanner().feat == 16 && frames < 1000) {
    FeatBannerStep();
    ++frames;
  }
  EXPECT_EQ(TheFeatBanner().feat, 52);
  // 300 frames shown, then 13 to fade before the next one starts.
  EXPECT_EQ(frames, 314);
  while (TheFeatBanner().feat != -4 && frames < 2000) {
    FeatBannerStep();
    ++frames;
  }
  EXPECT_EQ(TheFeatBanner().feat, -4);
}

// Under the player menu a showing banner fades out keeping the time it has left, and the next waits in
// the queue; once the menu is gone the same banner comes back and runs out its time.
TEST_F(FeatsTest, ABannerWaitsUnderThePlayerMenu) {
  FeatSet(52, 100);
  FeatSet(16, 100);
  FeatStep(Playing());
  for (int i = 0; i < 50; ++i) FeatBannerStep();
  const double left = TheFeatBanner().framesLeft;
  // 400 calls outlast a whole banner, so feat 52 would be showing by now if time ran under the
  // menu.
  for (int i = 0; i < 400; ++i) FeatBannerStep(true);
  EXPECT_EQ(TheFeatBanner().feat, 16);
  EXPECT_DOUBLE_EQ(TheFeatBanner().opacity, 0);
  EXPECT_DOUBLE_EQ(TheFeatBanner().framesLeft, left);
  EXPECT_EQ(Queue(), (std::vector<int>{52}));
  int frames = 0;
  while (TheFeatBanner().feat == 16 && frames < 1000) {
    FeatBannerStep();
    ++frames;
  }
  // After 50 of the 314 steps 251 frames are left; with the 13 of the fade that makes 264, so the
  // menu cost no time.
  EXPECT_EQ(frames, left + 13);
  EXPECT_EQ(TheFeatBanner().feat, 52);
}

TEST_F(FeatsTest, FeatTextsByField) {
  // Ids run from 0 to 102 and fields are 0 or 1; anything outside gives nothing.
  EXPECT_TRUE(GetFeatData(0, 0));
  EXPECT_TRUE(GetFeatData(102, 1));
  EXPECT_FALSE(GetFeatData(5, 2));
  EXPECT_FALSE(GetFeatData(103, 0));
  EXPECT_FALSE(GetFeatData(-1, 0));
}

}  // namespace
