#include "world/notices.h"

#include <gtest/gtest.h>

#include "core/game_options.h"
#include "inventory/new_items.h"

namespace {

class Notices : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearToasts();
    NewItems().clear();
    TheSaveIcon() = SaveIcon{};
    mode = GameOptions().toastNotifications;
  }
  void TearDown() override {
    GameOptions().toastNotifications = mode;
    ClearToasts();
    NewItems().clear();
  }
  static void Steps(int frames) {
    for (int i = 0; i < frames; ++i) ToastsStep();
  }
  ToastMode mode{};
};

TEST_F(Notices, PickUpsListOnceAndRefreshWhileShown) {
  GameOptions().toastNotifications = ToastMode::Yes;
  ToastPickUp(0, 3);
  ToastPickUp(1, 1);
  ToastPickUp(2, 5);
  EXPECT_EQ(TheToasts().items, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(TheToasts().records[0].flash, 30);
  Steps(100);
  // The first again: its new count, its time from the start, a short flash, no second row.
  ToastPickUp(0, 4);
  EXPECT_EQ(TheToasts().items.size(), 3u);
  EXPECT_EQ(TheToasts().records[0].count, 4);
  EXPECT_EQ(TheToasts().records[0].flash, 15);
  EXPECT_EQ(TheToasts().records[0].ease, 0);
  // The others end after 300 frames and about 10 of fading; the refreshed one stays on.
  Steps(215);
  EXPECT_EQ(TheToasts().items, (std::vector<int>{0}));
  Steps(100);
  EXPECT_TRUE(TheToasts().items.empty());
}

TEST_F(Notices, NewOnlyShowsAnItemUntilItsFirstToastHasFaded) {
  GameOptions().toastNotifications = ToastMode::NewOnly;
  NewItems().push_back(7);
  ToastPickUp(7, 1);
  ToastPickUp(8, 2);
  EXPECT_EQ(TheToasts().items, (std::vector<int>{7}));
  Steps(315);
  EXPECT_TRUE(TheToasts().items.empty());
  EXPECT_TRUE(NewItems().empty());
  ToastPickUp(7, 2);
  EXPECT_TRUE(TheToasts().items.empty());
}

TEST_F(Notices, TheSaveIconHoldsOffFullSavesButNotQuickOnes) {
  SaveIconStart(false);
  for (int i = 0; i < 100; ++i) SaveIconStep();
  EXPECT_FALSE(TheSaveIcon().play);
  EXPECT_EQ(TheSaveIcon().flash, 30);
  EXPECT_EQ(TheSaveIcon().delay, 600);
  EXPECT_DOUBLE_EQ(TheSaveIcon().alpha, 1);
  // The HUD counts the flash down; the icon then fades and the hold-off runs out.
  TheSaveIcon().flash = 0;
  SaveIconStep();
  EXPECT_LT(TheSaveIcon().alpha, 1);
  SaveIconStart(false);
  EXPECT_FALSE(TheSaveIcon().play) << "a full save within the hold-off shows nothing";
  SaveIconStart(true);
  EXPECT_TRUE(TheSaveIcon().play) << "a quick save shows it regardless";
}

}  // namespace
