#include <gtest/gtest.h>

#include <vector>

#include "core/game_options.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/input/vk.h"
#include "frontend/config_menu.h"
#include "net/session/net_messages.h"
#include "net/session/objNetManager.h"
#include "net/session/session_globals.h"
#include "net/transport/relay_globals.h"
#include "objects/objects_fixture.h"
#include "player/player_fixture.h"
#include "session_roles.h"
#include "ui/common_dialog.h"
#include "ui/ui_input.h"
#include "world/world_control.h"

namespace {

// The settings page during a two-player game, on the host's side or the partner's.
class SettingsPageInASession : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    manager = &EnsureNetManager();
  }
  void TearDown() override {
    EndSession();
    ObjectsTest::TearDown();
  }
  // The kinds of the messages queued since the last look.
  std::vector<int> Sent() { return TakeSentKinds(*manager); }

  objNetManager* manager = nullptr;
};

constexpr int kPermissions = static_cast<int>(NetKind::Permissions);

// The page on the host's island at 1280 x 720, clicked as a player does; sending the partner home,
// leaving the room and the way to the title only count their calls.
class SettingsPageLeave : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    manager = &EnsureNetManager();
    StandAsHost(*manager);
    devices.Push(InputEvent::WindowResized(1280, 720));
    devices.SetGuiSize(1280, 720);
    StartNullRenderer(1280, 720);
    SetGuiSize(1280, 720);
    SetWorldInput(&devices);
    kept_ = TheCommonDialogExits();
    options_ = GameOptions();
    TheCommonDialogExits().forceToLeave = [this] { ++partnersSentHome; };
    TheCommonDialogExits().exitRoom = [this] { ++roomsLeft; };
    TheCommonDialogExits().saveAndReturn = [this](double, double, double) { ++titlesEntered; };
    Step();
  }
  void TearDown() override {
    TheCommonDialogExits() = kept_;
    GameOptions() = options_;
    SetWorldInput(nullptr);
    // The tests after this one find the screen as the other tests leave it.
    StartNullRenderer(480, 270);
    SetGuiSize(480, 270);
    EndSession();
    PlayerTest::TearDown();
  }
  void Step(std::initializer_list<InputEvent> events = {}) { MenuFrame(events); }
  void Click(double x, double y) {
    Step({InputEvent::MouseMove(x, y), InputEvent::MouseButton(mouse::kLeft, true)});
    Step({InputEvent::MouseButton(mouse::kLeft, false)});
  }
  objNetManager* manager = nullptr;
  int partnersSentHome = 0;
  int roomsLeft = 0;
  int titlesEntered = 0;

 private:
  CommonDialogExits kept_;
  Options options_;
};

}  // namespace

TEST_F(SettingsPageInASession, TheHostsStepsSendThePermissionsAndOnlyItsPermissionRowsFlipThem) {
  StandAsHost(*manager);
  objConfigMenu& page = Place<objConfigMenu>(0, 0);
  Sent();
  GameOptions().soundVolume = 0.5;
  page.HandleArrow(3, +1);
  EXPECT_DOUBLE_EQ(GameOptions().soundVolume, 0.6);
  EXPECT_EQ(Sent(), std::vector<int>{kPermissions}) << "any row the host steps sends the permissions";
  EXPECT_FALSE(TheSession().ClientCanBuilding);

  // Either arrow flips a permission; the partner hears the new value.
  page.HandleArrow(19, -1);
  EXPECT_TRUE(TheSession().ClientCanBuilding);
  page.HandleArrow(20, +1);
  EXPECT_TRUE(TheSession().ClientCanBuyIsland);
  EXPECT_FALSE(TheSession().ClientCanUseRepository);
  EXPECT_EQ(Sent(), (std::vector<int>{kPermissions, kPermissions}));
}

TEST_F(SettingsPageInASession, ThePartnersPermissionRowsChangeNothingAndSendNothing) {
  StandAsClient(*manager);
  objConfigMenu& page = Place<objConfigMenu>(0, 0);
  Sent();
  EXPECT_FALSE(page.RowHasArrows(19));
  for (const int row : {19, 20, 21, 22}) {
    page.HandleArrow(row, +1);
    page.HandleArrow(row, -1);
  }
  EXPECT_FALSE(TheSession().ClientCanBuilding || TheSession().ClientCanBuyIsland ||
               TheSession().ClientCanUseRepository);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(SettingsPageLeave, ExitAsksFirstCancelKeepsThePageAndOkSendsThePartnerHomeThenLeaves) {
  objConfigMenu& page = Place<objConfigMenu>(0, 0);
  Step();
  objConfigMenu::Place exit;
  ASSERT_TRUE(page.RowPlace(24, exit));
  Click(exit.x, exit.y);
  ASSERT_TRUE(page.gameExitWhenConfirm) << "in a session the exit row shows the leave dialog";
  EXPECT_EQ(page.optionSelected, 24);
  // Cancel closes the dialog and sends nothing; the row stays selected.
  Click(640 - 150, 360 + 80);
  EXPECT_FALSE(page.gameExitWhenConfirm);
  EXPECT_EQ(page.optionSelected, 24);
  EXPECT_EQ(partnersSentHome, 0);
  // OK: the partner is sent home once, the room is left 10 frames later and the exit follows 10 after.
  Click(exit.x, exit.y);
  ASSERT_TRUE(page.gameExitWhenConfirm);
  Click(640 + 150, 360 + 80);
  EXPECT_FALSE(page.gameExitWhenConfirm);
  EXPECT_EQ(partnersSentHome, 1);
  for (int frame = 0; frame < 7; ++frame) Step();
  EXPECT_EQ(roomsLeft, 0);
  for (int frame = 0; frame < 3; ++frame) Step();
  EXPECT_EQ(roomsLeft, 1);
  EXPECT_EQ(titlesEntered, 0);
  for (int frame = 0; frame < 10; ++frame) Step();
  EXPECT_EQ(titlesEntered, 1);
  EXPECT_EQ(partnersSentHome, 1) << "sent home once";
}
