/*
 * Checks how a bank mints, pays out and gains from its neighbours. The tests drive it directly
 * through machine ticks, and its store is the count in crafting[1], which Stored reads. Skills and
 * the minted total are shared game state, so tests reset the first and compare the second with its
 * starting value.
 */
#include <gtest/gtest.h>

#include "../inventory/inventory_fixture.h"
#include "core/game_state.h"
#include "crafting/objBank.h"
#include "engine/runtime/world.h"
#include "player/skills.h"
#include "ui/effects/objSmallWhiteCircle.h"

namespace {

class BankTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    bank = &Place<objBank>(200, 200);
  }
  objBank* bank = nullptr;
  int Coins() {
    // Coins on the ground lie in stacks, so their sizes are added up, not the number of piles.
    int coins = 0;
    for (int stack : Ground(Item::Coin)) coins += stack;
    return coins;
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) bank->OnMachineTick();
  }
};

TEST_F(BankTest, ACoinEveryTenSecondsTwiceAsFastWithADroidAndNineTimesWithAScroll) {
  const double minted = TheGame().bankCoins;
  // A tick adds 20 and a coin needs 600, so the 30th tick mints. A droid doubles this to 40 a
  // tick, or 15 ticks.
  Ticks(29);
  EXPECT_EQ(bank->Stored(), 0);
  bank->depth = -bank->y;
  Ticks(1);
  EXPECT_EQ(bank->Stored(), 1);
  int rings = 0;
  TheWorld().ForEach<objSmallWhiteCircle>([&](objSmallWhiteCircle& ring) {
    if (ring.maxScale == 12 && ring.depth < bank->depth) ++rings;
  });
  EXPECT_EQ(rings, 1) << "the minted coin pops a ring in front of the bank";
  EXPECT_EQ(bank->craftingText, "x1");
  EXPECT_EQ(TheGame().bankCoins, minted + 1);
  bank->droidEfficiency = 1;
  Ticks(15);
  EXPECT_EQ(bank->Stored(), 2);
  bank->droidEfficiency = 0;
  bank->builderScroll = 60;
  Ticks(3);
  EXPECT_DOUBLE_EQ(bank->builderScroll, 0) << "the bank spends its own 20 a tick";
  // Three ticks at nine times the speed make 540, still short of a coin.
  EXPECT_DOUBLE_EQ(bank->craftingTimer, 3 * 9 * 20);
  bank->freeze = 10;
  Ticks(5);
  EXPECT_DOUBLE_EQ(bank->craftingTimer, 3 * 9 * 20) << "a frozen bank mints nothing";
}

TEST_F(BankTest, CollectingDropsTheStoreAndBreakingDropsWhatIsLeft) {
  bank->crafting[1] = 7;
  bank->OnUse();
  EXPECT_EQ(Coins(), 7);
  EXPECT_EQ(bank->Stored(), 0);
  EXPECT_EQ(bank->craftingText, "x0");
  bank->OnUse();
  EXPECT_EQ(Coins(), 7) << "an empty bank pays nothing";
  bank->crafting[1] = 4;
  DestroyInstance(*bank);
  // The 7 coins collected earlier still lie on the ground, and breaking adds the 4 left in the
  // store.
  EXPECT_EQ(Coins(), 11);
}

TEST_F(BankTest, TreasuryRewardsBanksThatShareAWallButNotACorner) {
  SkillsNewGame();
  Skills().unlocked[static_cast<int>(Skill::Treasury)] = SkillState::Learned;
  objBank& corner = Place<objBank>(224, 224);
  RecomputeStructureEfficiency();
  EXPECT_DOUBLE_EQ(bank->efficiency, 1) << "a diagonal neighbour does not count";
  // This bank touches the first one on its left and the corner one below, yet gets the same 1.5,
  // so a second neighbour adds nothing.
  objBank& beside = Place<objBank>(224, 200);
  RecomputeStructureEfficiency();
  EXPECT_DOUBLE_EQ(bank->efficiency, 1.5);
  EXPECT_DOUBLE_EQ(beside.efficiency, 1.5);
  EXPECT_DOUBLE_EQ(corner.efficiency, 1.5) << "the one beside is straight above it";
  SkillsNewGame();
  RecomputeStructureEfficiency();
  EXPECT_DOUBLE_EQ(bank->efficiency, 1) << "without the skill, neighbours give nothing";
}

}  // namespace
