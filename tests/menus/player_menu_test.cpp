/*
 * Drives the player menu with key and mouse events and checks which tab it shows, how the bag it
 * hosts comes and goes, and what waits while it is up. Closing runs in stages: the kill flag is
 * set first, and the menu and its bag leave the world only after further frames, so a test that
 * expects them gone runs a batch of frames before it counts. The number of uiInventory instances
 * tells whether a bag is up, and IsMenuOpen is the state that play input waits on.
 */
#include <gtest/gtest.h>

#include "frontend/game_mode.h"
#include "frontend/menu_state.h"
#include "inventory/item_pop_up.h"
#include "inventory/reward_queue.h"
#include "inventory/uiInventory.h"
#include "menu_fixture.h"
#include "menus/objPlayerMenu.h"

namespace {

TEST_F(MenuTest, TheMenuKeyOpensTheMenuOnItemsAndClosesIt) {
  // Set to a value other than 0, so that the later check for 0 shows that opening the menu cleared
  // it.
  player->h = 1;
  Frame({InputEvent::Key(vk::kEscape, true)});
  Frame({InputEvent::Key(vk::kEscape, false)});
  objPlayerMenu* menu = ThePlayerMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->tabSelected, objPlayerMenu::kItems);
  EXPECT_EQ(player->h, 0) << "opening stops the player";
  EXPECT_TRUE(IsMenuOpen());
  Frames(3);
  EXPECT_EQ(world().Count(KindOf<uiInventory>()), 1) << "the Items tab hosts the bag";

  Frame({InputEvent::Key(vk::kEscape, true)});
  Frame({InputEvent::Key(vk::kEscape, false)});
  EXPECT_TRUE(menu->kill);
  Frames(30);
  EXPECT_EQ(ThePlayerMenu(), nullptr);
  EXPECT_EQ(world().Count(KindOf<uiInventory>()), 0) << "closing the menu closes the bag with it";
}

TEST_F(MenuTest, AMenuClosedByARewardTakesItsBagAlong) {
  // Whatever closes the menu, the bag it hosts goes with it: one left behind has no menu for Escape.
  objPlayerMenu& menu = *Create<objPlayerMenu>(0, 0, 0);
  Frames(15);
  ASSERT_EQ(world().Count(KindOf<uiInventory>()), 1);
  // No frame runs between making the pop-up and the check of kill, so the reward itself must mark
  // the menu for closing; a later step is not what does it.
  Create<objItemGet>(0, 0, 0)->item = ToId(Item::Wood);
  EXPECT_TRUE(menu.kill);
  Frames(40);
  EXPECT_EQ(ThePlayerMenu(), nullptr);
  EXPECT_EQ(world().Count(KindOf<uiInventory>()), 0);
  EXPECT_FALSE(IsMenuOpen());
}

TEST_F(MenuTest, AQueuedRewardWaitsUntilTheMenuAndItsBagHaveClosed) {
  objPlayerMenu& menu = *Create<objPlayerMenu>(0, 0, 0);
  Frames(15);
  AddToQueue(RewardKind::ItemPopUp, ToId(Item::Wood));
  // Unlike the pop-up made directly in the test above, a queued reward must not close the menu.
  // The second HandleQueue below runs with nothing newly added, so the pop-up it makes proves that
  // this call left the entry in the queue.
  HandleQueue();
  EXPECT_FALSE(world().Any(KindOf<objItemGet>()));
  EXPECT_FALSE(menu.kill);
  ClosePlayerMenu();
  Frames(40);
  ASSERT_FALSE(IsMenuOpen());
  HandleQueue();
  EXPECT_TRUE(world().Any(KindOf<objItemGet>()));
}

TEST_F(MenuTest, TheShoulderInputsStepThroughTheOfferedTabs) {
  struct Case {
    int mode;
    int from;
    int key;
    int to;
    const char* zone = "main";
  };
  const Case cases[] = {
      {kModeClassic, objPlayerMenu::kGear, 'Q', objPlayerMenu::kConfig},
      {kModeClassic, objPlayerMenu::kConfig, 'E', objPlayerMenu::kGear},
      {kModeClassic, objPlayerMenu::kBuild, 'E', objPlayerMenu::kBuyLand},
      // A single island has no land to buy: Build and Config meet.
      {kModeSingleIsland, objPlayerMenu::kBuild, 'E', objPlayerMenu::kConfig},
      {kModeSingleIsland, objPlayerMenu::kConfig, 'Q', objPlayerMenu::kBuild},
      // The void offers neither Build nor Buy Land.
      {kModeClassic, objPlayerMenu::kConfig, 'Q', objPlayerMenu::kItems, "void"},
      {kModeClassic, objPlayerMenu::kItems, 'E', objPlayerMenu::kConfig, "void"},
  };
  for (const Case& c : cases) {
    // Mode and zone are set before the menu is made, and each case gets a menu of its own,
    // destroyed with a frame to settle, so no tab or key press carries over. The steps wrap round:
    // Q on Gear goes to Config, and E on Config goes back to Gear.
    TheGame().gameMode = c.mode;
    TheGame().zoneCurrent = c.zone;
    objPlayerMenu& menu = *Create<objPlayerMenu>(0, 0, 0);
    menu.tabSelected = c.from;
    Frame({InputEvent::Key(c.key, true)});
    Frame({InputEvent::Key(c.key, false)});
    EXPECT_EQ(menu.tabSelected, c.to) << c.mode << " " << c.zone << ": " << c.from << " by " << char(c.key);
    DestroyInstance(menu);
    Frame();
  }
}

TEST_F(MenuTest, ClickingAnotherTabKeepsTheMenuAndSwapsTheHostedBag) {
  objPlayerMenu& menu = *Create<objPlayerMenu>(0, 0, 0);
  Frames(15);
  ASSERT_EQ(world().Count(KindOf<uiInventory>()), 1);
  const Vec2 config = menu.TabIconPosition(objPlayerMenu::kConfig);
  Step({InputEvent::MouseMove(config.x, config.y)});
  Step({InputEvent::MouseButton(mouse::kLeft, true)});
  Step({InputEvent::MouseButton(mouse::kLeft, false)});
  EXPECT_EQ(menu.tabSelected, objPlayerMenu::kConfig);
  for (int frame = 0; frame < 30; ++frame) Step();
  EXPECT_FALSE(menu.kill) << "a press on a tab is no press outside the bag";
  EXPECT_EQ(world().Count(KindOf<uiInventory>()), 0) << "the bag has faded out";

  const Vec2 items = menu.TabIconPosition(objPlayerMenu::kItems);
  Step({InputEvent::MouseMove(items.x, items.y)});
  Step({InputEvent::MouseButton(mouse::kLeft, true)});
  Step({InputEvent::MouseButton(mouse::kLeft, false)});
  EXPECT_EQ(menu.tabSelected, objPlayerMenu::kItems);
  EXPECT_EQ(world().Count(KindOf<uiInventory>()), 1);
}

TEST_F(MenuTest, PlayInputWaitsWhileAMenuIsUp) {
  ThePlayerWorld().holdsPlayer = [] { return IsMenuOpen(); };
  Create<objPlayerMenu>(0, 0, 0);
  const double x = player->x;
  for (int frame = 0; frame < 20; ++frame) Frame({InputEvent::Key('D', true)});
  EXPECT_EQ(player->x, x);
}

}  // namespace

namespace {

TEST_F(MenuTest, TheBuyLandIconAsksForAttentionOnceAFirstLandIsAffordable) {
  const objPlayerMenu& menu = *Create<objPlayerMenu>(0, 0, 0);
  for (const auto& [coins, wanted] : {std::pair{30.0, true}, std::pair{29.0, false}}) {
    player->coins = coins;
    EXPECT_EQ(menu.Attention(objPlayerMenu::kBuyLand), wanted) << coins;
  }
  // With a land owned, 1000 coins are far above the 30 that sufficed before, so a false answer can
  // only come from the purchase and not from the price.
  TheGameWorld().terrain.lands.owned.Set(4, 3, true);
  player->coins = 1000;
  EXPECT_FALSE(menu.Attention(objPlayerMenu::kBuyLand)) << "only before the first purchase";
}

}  // namespace
