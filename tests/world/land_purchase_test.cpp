/*
 * Tests the separate rules of buying land: where the player may stand, what is paid, and when
 * buying is allowed and confirmed.
 */
#include "world/land_purchase.h"

#include <gtest/gtest.h>

TEST(LandPurchase, TheRulesOfBuying) {
  // Land centre (672, 672): the land runs from 576 to 767; its outer 8 pixels do not block.
  struct Case {
    Box player;
    bool blocked;
  };
  // A box blocks once its right edge reaches 576 + 8 = 584, and no longer does when its left edge
  // is at 761.
  const Case cases[] = {
      {{660, 660, 680, 680}, true},  {{576, 600, 583, 610}, false}, {{576, 600, 584, 610}, true},
      {{761, 600, 767, 610}, false}, {{700, 761, 710, 767}, false}, {{700, 740, 710, 760}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(LandBlockedByPlayer(672, 672, c.player), c.blocked) << c.player.left;

  EXPECT_TRUE(PayForLand(500, 500).bought);
  EXPECT_EQ(PayForLand(500, 500).coinsLeft, 0);
  EXPECT_FALSE(PayForLand(499, 500).bought);
  EXPECT_EQ(PayForLand(499, 500).coinsLeft, 499);

  EXPECT_LT(LandsFeatProgress(48), 100);
  EXPECT_DOUBLE_EQ(LandsFeatProgress(49), 100.45);

  EXPECT_FALSE(CanBuyIslands(true, true, false));
  EXPECT_FALSE(CanBuyIslands(false, false, true));
  EXPECT_TRUE(CanBuyIslands(false, false, false));
  EXPECT_TRUE(CanBuyIslands(false, true, false));

  // A held button confirms on the 61st step, and letting go sets the count back to 0.
  ConfirmPressGuard guard;
  for (int frame = 1; frame <= 60; ++frame) EXPECT_FALSE(guard.Step(true)) << frame;
  EXPECT_TRUE(guard.Step(true));
  EXPECT_FALSE(guard.Step(false));
  EXPECT_EQ(guard.countPressed, 0);
}
