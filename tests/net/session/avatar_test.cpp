/*
 * Follows a player's state from one machine to an avatar on another. WritePlayerState packs it,
 * ReadPlayerState unpacks or refuses it, syncOtherPlayerInfo checks who sent it and hands it to
 * the avatar, and the avatar's own frames then move and draw it. Sample is a valid state that the
 * tests alter, mostly one field at a time, so that a refusal has one cause. The fixture's avatar
 * and member lists stand in for a session's, and one flag decides whether a message arrives at a
 * host or a client.
 */
#include <cmath>
#include <limits>
#include <vector>

#include "assets/art/player.h"
#include "assets/art/ui.h"
#include "engine/io/half_float.h"
#include "engine/runtime/world.h"
#include "frontend/front_end_fixture.h"
#include "net/session/avatar_sync.h"
#include "net/session/player_state.h"
#include "net/transport/net_buffer.h"
#include "player/objClientPlayer.h"
#include "world/time_control.h"

namespace {

PlayerState Sample() {
  PlayerState state;
  state.sender = 77;
  state.h = -1;
  state.v = 1;
  // Both places are exact as half-floats, whose steps are 1 from 1024 and 0.125 from 128, so the
  // tests can compare them after the round trip without a tolerance.
  state.x = 1234;
  state.y = 210.25;
  state.name = "Wren";
  state.glows = {true, false, true, false, false, true, false};
  state.toolSelectedOtherItem = sprGameModeLock.index;
  state.weaponXScale = -1;
  state.weaponYScale = 1;
  state.weaponRot = -135;
  state.laser = true;
  state.laserEnds = {10, 20, 30, 40, 50, 60};
  state.buffColor = 0x00FFFF;
  state.facing = -1;
  state.toolSwing = -90;
  state.dodgeY = 3;
  state.freeze = 45;
  // The number -4 marks an empty slot. It is accepted for a hat, such as slot 2, but not for the
  // body in slot 0.
  state.sprites = {sprPlayerIdleUp.index, sprPlayerWalkUp.index, -4, -4, -4, -4, -4, -4};
  return state;
}

// Copies only up to the write position, so the length is exactly that of the message. The reader's
// checks for short and overlong input depend on this.
std::vector<std::uint8_t> Bytes(const PlayerState& state, bool full) {
  NetBuffer out;
  WritePlayerState(out, state, full);
  return {out.Data(), out.Data() + out.Position()};
}

class Avatar : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(EnterRoom("rmGame"));
  }
  // A state as the dispatcher hands it on: on the host from the relay id it names, on a client (relay id
  // 5) from its host.
  bool Receive(const PlayerState& state, bool full, bool host) {
    return syncOtherPlayerInfo(Bytes(state, full), full, {avatars_, members_, host}, host ? state.sender : 0,
                               5);
  }
  std::vector<Ref<Instance>> avatars_;
  // 5 is this machine when it plays the client, and 77 is the sender in Sample. An ID outside this
  // list, such as 9, gets no avatar.
  std::vector<std::int32_t> members_{5, 77};
};

TEST_F(Avatar, AStateReadsBackAsItWasWrittenInBothForms) {
  PlayerState state = Sample();
  // Sample has no day block, so it is set here, and the reader's last argument must say that one
  // is expected.
  state.dayTime = SyncedDayTime{2, 1800, true, false};
  const std::optional<PlayerState> full = ReadPlayerState(Bytes(state, true), true, true);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->sender, 77);
  EXPECT_EQ(full->name, "Wren");
  EXPECT_EQ(full->h, -1);
  EXPECT_DOUBLE_EQ(full->x, 1234);
  EXPECT_EQ(full->glows, state.glows);
  EXPECT_EQ(full->toolSelectedOtherItem, state.toolSelectedOtherItem);
  EXPECT_EQ(full->laserEnds, state.laserEnds);
  EXPECT_EQ(full->facing, -1);
  EXPECT_EQ(full->toolSwing, -90);
  EXPECT_EQ(full->sprites, state.sprites);
  ASSERT_TRUE(full->dayTime);
  EXPECT_EQ(full->dayTime->timer, 1800);

  // The short form is the sender, the movement and the place: 10 bytes after the envelope.
  const std::vector<std::uint8_t> brief = Bytes(state, false);
  // The sender takes bytes 0 to 3, the movement bytes 4 and 5, and the two half-floats of the
  // place bytes 6 to 9. The day and the name are left out even though the state holds them.
  EXPECT_EQ(brief.size(), 10u);
  const std::optional<PlayerState> read = ReadPlayerState(brief, false, false);
  ASSERT_TRUE(read);
  EXPECT_DOUBLE_EQ(read->y, 210.25);
  EXPECT_TRUE(read->name.empty());
}

TEST_F(Avatar, AMessageThatCannotBeShownIsDroppedWhole) {
  const std::vector<std::uint8_t> good = Bytes(Sample(), true);
  ASSERT_TRUE(ReadPlayerState(good, true, false));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  // The length must match exactly, so one byte too few and one too many are both refused.
  cases.push_back({"cut short", {good.begin(), good.end() - 1}});
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  cases.push_back({"trailing bytes", longer});
  // The place is the first half-float after sender and movement.
  std::vector<std::uint8_t> nan = good;
  const std::uint16_t notANumber = HalfFromDouble(std::numeric_limits<double>::quiet_NaN());
  // Bytes 6 and 7 hold x, low byte first. The bytes are patched directly so that the rest of the
  // message stays valid.
  nan[6] = notANumber & 0xFF;
  nan[7] = notANumber >> 8;
  cases.push_back({"a place that is no number", nan});
  std::vector<std::uint8_t> fast = good;
  // Byte 4 is the horizontal movement, which is otherwise -1 in this message.
  fast[4] = 5;
  cases.push_back({"a movement beyond one step", fast});
  PlayerState noSprite = Sample();
  noSprite.sprites[2] = 32000;
  cases.push_back({"a hat that does not exist", Bytes(noSprite, true)});
  PlayerState noBody = Sample();
  noBody.sprites[0] = -4;
  cases.push_back({"no body", Bytes(noBody, true)});
  PlayerState longName = Sample();
  longName.name = std::string(200, 'a');
  std::vector<std::uint8_t> named = Bytes(longName, true);
  EXPECT_TRUE(ReadPlayerState(named, true, false)) << "a long name is cut by the writer";
  for (const Case& test : cases) EXPECT_FALSE(ReadPlayerState(test.bytes, true, false)) << test.what;
  // A host's full state read as a client's has no day block: the count of bytes tells.
  EXPECT_FALSE(ReadPlayerState(good, true, true));
}

TEST_F(Avatar, ItEasesTowardTheReportedPlaceAndJumpsWhenFar) {
  struct Case {
    double distance;
    double snap;
    double moved;
    bool walks;
  };
  // Beyond the snap distance the avatar jumps the whole way, as 20 does against 12 and 7 against
  // 6. Nearer, the expected moves equal 0.4 of the distance plus 1: 10 gives 5, 5 gives 3 and 3
  // gives 2.2. At 2 it lands on the place and no longer counts as walking.
  for (const Case& test : {Case{20, 12, 20, false}, Case{10, 12, 5, true}, Case{3, 12, 2.2, true},
                           Case{2, 12, 2, false}, Case{7, 6, 7, false}, Case{5, 6, 3, true}}) {
    bool walks = false;
    const Vec2 at = objClientPlayer::StepToward({0, 0}, {test.distance, 0}, test.snap, walks);
    EXPECT_NEAR(at.x, test.moved, 1e-9) << test.distance << " in a room snapping at " << test.snap;
    EXPECT_EQ(walks, test.walks) << test.distance;
  }
}

TEST_F(Avatar, OnlyTheHostMakesAnAvatarAndOnlyForAListedMember) {
  PlayerState state = Sample();
  EXPECT_FALSE(Receive(state, false, true)) << "a short state without an avatar";
  EXPECT_FALSE(Receive(state, true, false))
      << "a client makes its avatars when it rebuilds, not from messages";
  // The message names 77 but comes from relay ID 5, so the host refuses it although both are
  // members.
  EXPECT_FALSE(syncOtherPlayerInfo(Bytes(state, true), true, {avatars_, members_, true}, 5, -1))
      << "a member speaking for another";
  state.sender = 9;
  EXPECT_FALSE(Receive(state, true, true)) << "no member";
  // The refusals come before the first accepted state, so an empty list here shows that none of
  // them made an avatar.
  EXPECT_TRUE(avatars_.empty());

  state.sender = 77;
  ASSERT_TRUE(Receive(state, true, true));
  ASSERT_EQ(avatars_.size(), 1u);
  objClientPlayer& avatar = *Cast<objClientPlayer>(avatars_[0].Get());
  EXPECT_EQ(avatar.connectID, 77);
  EXPECT_EQ(avatar.connectName, "Wren");
  EXPECT_EQ(avatar.sprIdle, sprPlayerIdleUp.index);
  EXPECT_EQ(avatar.sprHatIdle, -4);
  EXPECT_TRUE(avatar.syncIsDrawWiseGlow);
  EXPECT_EQ(avatar.facing, -1);

  // The short state changes only the target, syncX, and reuses the avatar already in the list. The
  // next frame moves x, and 8 is near enough to ease, so it ends strictly between the old place
  // and the new.
  state.x += 8;
  ASSERT_TRUE(Receive(state, false, true));
  EXPECT_EQ(avatars_.size(), 1u);
  EXPECT_DOUBLE_EQ(avatar.syncX, state.x);
  Frame();
  EXPECT_GT(avatar.x, state.x - 8) << "it walks toward the new place";
  EXPECT_LT(avatar.x, state.x);
}

TEST_F(Avatar, LookValuesSetByNameThatThisBuildCannotShowAreLeftOut) {
  // Whoever fills the avatar, numbers from the other machine never reach the drawing unchecked.
  objClientPlayer& avatar = *Create<objClientPlayer>(100, 100, 0);
  // These values go straight into the fields and bypass ReadPlayerState, so the avatar itself has
  // to turn them away. The body falls back to sprPlayerIdleDown, and the NaN target leaves x at
  // 100.
  avatar.sprIdle = 32000;
  avatar.sprWalk = -7;
  avatar.sprHatIdle = 32000;
  avatar.syncToolSelectedOtherItem = 31999;
  avatar.syncX = std::numeric_limits<double>::quiet_NaN();
  for (int frame = 0; frame < 3; ++frame) Frame();
  EXPECT_EQ(avatar.Sprite(), sprPlayerIdleDown);
  EXPECT_DOUBLE_EQ(avatar.x, 100);
  EXPECT_EQ(TheWorld().Errors().Count(), 0);
}

TEST_F(Avatar, TheHostsFullStateSetsTheClientsDay) {
  TimeControl& time = *Create<TimeControl>(0, 0);
  // The client's own ID, 5, is passed over, so two members give one avatar, for 77. It has to
  // exist before the state arrives, since a client makes none from messages.
  CreateMemberAvatars({avatars_, members_, false}, 5, 100, 100);
  ASSERT_EQ(avatars_.size(), 1u);
  EXPECT_EQ(Cast<objClientPlayer>(avatars_[0].Get())->connectID, 77);
  PlayerState state = Sample();
  state.dayTime = SyncedDayTime{3, 600, true, true};
  // The sender is now the client's own ID. The refusal comes from that alone, as the same state
  // with sender 77 is accepted below.
  state.sender = 5;
  EXPECT_FALSE(Receive(state, true, false)) << "a client's own state coming back";
  state.sender = 77;
  ASSERT_TRUE(Receive(state, true, false));
  // The first two numbers of the day block, 3 and 600, become the client's light state and timer.
  EXPECT_EQ(time.lightState, 3);
  EXPECT_EQ(time.timer, 600);
}

}  // namespace
