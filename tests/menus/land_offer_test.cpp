/*
 * Tests what land costs and how the buy-land tab offers it. Price cases call LandCost directly;
 * the others open the tab, which places a marker on each land bordering an owned one, and then
 * feed it mouse, key or pad input. A purchase takes two stages: the pointer or cursor first
 * selects a marker, and a later press pays for it and moves the frontier. Markers that are
 * replaced or sent away fade for some frames, so the tests count live markers and all markers
 * separately.
 */
#include "menus/land_offer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "menu_fixture.h"
#include "menus/land_cost.h"
#include "menus/objMobileGameOptionBtnContrl.h"
#include "world/instance_registry.h"
#include "world/world_camera.h"

TEST(LandCost, PricesByPlaceBiomeAndModifiers) {
  struct Case {
    int column, row;
    LandCostModifiers modifiers;
    long long coins;
  };
  const Case cases[] = {
      // The four lands around the start.
      {3, 2, {}, 60},
      {2, 3, {}, 50},
      {4, 3, {}, 30},
      {3, 4, {}, 80},
      // 10 x 3 x 1.25 x 0.5 x 0.7 = 13.125, rounded up.
      {4, 3, {.hardMode = true, .colonist = true, .colonization = true}, 14},
      {4, 3, {.colonization = true}, 21},
      {4, 3, {.hardMode = true}, 38},
      // The south-west volcano corner, and a quarter more in hard mode.
      {0, 6, {}, 10 * 483 * 12},
      {0, 6, {.hardMode = true}, 10 * 483 * 12 * 5 / 4},
  };
  // The single-modifier rows show each factor: hard mode turns 30 into 37.5, rounded up to 38, and
  // colonization turns 30 into 21. Together with the colonist's half they give the 14.
  for (const Case& c : cases) {
    EXPECT_EQ(LandCost(c.column, c.row, LayoutBiome(c.column, c.row), c.modifiers), c.coins)
        << c.column << "," << c.row;
  }
  // Every land and every mix of modifiers is a whole, rounded-up price.
  for (int column = 0; column < kLandsAcross; ++column) {
    for (int row = 0; row < kLandsAcross; ++row) {
      // With all three modifiers on, the exact price is often fractional. The tiny amount taken
      // off before rounding up keeps floating-point noise just above a whole number from adding a
      // coin.
      const double exact =
          10.0 * LandBaseCost(column, row) * BiomeCostFactor(LayoutBiome(column, row)) * 1.25 * 0.5 * 0.7;
      EXPECT_EQ(LandCost(column, row, LayoutBiome(column, row), {true, true, true}),
                static_cast<long long>(std::ceil(exact - 1e-9)));
    }
  }
}

TEST_F(MenuTest, TheFrontierOfTheStartIsOfferedOnceAtItsPrices) {
  objPlayerMenu& menu = OpenBuyLand();
  const std::map<std::pair<int, int>, long long> expected{
      {{3, 2}, 60}, {{2, 3}, 50}, {{4, 3}, 30}, {{3, 4}, 80}};
  EXPECT_EQ(Markers(), expected);
  // Again while they stand: nothing more.
  RunLandOffer(menu);
  EXPECT_EQ(AllMarkers(), 4);
  // A forced refresh, as from the partner's world, replaces them rather than doubling them.
  RunLandOffer(menu, true);
  // Markers() skips those already marked for removal, so it shows the new set at once. The old
  // four still exist until they have faded, hence the frames before the total is counted.
  EXPECT_EQ(Markers(), expected);
  Frames(12);
  EXPECT_EQ(AllMarkers(), 4) << "the replaced set has faded out";
}

TEST_F(MenuTest, OnlyEdgeNeighboursAreOffered) {
  // The fixture's starting land is taken away so that the corner land is the sole source of the
  // frontier. From (0, 0) just two neighbours lie on the grid.
  TheGameWorld().terrain.lands.owned.Set(3, 3, false);
  TheGameWorld().terrain.lands.owned.Set(0, 0, true);
  OpenBuyLand();
  const std::map<std::pair<int, int>, long long> expected{{{1, 0}, LandCost(1, 0, Biome::Snow, {})},
                                                          {{0, 1}, LandCost(0, 1, Biome::Graveyard, {})}};
  EXPECT_EQ(Markers(), expected) << "(1, 1) touches only at a corner";
}

TEST_F(MenuTest, AClickOnTheSelectedLandBuysItAndMovesTheFrontier) {
  // The phone bar stands on every platform and is a second host of the offer, with its own pause.
  EnsureGameOptionBar();
  ASSERT_EQ(LandOfferHosts().size(), 1u);
  OpenBuyLand();
  ASSERT_EQ(LandOfferHosts().size(), 2u);
  // The pointer first rests on the owned start, so the move to the next land and the press arrive
  // together in one step.
  Step({MouseAtRoom(LandCentre(3), LandCentre(3))});
  // The press that moves the selection onto a land does not buy it as well.
  Step({MouseAtRoom(LandCentre(4), LandCentre(3)), InputEvent::MouseButton(mouse::kLeft, true)});
  Step({InputEvent::MouseButton(mouse::kLeft, false)});
  EXPECT_EQ(player->coins, 100) << "the selecting click";
  Step({MouseAtRoom(LandCentre(4) + 40, LandCentre(3) - 40)});
  Step({InputEvent::MouseButton(mouse::kLeft, true)});
  Step({InputEvent::MouseButton(mouse::kLeft, false)});
  // The land costs 30, so 100 becomes 70. With two hosts running the offer, this also shows that
  // one press is charged once.
  EXPECT_EQ(player->coins, 70);
  EXPECT_TRUE(TheGameWorld().terrain.lands.HasIsland(4, 3));
  EXPECT_TRUE(Markers().contains({5, 3})) << "the new frontier";
  EXPECT_FALSE(Markers().contains({4, 3}));
  // Three of the four first offers remain, and the new land adds (5, 3), (4, 2) and (4, 4). Its
  // fourth neighbour is the start, which is already owned.
  EXPECT_EQ(Markers().size(), 6u);
}

TEST_F(MenuTest, AViewPannedFarFromThePlayerStillClosesOnTheMenuKey) {
  objPlayerMenu& menu = OpenBuyLand();
  // The view rests on the far corner of the island, well away from the player on the start.
  TheCameraRect() = {0, 1100, 300, 1344};
  // The player stands at (672, 672), outside the rectangle set above, so culling by position alone
  // would deactivate it.
  CullObject(KindOf<parAlly>());
  EXPECT_TRUE(player->Active()) << "the player is never put to sleep";
  Frame({InputEvent::Key(vk::kEscape, true)});
  Frame({InputEvent::Key(vk::kEscape, false)});
  EXPECT_TRUE(menu.kill);
}

TEST_F(MenuTest, ShortOfCoinsOrStandingOnTheLandBuysNothing) {
  OpenBuyLand();
  // One coin short of the price of 30.
  player->coins = 29;
  Step({MouseAtRoom(LandCentre(4), LandCentre(3))});
  // The extra step lets the selection settle before the press, so that a refusal cannot be put
  // down to the rule that a selecting press does not buy.
  Step();
  Step({InputEvent::MouseButton(mouse::kLeft, true)});
  Step({InputEvent::MouseButton(mouse::kLeft, false)});
  EXPECT_EQ(player->coins, 29);
  EXPECT_FALSE(TheGameWorld().terrain.lands.HasIsland(4, 3));

  player->coins = 100;
  // Moving x is enough, as the player is already in row 3. The pointer has not moved, so the same
  // land stays under it.
  player->x = LandCentre(4);
  Step();
  Step({InputEvent::MouseButton(mouse::kLeft, true)});
  Step({InputEvent::MouseButton(mouse::kLeft, false)});
  EXPECT_EQ(player->coins, 100) << "nobody buys the ground under their feet";
}

TEST_F(MenuTest, APressOnTheTabBarChangesTheTabAndBuysNothing) {
  objPlayerMenu& menu = OpenBuyLand();
  Step({MouseAtRoom(LandCentre(4), LandCentre(3))});
  Step();
  // Without a selected land the test would prove nothing, since the press could not have bought
  // anything anyway.
  ASSERT_TRUE(menu.selectedLand);
  const Vec2 gear = menu.TabIconPosition(objPlayerMenu::kGear);
  Step({InputEvent::MouseMove(gear.x, gear.y)});
  Step({InputEvent::MouseButton(mouse::kLeft, true)});
  Step({InputEvent::MouseButton(mouse::kLeft, false)});
  EXPECT_EQ(player->coins, 100);
  EXPECT_EQ(menu.tabSelected, objPlayerMenu::kGear);
  Frames(12);
  EXPECT_EQ(AllMarkers(), 0) << "leaving the tab sends the markers away";
}

TEST_F(MenuTest, AHeldPadDirectionStepsTheCursorALandEveryTenFramesUpToTheEdge) {
  GameOptions().inputMethod = InputMethod::Gamepad1;
  Frame({InputEvent::PadConnected(0, "pad")});
  objPlayerMenu& menu = OpenBuyLand();
  EXPECT_TRUE(menu.selectedLand) << "away from the mouse the first offered land is chosen at once";
  Frame({InputEvent::PadButton(0, pad::kPadRight, true)});
  EXPECT_DOUBLE_EQ(menu.selectLandX, LandCentre(4));
  Frames(9);
  EXPECT_DOUBLE_EQ(menu.selectLandX, LandCentre(4));
  Frames(1);
  EXPECT_DOUBLE_EQ(menu.selectLandX, LandCentre(5));
  // Sixty frames would allow six more steps, but from column 5 there is one left before the last
  // column, 6.
  Frames(60);
  EXPECT_DOUBLE_EQ(menu.selectLandX, LandCentre(6)) << "it stops at the last column";
  EXPECT_EQ(menu.selectedLand.Get(), nullptr) << "no marker stands out there";
}

TEST_F(MenuTest, OutsideTheMainIslandTheLandUnderThePointerIsUnlockedWhenItIsOnTheGrid) {
  TheGameWorld().terrain.mainZone = false;
  objPlayerMenu& menu = *Create<objPlayerMenu>(0, 0, 0);
  menu.tabSelected = objPlayerMenu::kBuyLand;
  // Far outside the grid of lands: nothing, and nothing written out of bounds.
  world().GetCamera().x = 4000;
  Step({InputEvent::MouseMove(10, 10)});
  RunLandOffer(menu);
  EXPECT_EQ(TheGameWorld().terrain.lands.GetLandsOwned(), 1);
  world().GetCamera().x = 0;
  Step({MouseAtRoom(LandCentre(1), LandCentre(1))});
  RunLandOffer(menu);
  // The land is unlocked without a press, and without bordering the owned start at (3, 3).
  EXPECT_TRUE(TheGameWorld().terrain.lands.HasIsland(1, 1));
  EXPECT_EQ(AllMarkers(), 0) << "no markers away from the main island";
}
