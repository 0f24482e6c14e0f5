#include <gtest/gtest.h>

#include <optional>

#include "engine/runtime/world.h"
#include "net/session/net_messages.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "net/session/room_change.h"
#include "net/session/session_globals.h"
#include "net/transport/relay_globals.h"
#include "net/transport/relay_transport.h"
#include "objects/objects_fixture.h"
#include "objects/placed/parObject.h"
#include "quests/dungeons/dungeon_entrances.h"
#include "session_roles.h"
#include "ui/common_dialog.h"

// An entrance that counts its uses instead of changing room.
class tstInviteDoor : public objWizardTower {
 public:
  int uses = 0;
  void OnUse() override { ++uses; }
};
TILLWICK_KIND(tstInviteDoor, {.parent = "objWizardTower"});
// Something that is no entrance, and would be used all the same if a message could name it.
class tstInviteChest : public parObject {
 public:
  int uses = 0;
  void OnUse() override { ++uses; }
};
TILLWICK_KIND(tstInviteChest, {.parent = "parObject"});

namespace {

class Invite : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    manager = &EnsureNetManager();
    relay_global().relay_active_transport->is_server = true;
    SetNetRole(NetRole::Host);
    SetOwnRelayId(1);
    manager->zoZavType = 1;
    manager->zoZavConnectId = 1;
    manager->playersConnectIDList = {1, 7};
  }
  void TearDown() override {
    EndSession();
    ObjectsTest::TearDown();
  }
  // The kinds of the messages queued since the last look.
  std::vector<int> Sent() { return TakeSentKinds(*manager); }
  // One handshake step, with the dialog that the manager's screen draw would make.
  bool Step() {
    DrawInviteDialog(*manager);
    return enterDungeonHandle(*manager);
  }
  void Press(bool ok) {
    DrawInviteDialog(*manager);
    auto* dialog = dynamic_cast<objCommonDialog*>(manager->netDialogIns.Get());
    ASSERT_TRUE(dialog);
    (ok ? dialog->isOkClicked : dialog->isCancelClicked) = true;
  }
  // The partner's message naming its entrance, and for a tower the one it chose.
  static NetMessage Entrance(const Instance& entrance, std::optional<std::uint32_t> tower = std::nullopt) {
    NetMessage message;
    MessageWriter writer(message);
    writer(static_cast<std::uint16_t>(entrance.Kind().index));
    if (tower) writer(*tower);
    return message;
  }
  // The host accepts its partner's invitation and waits for the entrance.
  void Accept() {
    startDungeonBeInvite(*manager);
    Step();
    Press(true);
    Step();
    Step();
    Sent();
  }
  objNetManager* manager = nullptr;
};

TEST_F(Invite, TheHostGoesInOnlyOnceThePartnerAgrees) {
  tstInviteDoor& door = Place<tstInviteDoor>(100, 100);
  enterDungeon(door);
  EXPECT_EQ(door.uses, 0) << "with a partner there, nobody goes alone";
  EXPECT_FALSE(Step());
  EXPECT_TRUE(InviteDialogWaiting()) << "the player stands still while the dialog waits";
  Press(true);
  EXPECT_FALSE(Step());
  EXPECT_EQ(manager->enterDungeonState, 3);
  const std::vector<int> invitation = Sent();
  ASSERT_FALSE(invitation.empty());
  EXPECT_EQ(invitation.back(), static_cast<int>(NetKind::Invite));
  EXPECT_FALSE(Step()) << "no answer yet";
  manager->enterDungeonExecuteFlg = true;
  EXPECT_TRUE(Step());
  EXPECT_EQ(door.uses, 1);
  EXPECT_EQ(manager->enterDungeonState, 0);
}

TEST_F(Invite, ARefusalOrAWithdrawalChangesNothing) {
  tstInviteDoor& door = Place<tstInviteDoor>(100, 100);
  enterDungeon(door);
  Step();
  Press(false);
  EXPECT_FALSE(Step());
  EXPECT_FALSE(Step());
  EXPECT_EQ(manager->enterDungeonState, 0);
  EXPECT_TRUE(Sent().empty()) << "a withdrawn invitation is never sent";
  enterDungeon(door);
  Step();
  Press(true);
  Step();
  manager->enterDungeonCancelFlg = true;
  EXPECT_FALSE(Step());
  EXPECT_EQ(manager->enterDungeonState, 0);
  EXPECT_EQ(door.uses, 0);
}

TEST_F(Invite, TheInvitedHostWaitsForTheEntranceItsPartnerNames) {
  tstInviteDoor& door = Place<tstInviteDoor>(100, 100);
  startDungeonBeInvite(*manager);
  Step();
  Press(true);
  Step();
  EXPECT_FALSE(Step()) << "accepted: the answer goes out and the host waits";
  const std::vector<int> answer = Sent();
  ASSERT_FALSE(answer.empty());
  EXPECT_EQ(answer.back(), static_cast<int>(NetKind::InviteAnswer));
  EXPECT_FALSE(Step());
  // A kind number past the registry, a body too long, or a kind that is no entrance names nothing.
  tstInviteChest& chest = Place<tstInviteChest>(200, 100);
  NetMessage bad;
  MessageWriter badWriter(bad);
  badWriter(static_cast<std::uint16_t>(60000));
  NetMessage longer = Entrance(door);
  longer.push_back(0);
  for (const NetMessage& wrong : {bad, longer, Entrance(chest)}) {
    ReceiveEntrance(*manager, wrong);
    EXPECT_FALSE(manager->enterDungeonObjIndex);
    EXPECT_FALSE(Step());
  }
  EXPECT_EQ(chest.uses, 0);
  ReceiveEntrance(*manager, Entrance(door));
  EXPECT_TRUE(Step());
  EXPECT_EQ(door.uses, 1);
  // Once through, a further message is no answer to anything.
  manager->enterDungeonObjIndex = KindId{};
  ReceiveEntrance(*manager, Entrance(door));
  EXPECT_FALSE(manager->enterDungeonObjIndex);
  EXPECT_FALSE(Step());
  EXPECT_EQ(door.uses, 1);
}

// Only one tower is ever marked: one pressed for an invitation that was withdrawn does not come along
// when the partner's invitation names another, nor the other way round.
TEST_F(Invite, AnInvitationMarksOnlyItsOwnTower) {
  objSpaceTower& first = Place<objSpaceTower>(100, 100);
  objSpaceTower& second = Place<objSpaceTower>(400, 100);
  first.zozav_uuid = 11;
  second.zozav_uuid = 12;
  enterDungeon(first);
  EXPECT_TRUE(first.enterThisTower);
  Step();
  Press(false);
  Step();
  Step();
  EXPECT_EQ(manager->enterDungeonState, 0);
  Accept();
  ReceiveEntrance(*manager, Entrance(second, 12));
  EXPECT_FALSE(first.enterThisTower);
  EXPECT_TRUE(second.enterThisTower);
  manager->enterDungeonState = 0;
  enterDungeon(first);
  EXPECT_TRUE(first.enterThisTower);
  EXPECT_FALSE(second.enterThisTower);
}

}  // namespace
