/*
 * Checks timed buffs and one-off boons on a player placed in a test world. A buff is a countdown
 * in the player's `buff` array: `GrantBuff`, a dismissed panel or a shrine boon fills the slot,
 * `BuffCountdown` drains it, and `HasBuff` answers from it. Boons go through `ApplyBoon` or
 * `LevelBoon`, which change health, level or a buff slot at once.
 */
#include <gtest/gtest.h>

#include <set>

#include "player/buffs.h"
#include "player/objChooseBoon.h"
#include "player/player_fixture.h"
#include "player/progress_queries.h"

namespace {

using BuffsTest = PlayerTest;

// Buff time is counted in frames, so 300 seconds is stored as 18000.
constexpr double kSecond = 60;

TEST_F(BuffsTest, DurationsComeFromTheSourceAndGrowByHalfWithSpellBinding) {
  struct Case {
    int buff;
    double seconds;
  };
  for (const Case c : {Case{2, 300}, Case{10, 600}, Case{13, 150}, Case{14, 60}}) {
    // Forgets the skill learned in the pass before; otherwise buff 10 would already start at 54000
    // instead of 36000.
    SkillsNewGame();
    EXPECT_EQ(BuffDuration(c.buff), c.seconds * kSecond) << c.buff;
    LearnSkill(static_cast<int>(Skill::SpellBind));
    EXPECT_EQ(BuffDuration(c.buff), 1.5 * c.seconds * kSecond) << c.buff;
  }
}

// A second potion starts the buff over rather than adding to it; the excavator never runs a timer.
TEST_F(BuffsTest, GrantingReplacesTheTimeAndTheExcavatorNeverRuns) {
  objPlayer& player = Player(100, 100);
  GrantBuff(2);
  // Run down to 100 first, so that adding would show as 18100 and replacing as 18000.
  player.buff[2] = 100;
  GrantBuff(2);
  EXPECT_EQ(player.buff[2], 300 * kSecond);
  GrantBuff(kBuffExcavator);
  EXPECT_EQ(player.buff[kBuffExcavator], 0);
  EXPECT_FALSE(HasBuff(Buff::Excavator));
  EXPECT_TRUE(HasBuff(Buff::Lucky));
}

TEST_F(BuffsTest, TheCountdownStopsWhileDeadAndTheBadgeFadesAtTheEnd) {
  objPlayer& player = Player(100, 100);
  player.buff[5] = 2;
  player.buffAlpha[5] = 1;
  player.hp = 0;
  BuffCountdown(player);
  EXPECT_EQ(player.buff[5], 2);
  player.hp = 3;
  BuffCountdown(player);
  BuffCountdown(player);
  EXPECT_EQ(player.buff[5], 0);
  EXPECT_LT(player.buffAlpha[5], 1);
  // The fade has to land on exactly 0 within these seven calls and not run below it.
  for (int i = 0; i < 7; ++i) BuffCountdown(player);
  EXPECT_EQ(player.buffAlpha[5], 0);
}

// Only SCHOLAR's twin answers the query; the wise record itself stays empty.
TEST_F(BuffsTest, OnlyTheScholarCountsAsWiseAndOnlyThroughTheQuery) {
  objPlayer& player = Player(100, 100);
  player.buff[15] = 100;
  EXPECT_TRUE(HasBuff(Buff::Wise));
  EXPECT_FALSE(BuffRunning(3));
}

// The panel grants its buff when it is dismissed, and nothing without a player.
TEST_F(BuffsTest, ThePanelGrantsOnClosingOnly) {
  objPlayer& player = Player(100, 100);
  AnnounceNewBuff(6);
  Frames(60);
  EXPECT_EQ(player.buff[6], 0);
  Frame({InputEvent::Key('E', true)});
  Frame({InputEvent::Key('E', false)});
  Frames(60);
  EXPECT_FALSE(world().Any(KindOf<objNewBuff>()));
  // The countdown already runs in the frames after the grant, so the test can only ask for more
  // than 17940 of the 18000.
  EXPECT_GT(player.buff[6], 299 * kSecond);
  DestroyInstance(player);
  AnnounceNewBuff(6);
  Frames(60);
  EXPECT_TRUE(world().Any(KindOf<objNewBuff>()));
}

using BoonsTest = PlayerTest;

TEST_F(BoonsTest, OffersNeverRepeatExceptTheDroidsAndRespectTheRulesOfTheirPlace) {
  std::set<int> altar;
  for (int i = 0; i < 400; ++i) {
    const auto offers = DrawAltarOffers(true);
    // Id 4 is the one offer that may fill both places.
    EXPECT_TRUE(offers[0] != offers[1] || offers[0] == 4);
    EXPECT_NE(offers[0], 3);
    EXPECT_NE(offers[1], 3);
    const auto shrine = DrawShrineOffers(true);
    EXPECT_NE(shrine[0], shrine[1]);
    for (const int id : shrine) {
      EXPECT_GE(id, 13);
      EXPECT_LE(id, 20);
      EXPECT_NE(id, 19);
    }
    altar.insert(offers[0]);
  }
  // The draws are random, so it takes many rounds for all seven ids to turn up in the first place.
  EXPECT_EQ(altar.size(), 7u);
}

// A full heart is paid with the container; a missing one only costs the container.
TEST_F(BoonsTest, ABloodBoonCostsAHeartContainer) {
  struct Case {
    double hp, hpMax, hpAfter, hpMaxAfter;
  };
  for (const Case c : {Case{3, 3, 2, 2}, Case{2, 3, 2, 2}}) {
    objPlayer& player = Player(100, 100);
    player.hp = c.hp;
    player.hpMax = c.hpMax;
    ApplyBoon(2, 100, 100);
    EXPECT_EQ(player.hp, c.hpAfter);
    EXPECT_EQ(player.hpMax, c.hpMaxAfter);
    EXPECT_EQ(player.wrath, 1);
    // The next case needs a player of its own, or `wrath` would carry over from this one.
    DestroyInstance(player);
  }
}

TEST_F(BoonsTest, TheLevelBoonStopsAtTheCapAndRaisesTheCapByAFifth) {
  objPlayer& player = Player(100, 100);
  player.level = player.levelMax - 1;
  player.xpCap = 100;
  player.xp = 40;
  LevelBoon();
  EXPECT_EQ(player.level, player.levelMax);
  EXPECT_EQ(player.skills, 1);
  EXPECT_EQ(player.xpCap, 120);
  // Only the cap grows, from 100 to 120; the 40 already gathered is kept.
  EXPECT_EQ(player.xp, 40);
}

// A shrine buff chosen while it runs starts over; the excavator leaves no time behind.
TEST_F(BoonsTest, ShrineBuffsSetTheirTimeExceptTheExcavator) {
  objPlayer& player = Player(100, 100);
  player.buff[20] = 5;
  ApplyBoon(20, 100, 100);
  // Starting over gives 9000, where adding to the 5 left would give 9005.
  EXPECT_EQ(player.buff[20], 150 * kSecond);
  ApplyBoon(kBuffExcavator, 100, 100);
  EXPECT_EQ(player.buff[kBuffExcavator], 0);
  EXPECT_EQ(player.hpMax, 3);
}

}  // namespace
