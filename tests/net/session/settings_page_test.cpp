#include <gtest/gtest.h>

#include <vector>

#include "core/game_options.h"
#include "frontend/config_menu.h"
#include "net/session/net_messages.h"
#include "net/session/objNetManager.h"
#include "net/session/session_globals.h"
#include "net/transport/relay_globals.h"
#include "objects/objects_fixture.h"
#include "session_roles.h"

namespace {

// The settings page during a two-player game, on the host's side or the partner's.
class SettingsPageInASession : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    manager = &EnsureNetManager();
  }
  void TearDown() override {
    SetNetRole(NetRole::NotConnected);
    TheSession() = {};
    relay_reset_globals();
    ObjectsTest::TearDown();
  }
  // The kinds of the messages queued since the last look.
  std::vector<int> Sent() {
    std::vector<int> kinds;
    for (auto& queue : manager->sendQueues) {
      for (const NetMessage& message : queue) kinds.push_back(message.size() > 5 ? message[5] : -1);
      queue.clear();
    }
    return kinds;
  }

  objNetManager* manager = nullptr;
};

constexpr int kPermissions = static_cast<int>(NetKind::Permissions);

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
