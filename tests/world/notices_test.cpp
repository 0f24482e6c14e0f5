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

// A popped heart stands 3.5 by 2.5 and flashes for 8 frames, settling back to the icon's scale of 2;
// indexes outside the bar's 18 hearts pop nothing.
// The words of a toast end where they rest through all of its pop, but for its slide in from the right
// as it fades in: at its full size the row stands where it always did, and while the pop swells past it
// the row moves left instead of off the screen.
TEST_F(Notices, AToastsWordsStayOnScreenThroughItsPop) {
  constexpr double kWidth = 1600, kName = 150, kCount = 10, kText = 175, kInset = 24;
  EXPECT_EQ(ToastLeft(kWidth, kName, kCount, kText, 1, 1, kInset),
            kWidth - 45 - kName - 32 - kCount - kInset);
  const double restEnd = ToastLeft(kWidth, kName, kCount, kText, 1, 1, kInset) + 40 + kText;
  ToastPickUp(3, 1);
  const ToastRecord& toast = TheToasts().records[3];
  bool swelled = false;
  for (int frame = 0; frame < 100; ++frame) {
    ToastsStep();
    swelled = swelled || toast.scale > 1.05;
    const double end =
        ToastLeft(kWidth, kName, kCount, kText, toast.scale, toast.alpha, kInset) + 40 + kText * toast.scale;
    EXPECT_LE(end, restEnd + (1 - toast.alpha) * 32 + 1e-9) << frame;
  }
  EXPECT_TRUE(swelled);
}

TEST(HeartPops, APopStretchesTheHeartAndSettlesBack) {
  TheHeartPops() = {};
  HeartPop(2.6);
  HeartPop(-1);
  HeartPop(18);
  const HeartPopRecord& popped = TheHeartPops()[2];
  EXPECT_EQ(popped.xscale, 3.5);
  EXPECT_EQ(popped.yscale, 2.5);
  EXPECT_EQ(popped.flash, 8);
  for (std::size_t n = 0; n < TheHeartPops().size(); ++n) {
    if (n != 2) {
      EXPECT_EQ(TheHeartPops()[n].flash, 0) << n;
    }
  }
  for (int frame = 0; frame < 8; ++frame) HeartPopsStep();
  EXPECT_EQ(popped.flash, 0);
  EXPECT_GT(popped.xscale, 2);
  EXPECT_LT(popped.xscale, 2.5);
  for (int frame = 0; frame < 30; ++frame) HeartPopsStep();
  EXPECT_EQ(popped.xscale, 2);
  EXPECT_EQ(popped.yscale, 2);
  TheHeartPops() = {};
}
