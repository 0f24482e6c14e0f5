#include <gtest/gtest.h>

#include "app/game_host.h"
#include "assets/art/ui.h"
#include "engine/graphics/sprite.h"
#include "frontend/menu_state.h"
#include "inventory/uiInventory.h"
#include "menu_fixture.h"
#include "menus/objMobileGameOptionBtnContrl.h"
#include "world/world_control.h"

namespace {

using Bar = objMobileGameOptionBtnContrl;

// The bar over the island room, read through the devices as in the game, with the baked sprites whose
// sizes lay it out.
class PhoneBarTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    const auto assets = FindAssetsFolder();
    if (assets.empty() || !LoadSpriteBank(assets.string()))
      GTEST_SKIP() << "no baked assets beside the tests";
    SetWorldInput(&devices);
    EnsureGameOptionBar();
    bar = TheGameOptionBar();
    ASSERT_NE(bar, nullptr);
  }
  void TearDown() override {
    SetWorldInput(nullptr);
    MenuTest::TearDown();
  }
  // A click of the mouse (the first finger) at a GUI point, then a frame to let go.
  void Click(double x, double y) {
    Step({InputEvent::MouseMove(x, y), InputEvent::MouseButton(mouse::kLeft, true)});
    Step({InputEvent::MouseButton(mouse::kLeft, false)});
  }
  void ClickButton(int index) { Click(bar->btnList[index].barX, bar->btnList[index].barY); }
  void OpenRow() {
    ClickButton(0);
    for (int i = 0; i < 40; ++i) Step();
  }

  Bar* bar = nullptr;
};

constexpr int kToggle = 0, kBuyLand = 3, kBag = 4, kBuild = 5;

TEST_F(PhoneBarTest, TheToggleSlidesTheRowOpenAndOnlyThenTheOrangeButtonsAnswer) {
  const double gw = 480;
  const double red = GetSprite(sprGameOptionBtnBgRed).width * 0.9;
  const double d = GetSprite(sprGameOptionBtnBgOrangeMiddle).width * 0.9 * 3 + 20;
  EXPECT_DOUBLE_EQ(bar->btnList[kToggle].barX, gw - red - 10);
  const double buildRest = bar->btnList[kBuild].barX;
  const double bagRest = bar->btnList[kBag].barX;

  // Shut, the buy-land button cannot be hit.
  ClickButton(kBuyLand);
  Step();
  EXPECT_FALSE(bar->bStartBuyLandMode);

  // The toggle acts on the step after its press; while the row slides nothing else acts.
  ClickButton(kToggle);
  EXPECT_TRUE(bar->btnList[kBuild].barMoving);
  ClickButton(kBuyLand);
  EXPECT_FALSE(bar->bStartBuyLandMode);
  for (int i = 0; i < 40; ++i) Step();
  EXPECT_FALSE(bar->btnList[kBuild].barMoving);
  EXPECT_DOUBLE_EQ(bar->btnList[kBuild].barX, buildRest - d);
  EXPECT_DOUBLE_EQ(bar->btnList[kBag].barX, bagRest - d);
  EXPECT_DOUBLE_EQ(bar->btnList[kBuyLand].barAlpha, 1);
  EXPECT_DOUBLE_EQ(bar->coinNumPosX,
                   bar->btnList[kBuild].barX - GetSprite(sprGameOptionBtnBgYellow).width * 0.45 - 10);

  ClickButton(kBuyLand);
  Step();
  EXPECT_TRUE(bar->bStartBuyLandMode);
  EXPECT_TRUE(IsMenuOpen());
  EXPECT_FALSE(isCanMobileGameOptionMenuDraw());
  EXPECT_EQ(Markers().size(), 4u);
}

TEST_F(PhoneBarTest, OverThePlayerMenuOrTheBagTheBarTakesNoPress) {
  // On the player menu's Gear tab no bag is up, and the bar must not open one over the menu.
  objPlayerMenu& menu = *Create<objPlayerMenu>(0, 0, 0);
  menu.SelectTab(objPlayerMenu::kGear, true);
  Step();
  EXPECT_FALSE(isCanMobileGameOptionMenuDraw());
  ClickButton(kBag);
  Step();
  EXPECT_EQ(world().Count(KindOf<uiInventory>()), 0);
  ClosePlayerMenu();
  for (int i = 0; i < 30; ++i) Step();
  ASSERT_EQ(world().Count(KindOf<uiInventory>()), 0);

  ClickButton(kBag);
  Step();
  EXPECT_EQ(world().Count(KindOf<uiInventory>()), 1);
  EXPECT_FALSE(isCanMobileGameOptionMenuDraw());
  ClickButton(kBag);
  Step();
  EXPECT_EQ(world().Count(KindOf<uiInventory>()), 1);
}

TEST_F(PhoneBarTest, AwayFromTheIslandBuildAndBuyLandOpenNothing) {
  RoomData dungeon;
  dungeon.name = "rmDungeon";
  dungeon.width = dungeon.height = 960;
  TheRooms().Add(dungeon);
  EnterRoom("rmDungeon");
  Step();
  ASSERT_TRUE(bar->bInDungeons);
  OpenRow();
  ClickButton(kBuyLand);
  Step();
  ClickButton(kBuild);
  Step();
  EXPECT_FALSE(bar->bStartBuyLandMode);
  EXPECT_FALSE(bar->bBuildModeOrBuyLandMode);
  EXPECT_EQ(AllMarkers(), 0);
}

TEST_F(PhoneBarTest, TheConfirmBarBuysTheSelectionAndNeverTheLandBeneathIt) {
  GameOptions().inputMethod = InputMethod::Touch;
  OpenRow();
  ClickButton(kBuyLand);
  Step();
  ASSERT_TRUE(bar->bStartBuyLandMode);
  ASSERT_EQ(GameOptionBarZoomFactor(), 1.5);

  // A tap on the east land selects it.
  bar->tapped = true;
  bar->tapX = 4 * kLandSize + 20;
  bar->tapY = 3 * kLandSize + 150;
  Step();
  EXPECT_EQ(bar->selectLandX, LandCentre(4));
  EXPECT_EQ(bar->selectLandY, LandCentre(3));
  ASSERT_NE(bar->selectedLand.Get(), nullptr);

  // Buy: the press on the bar arms the cooldown, so the same finger's tap chooses no land.
  const Bar::Rect ok = bar->ConfirmButtonBox();
  Click((ok.left + ok.right) / 2, 32);
  EXPECT_GT(bar->buyLandMode_BtnCheckCd, 0);
  EXPECT_TRUE(bar->PointerOverControls());
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(player->coins, 70);
  EXPECT_TRUE(TheGameWorld().terrain.lands.owned.Get(4, 3));
  for (int i = 0; i < 15; ++i) Step();
  EXPECT_EQ(Markers().size(), 6u) << "the offer grows round the new land while the mode stays on";
  EXPECT_TRUE(bar->bStartBuyLandMode);

  // Back leaves: markers go, the view returns, play input comes back, and the player's first hint of
  // where everything lives is on its way.
  EXPECT_LE(player->Alarm(objPlayer::kFirstMenuHintAlarm), 0);
  const Bar::Rect back = bar->BackButtonBox();
  Click((back.left + back.right) / 2, 32);
  Step();
  EXPECT_FALSE(bar->bStartBuyLandMode);
  EXPECT_GT(player->Alarm(objPlayer::kFirstMenuHintAlarm), 0);
  EXPECT_EQ(GameOptionBarZoomFactor(), 1);
  EXPECT_FALSE(IsMenuOpen());
  for (int i = 0; i < 12; ++i) Step();
  EXPECT_EQ(AllMarkers(), 0);
  EXPECT_EQ(player->coins, 70);
  // The cursor waits where it was for the next time.
  EXPECT_EQ(bar->selectLandX, LandCentre(4));
}

TEST_F(PhoneBarTest, TheBarGoesOnTheWayOutToTheInputSelectRoom) {
  RoomData select;
  select.name = "rmInputSelect";
  select.width = select.height = 480;
  TheRooms().Add(select);
  EnterRoom("rmInputSelect");
  Step();
  EXPECT_EQ(TheGameOptionBar(), nullptr);
}

}  // namespace
