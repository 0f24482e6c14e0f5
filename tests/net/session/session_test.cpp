#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "combat/objBomb.h"
#include "combat/objExplosion.h"
#include "combat/objFireball.h"
#include "combat/objIceBolt.h"
#include "content/enemy.h"
#include "content/save_id.h"
#include "enemies/objDummy.h"
#include "engine/runtime/world.h"
#include "inventory/storage.h"
#include "mods/objModEnemy.h"
#include "net/session/enemy_sync.h"
#include "net/session/kill_credit.h"
#include "net/session/net_messages.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "net/session/room_snapshot.h"
#include "net/session/session_globals.h"
#include "net/transport/relay_globals.h"
#include "net/transport/relay_transport.h"
#include "objects/objects_fixture.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parStructure.h"
#include "player/objClientPlayer.h"
#include "player/objPlayer.h"
#include "quests/npcs/objVelkin.h"
#include "quests/puzzles/objMirror.h"
#include "save/load/save_state.h"
#include "session_roles.h"
#include "world/instance_registry.h"

namespace {

class tstNetRock : public parObject {};
TILLWICK_KIND(tstNetRock, {.parent = "parObject"});
class tstNetShed : public parStructure {};
TILLWICK_KIND(tstNetShed, {.parent = "parStructure"});

// A game message as the relay hands it over: payload kind 0, its length, the message.
NetMessage Payload(const NetMessage& message) {
  NetMessage payload{0};
  MessageWriter writer(payload);
  writer(static_cast<std::uint32_t>(message.size()));
  payload.insert(payload.end(), message.begin(), message.end());
  return payload;
}

TEST(NetCodec, HalfFloatsKeepWhatTheirPrecisionHolds) {
  struct Case {
    double value;
    double arrives;
  };
  const Case cases[] = {{0, 0},           {1, 1},         {-2.5, -2.5},
                        {0.5, 0.5},       {2049, 2048},   {2051, 2052},
                        {4097, 4096},     {65504, 65504}, {1e-7, 1.1920928955078125e-07},
                        {70000, INFINITY}};
  for (const Case& c : cases) {
    EXPECT_EQ(HalfToFloat(FloatToHalf(static_cast<float>(c.value))), static_cast<float>(c.arrives))
        << c.value;
  }
}

TEST(NetCodec, AReaderRefusesWhatItsMessageDoesNotHold) {
  const auto read = [](NetMessage bytes) { return ReadBody<ClientHitBody>(bytes).has_value(); };
  NetMessage hit = GameMessage(NetKind::ClientHit, ClientHitBody{7, 3, 1001, Half{4}, Half{1}, 0});
  hit.erase(hit.begin(), hit.begin() + 6);
  EXPECT_TRUE(read(hit));
  NetMessage shorter(hit.begin(), hit.end() - 1);
  EXPECT_FALSE(read(shorter)) << "one byte short";
  NetMessage longer = hit;
  longer.push_back(0);
  EXPECT_FALSE(read(longer)) << "a byte left over";
  NetMessage notFinite = hit;
  notFinite[10] = 0x00, notFinite[11] = 0x7c;  // hp as an infinite half
  EXPECT_FALSE(read(notFinite));

  EXPECT_FALSE(ReadBody<TextBody>(NetMessage{'a', 'b'}).has_value()) << "a text without its end";
  EXPECT_FALSE(ReadBody<BoolBody>(NetMessage{2}).has_value()) << "a bool is 0 or 1";
  NetMessage manyMaterials{0xff, 0xff};
  MessageReader reader(manyMaterials);
  Counted<std::uint32_t, 64> list;
  reader(list);
  EXPECT_TRUE(reader.Failed()) << "a count above its bound";
}

// A manager with a host's or a client's session standing, the relay link faked by the role override.
class SessionTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    manager = &EnsureNetManager();
  }
  void TearDown() override {
    SetNetRole(NetRole::NotConnected);
    SetGainXpTarget(std::nullopt);
    SetDropItemRecord(std::nullopt);
    TheSession() = {};
    KeptPartnerCharacter().reset();
    relay_reset_globals();
    ObjectsTest::TearDown();
  }
  void Host() { StandAsHost(*manager); }
  void Client(int status = 14) { StandAsClient(*manager, status); }
  void Receive(std::int32_t sender, const NetMessage& message) {
    const NetMessage payload = Payload(message);
    manager->recvEventsHandle(sender, payload);
  }
  NetMessage Hit(std::int32_t reporter, const parObject& rock, double hp) {
    return GameMessage(NetKind::ClientHit,
                       ClientHitBody{reporter, static_cast<std::uint16_t>(rock.Kind().index), rock.zozav_uuid,
                                     Half{hp}, Half{1}, 0});
  }

  objNetManager* manager = nullptr;
};

TEST_F(SessionTest, TheHostTakesHitsOnlyFromItsPartnerInItsOwnName) {
  Host();
  tstNetRock& rock = Place<tstNetRock>(32, 32);
  const Ref<tstNetRock> kept(rock);
  rock.hp = 8;

  Receive(9, Hit(9, rock, 3));
  EXPECT_EQ(rock.hp, 8) << "9 is no member of the session";
  Receive(7, Hit(1, rock, 3));
  EXPECT_EQ(rock.hp, 8) << "the body names another sender than the relay did";
  Receive(7, GameMessage(NetKind::Destroyed,
                         DestroyedBody{static_cast<std::uint16_t>(rock.Kind().index), rock.zozav_uuid, 7}));
  EXPECT_TRUE(kept.Get()) << "only a host tells of destructions";
  NetMessage cut = Hit(7, rock, 3);
  cut.pop_back();
  Receive(7, cut);
  EXPECT_EQ(rock.hp, 8);

  Receive(7, Hit(7, rock, 3));
  EXPECT_EQ(rock.hp, 3);

  // The host hit it last, then the partner finished it: the kill and its drops are the partner's.
  SetDropItemRecord(DropRecord{rock.zozav_uuid, 1});
  Receive(7, Hit(7, rock, -2));
  EXPECT_FALSE(kept.Get());
  EXPECT_EQ(GainXpTarget(), 7);
  EXPECT_FALSE(isCanDropItem(rock.zozav_uuid)) << "both machines would drop its loot";
  ASSERT_FALSE(manager->sendQueues[kQueueReliable].empty());
  const NetMessage& told = manager->sendQueues[kQueueReliable].back();
  EXPECT_EQ(told[5], static_cast<std::uint8_t>(NetKind::Destroyed));
}

// Hit points travel as half floats, which lose whole points above 2048. The host reads a partner's hit
// on a big foe from its own hit points less the reported damage whenever that is what the rounded value
// stood for; the dummy shows such a hit as the partner's damage, not as nothing.
TEST_F(SessionTest, APartnersSmallHitOnABigFoeIsNotRoundedAway) {
  Host();
  tstNetRock& rock = Place<tstNetRock>(32, 32);
  const auto report = [&](double hpAfter, double damage) {
    Receive(7,
            GameMessage(NetKind::ClientHit, ClientHitBody{7, static_cast<std::uint16_t>(rock.Kind().index),
                                                          rock.zozav_uuid, Half{hpAfter}, Half{damage}, 0}));
  };
  struct Case {
    double hp, hpAfter, damage, expected;
  };
  const Case cases[] = {
      {5000, 4999, 1, 4999},        // arrives as 5000
      {1500, 1497.7, 2.3, 1497.7},  // arrives as 1498
      {5000, 4000, 1, 4000},        // the machines disagree: the partner's word holds
  };
  for (const Case& c : cases) {
    rock.hp = rock.hpMax = c.hp;
    report(c.hpAfter, c.damage);
    EXPECT_NEAR(rock.hp, c.expected, 0.01) << c.hp << " less " << c.damage;
  }

  objPlayer& player = Place<objPlayer>(200, 200);
  player.dmg = 1;
  objDummy& dummy = Place<objDummy>(100, 100);
  Receive(7, GameMessage(NetKind::ClientHit,
                         ClientHitBody{7, static_cast<std::uint16_t>(dummy.Kind().index), dummy.zozav_uuid,
                                       Half{kDummyRestHp - 1}, Half{1}, 0}));
  dummy.OnStep();
  EXPECT_NE(dummy.hurtAngle, 0) << "the dummy leans from the partner's hit";
  EXPECT_EQ(dummy.hp, kDummyRestHp);

  // And the partner's dummy tells the host of its hits at all.
  Client();
  manager->sendQueues = {};
  dummy.OnHit();
  bool told = false;
  for (const auto& queue : manager->sendQueues) {
    for (const NetMessage& message : queue)
      told |= message.size() > 5 && message[5] == std::uint8_t(NetKind::ClientHit);
  }
  EXPECT_TRUE(told);
}

// The partner's copy of a bomb is the same bomb: an EMP grenade goes off there in its four blasts that
// spare the player, and its lightning; an ordinary bomb in its one blast.
TEST_F(SessionTest, ThePartnersCopyOfABombIsTheSameBomb) {
  Host();
  std::vector<std::pair<NetMessage, std::uint32_t>> told;
  for (const bool emp : {false, true}) {
    Ref<objBomb> laid = Create<objBomb>(200, 200, 0);
    if (emp) laid->MakeEmp();
    EXPECT_TRUE(manager->sendQueues[kQueueReliable].empty()) << "told once its layer has made it what it is";
    laid->OnStep();
    ASSERT_EQ(manager->sendQueues[kQueueReliable].size(), 1u);
    told.emplace_back(manager->sendQueues[kQueueReliable].back(), laid->zozav_uuid);
    manager->sendQueues[kQueueReliable].clear();
    DestroyInstance(*laid.Get(), false);
  }
  Client();
  for (const bool emp : {false, true}) {
    const auto& [message, uuid] = told[emp ? 1 : 0];
    Receive(0, message);
    auto* copy = dynamic_cast<objBomb*>(FindNetInstance(KindOf<objBomb>(), uuid));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->IsEmp(), emp);
    DestroyInstance(*copy);
    EXPECT_EQ(world().Count(KindOf<objExplosion>()), emp ? 4 : 1);
    for (int i = world().Count(KindOf<objExplosion>()); i > 0; --i)
      DestroyInstance(*world().Nth(KindOf<objExplosion>(), 0), false);
  }
  // A notice without that byte stands for an ordinary bomb.
  NetMessage bare = told[1].first;
  bare.pop_back();
  Receive(0, bare);
  EXPECT_EQ(world().Count(KindOf<objBomb>()), 1);
}

// A partner joining while bombs burn finds each one as it is in the host's room: the EMP grenade stays
// one; a snapshot without the bombs' kinds gives plain bombs.
TEST_F(SessionTest, BombsBurningAtAJoinReachThePartnerAsTheSameBombs) {
  Host();
  Ref<objBomb> plain = Create<objBomb>(100, 200, 0);
  Ref<objBomb> emp = Create<objBomb>(300, 200, 0);
  emp->MakeEmp();
  const std::uint32_t plainId = plain->zozav_uuid, empId = emp->zozav_uuid;
  setUpRoomInitInfo(*manager, 7);
  const std::vector<NetMessage> snapshot(manager->zozavRoomInitList.begin(),
                                         manager->zozavRoomInitList.end());
  DestroyInstance(*plain.Get(), false);
  DestroyInstance(*emp.Get(), false);

  for (const bool kinds : {true, false}) {
    Client(15);
    manager->clientStartRoom = 0;
    for (auto& list : manager->zozavRoomInitLists) list.clear();
    for (NetMessage piece : snapshot) {
      if (!kinds && piece[5] == static_cast<std::uint8_t>(SnapshotKind::Bombs))
        piece.resize(piece.size() - 2);
      Receive(0, piece);
    }
    ASSERT_TRUE(manager->zoZavClientGetInitEnd);
    clientEnterDungeonInit(*manager);
    auto* plainCopy = dynamic_cast<objBomb*>(FindNetInstance(KindOf<objBomb>(), plainId));
    auto* empCopy = dynamic_cast<objBomb*>(FindNetInstance(KindOf<objBomb>(), empId));
    ASSERT_TRUE(plainCopy && empCopy);
    EXPECT_FALSE(plainCopy->IsEmp());
    EXPECT_EQ(empCopy->IsEmp(), kinds);
    DestroyInstance(*plainCopy, false);
    DestroyInstance(*empCopy, false);
    manager->zoZavClientGetInitEnd = false;
  }
}

// A jester whose show is over is leaving the host's room: a partner joining then does not find it there
// to stay, while one still waiting for its show comes along.
TEST_F(SessionTest, AJesterOnItsWayOutIsNotInTheSnapshot) {
  Host();
  Ref<objVelkin> waiting = Create<objVelkin>(100, 200, 0);
  Ref<objVelkin> leaving = Create<objVelkin>(300, 200, 0);
  leaving->kill = true;
  leaving->step = 17;
  const std::uint32_t waitingId = waiting->zozav_uuid;
  setUpRoomInitInfo(*manager, 7);
  const std::vector<NetMessage> snapshot(manager->zozavRoomInitList.begin(),
                                         manager->zozavRoomInitList.end());
  DestroyInstance(*waiting.Get(), false);
  DestroyInstance(*leaving.Get(), false);

  Client(15);
  manager->clientStartRoom = 0;
  for (const NetMessage& piece : snapshot) Receive(0, piece);
  ASSERT_TRUE(manager->zoZavClientGetInitEnd);
  clientEnterDungeonInit(*manager);
  EXPECT_EQ(TheWorld().Count(KindOf<objVelkin>()), 1);
  EXPECT_TRUE(FindNetInstance(KindOf<objVelkin>(), waitingId));
}

// A partner entering a dungeon puts the room's own things away for the host's: its own kill of a moment
// ago earns it nothing from them.
TEST_F(SessionTest, ThingsClearedForTheHostsRoomAreNoKills) {
  Client(18);
  tstNetRock& rock = Place<tstNetRock>(32, 32);
  const Ref<tstNetRock> kept(rock);
  rock.xp = 10;
  rock.killedByPlayer = 1;
  objPlayer& player = *Create<objPlayer>(200, 200, 0);
  SetGainXpTarget(7);
  clientEnterDungeonInit(*manager);
  EXPECT_FALSE(kept.Get());
  EXPECT_EQ(player.xpToGain, 0);
}

// The partner's character goes with it into the host's next room, as its last save left it, even when
// it fell there: it wakes with 1 hit point, as every load wakes it.
TEST_F(SessionTest, APartnerCarriesItsCharacterIntoTheNextRoomAndNeverArrivesDead) {
  Client(18);
  objPlayer& left = *Create<objPlayer>(200, 200, 0);
  left.level = 5;
  left.xp = 30;
  left.hp = 0;
  KeptPartnerCharacter() = GatherPartnerCharacter();
  DestroyInstance(left);
  objPlayer& arrived = *Create<objPlayer>(100, 100, 0);
  clientEnterDungeonInit(*manager);
  EXPECT_EQ(arrived.level, 5);
  EXPECT_EQ(arrived.xp, 30);
  EXPECT_EQ(arrived.hp, 1);
}

TEST_F(SessionTest, TheClientFollowsTheHostsWordOnItsCopies) {
  Client();
  tstNetRock& rock = Place<tstNetRock>(32, 32);
  const Ref<tstNetRock> kept(rock);
  rock.hp = 8;
  const auto object = static_cast<std::uint16_t>(rock.Kind().index);

  Receive(0, GameMessage(NetKind::HostHit, HostHitBody{object, rock.zozav_uuid, Half{0.5}, 0}));
  EXPECT_EQ(rock.hp, 1) << "a copy keeps at least one hit point";
  Receive(0, GameMessage(NetKind::ClientHit, ClientHitBody{0, object, rock.zozav_uuid, Half{0}, Half{1}, 0}));
  EXPECT_TRUE(kept.Get()) << "hits of partners reach only the host";
  Receive(0, GameMessage(NetKind::Destroyed, DestroyedBody{object, rock.zozav_uuid + 1, 7}));
  EXPECT_TRUE(kept.Get()) << "another instance's id";

  Receive(0, GameMessage(NetKind::Destroyed, DestroyedBody{object, rock.zozav_uuid, 7}));
  EXPECT_FALSE(kept.Get());
  EXPECT_TRUE(isCanDropItem(rock.zozav_uuid)) << "the client's own kill drops here";
  EXPECT_EQ(GainXpTarget(), 7);
}

TEST_F(SessionTest, AMessageForAnotherMachineOrOutOfTurnChangesNothing) {
  Client();
  Receive(0, GameMessage(NetKind::Permissions, PermissionsBody{true, true, true}));
  EXPECT_TRUE(TheSession().ClientCanBuilding);
  TheSession() = {};
  NetMessage addressed = BeginMessage(8, MessageClass::Game, static_cast<std::uint8_t>(NetKind::Permissions));
  MessageWriter{addressed}(PermissionsBody{true, true, true});
  Receive(0, addressed);
  EXPECT_FALSE(TheSession().ClientCanBuilding) << "addressed to machine 8";
  for (const std::uint8_t kind : {13, 14, 15, 37, 255}) {
    NetMessage unknown = BeginMessage(0, MessageClass::Game, kind);
    unknown.push_back(1);
    Receive(0, unknown);
  }
  Host();
  Receive(7, GameMessage(NetKind::Permissions, PermissionsBody{true, true, true}));
  EXPECT_FALSE(TheSession().ClientCanBuilding) << "a partner does not set the host's permissions";
}

TEST_F(SessionTest, TheHostMakesOnlyWhatItsPartnerMayBuild) {
  Host();
  tstNetShed& shed = Place<tstNetShed>(48, 48);
  tstNetRock& rock = Place<tstNetRock>(80, 48);
  const auto record = [](const Instance& instance) {
    NetMessage message = BeginGame(NetKind::CreateRecord);
    MessageWriter writer(message);
    WriteInstanceRecord(writer, instance);
    return message;
  };
  // The partner's shed, as its record arrives; the host has none of it.
  const NetMessage shedRecord = record(shed);
  const NetMessage rockRecord = record(rock);
  const std::uint32_t uuid = shed.zozav_uuid;
  DestroyInstance(shed, false);
  DestroyInstance(rock, false);
  const int sheds = 0;

  Receive(7, shedRecord);
  EXPECT_EQ(TheWorld().Count(KindOf<tstNetShed>()), sheds) << "the host does not let its partner build";
  TheSession().ClientCanBuilding = true;
  Receive(7, rockRecord);
  EXPECT_EQ(TheWorld().Count(KindOf<tstNetRock>()), 0) << "no player builds a rock";
  manager->sendQueues[kQueueReliable].clear();
  manager->zozavUpdateSpecialList.clear();
  Receive(7, shedRecord);
  ASSERT_EQ(TheWorld().Count(KindOf<tstNetShed>()), sheds + 1);
  const auto* copy = static_cast<tstNetShed*>(TheWorld().Nth(KindOf<tstNetShed>(), sheds));
  EXPECT_EQ(copy->zozav_uuid, uuid);
  EXPECT_TRUE(manager->zozavUpdateSpecialList.empty() && manager->sendQueues[kQueueReliable].empty())
      << "the partner's own building is not announced back to it";
}

TEST_F(SessionTest, AClientKeepsWhatArrivesBeforeItCanTakeIt) {
  Client(13);
  const auto piece = [](SnapshotKind kind, const NetMessage& body) {
    NetMessage message = BeginMessage(7, MessageClass::Snapshot, static_cast<std::uint8_t>(kind));
    message.insert(message.end(), body.begin(), body.end());
    return message;
  };
  NetMessage summary;
  MessageWriter{summary}.Text("1#@#@Pla,10,10#@#@Her,0");
  NetMessage room;
  MessageWriter{room}(std::uint16_t{0});
  NetMessage lands;
  MessageWriter{lands}(OwnedLandsWire{});
  // The host sends the moment the relay tells it of the join, before the client has heard of its own;
  // what it changes in its world meanwhile comes between the pieces.
  Receive(0, piece(SnapshotKind::StartRoom, room));
  Receive(0, piece(SnapshotKind::Summary, summary));
  Receive(0, GameMessage(NetKind::Permissions, PermissionsBody{true, true, true}));
  Receive(0, piece(SnapshotKind::Herbs, {}));
  EXPECT_TRUE(manager->zozavRoomInitSizeStr.empty());
  manager->zoZavStatus = 15;
  Receive(0, piece(SnapshotKind::OwnedLands, lands));
  manager->OnStep();
  EXPECT_EQ(manager->zozavRoomInitSizeStr, "1#@#@Pla,10,10#@#@Her,0");
  EXPECT_EQ(manager->clientStartRoom, 0);
  EXPECT_EQ(manager->zozavRoomInitLists[0].size(), 1u);
  EXPECT_TRUE(manager->zoZavClientGetInitEnd || manager->zoZavStatus == 16) << "the snapshot is whole";
  EXPECT_FALSE(TheSession().ClientCanBuilding) << "play waits for the rebuild";
  manager->zoZavStatus = 14;
  manager->OnStep();
  EXPECT_TRUE(TheSession().ClientCanBuilding);
}

// The host's puzzles are the ones both play: a turned mirror reaches the partner, while a partner's
// message of the same kind changes nothing on the host.
TEST_F(SessionTest, PuzzleStatesComeOnlyFromTheHost) {
  objMirror& mirror = Place<objMirror>(64, 64);
  mirror.zozav_uuid = 5;
  NetMessage turned = BeginGame(NetKind::Mirror);
  MessageWriter writer(turned);
  writer(mirror.zozav_uuid);
  writer(90.0f);
  Host();
  Receive(7, turned);
  EXPECT_EQ(mirror.angleTo, 0);
  Client();
  Receive(1, turned);
  EXPECT_EQ(mirror.angleTo, 90);
}

// Whatever bytes arrive, on either side: every message kind, cut short, stretched and with flipped
// bytes, read without a fault.
TEST_F(SessionTest, NoMessageHarmsTheReceiver) {
  tstNetRock& rock = Place<tstNetRock>(32, 32);
  const auto object = static_cast<std::uint16_t>(rock.Kind().index);
  std::vector<NetMessage> seeds = {
      Hit(7, rock, 3),
      GameMessage(NetKind::HostHit, HostHitBody{object, rock.zozav_uuid, Half{2}, 0}),
      GameMessage(NetKind::CreateShort, CreateShortBody{object, 5, 40, 40}),
      GameMessage(NetKind::Permissions, PermissionsBody{true, false, true}),
      GameMessage(NetKind::LandRequest, LandRequestBody{600, 600, 1}),
      GameMessage(NetKind::ChestClosed, ChestClosedBody{}),
      GameMessage(NetKind::Skills, SkillsBody{}),
      GameMessage(NetKind::Feats, FeatsBody{}),
      GameMessage(NetKind::NpcEvent, NpcEventBody{1, "talk"}),
  };
  {
    NetMessage record = BeginGame(NetKind::CreateRecord);
    MessageWriter writer(record);
    WriteInstanceRecord(writer, rock);
    seeds.push_back(record);
  }
  for (int kind = 0; kind < 40; ++kind) seeds.push_back(BeginMessage(0, MessageClass::Game, kind));
  for (int kind = 0; kind < 16; ++kind) seeds.push_back(BeginMessage(0, MessageClass::Snapshot, kind));
  std::uint32_t state = 12345;
  const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
  for (const bool host : {true, false}) {
    if (host) {
      Host();
      TheSession().ClientCanBuilding = TheSession().ClientCanBuyIsland = true;
    } else {
      Client(15);
    }
    for (int round = 0; round < 4000; ++round) {
      NetMessage message = seeds[next() % seeds.size()];
      switch (next() % 4) {
        case 0: message.resize(next() % (message.size() + 1)); break;
        case 1:
          for (int extra = next() % 8; extra > 0; --extra)
            message.push_back(static_cast<std::uint8_t>(next()));
          break;
        default:
          for (int flips = 1 + next() % 3; flips > 0 && message.size() > 6; --flips)
            message[6 + next() % (message.size() - 6)] = static_cast<std::uint8_t>(next());
          break;
      }
      Receive(host ? 7 : 0, message);
    }
  }
  SUCCEED();
}

// The partner's copy of a vault holds what the host's holds, its empty slot included, under the host's id.
TEST_F(SessionTest, AVaultArrivesWithItsSlots) {
  Client();
  const KindId vaultKind = FindKind("objVault");
  ASSERT_TRUE(vaultKind);
  auto* vault = dynamic_cast<parObject*>(TheWorld().Create(vaultKind, 64, 64, 0));
  auto* store = dynamic_cast<StorageOwner*>(vault);
  ASSERT_TRUE(store);
  store->maxSlots = 3;
  store->slot[0] = {12, 30, 12};
  store->slot[1] = {kNoItem, 0, kNoItem};
  store->slot[2] = {40, 2, kNoItem};
  vault->zozav_uuid = 4242;
  NetMessage record = BeginGame(NetKind::CreateRecord);
  MessageWriter writer(record);
  WriteInstanceRecord(writer, *vault);
  DestroyInstance(*vault, false);

  Receive(0, record);
  auto* copy = dynamic_cast<StorageOwner*>(FindNetInstance(vaultKind, 4242));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->slot[0].item, 12);
  EXPECT_EQ(copy->slot[0].count, 30);
  EXPECT_EQ(copy->slot[0].lock, 12);
  EXPECT_EQ(copy->slot[1].item, kNoItem);
  EXPECT_EQ(copy->slot[1].lock, kNoItem);
  EXPECT_EQ(copy->slot[2].count, 2);
}

// What only one kind carries reaches the partner's copy: a big skeleton stays big, laid spikes stay
// laid, a trap keeps its catch, a pushed pillar stays down.
TEST_F(SessionTest, EachKindsOwnStateArrivesWithItsRecord) {
  struct Case {
    const char* kind;
    std::vector<std::pair<const char*, double>> fields;
  };
  const Case cases[] = {
      {"objSkeleton", {{"survivesDay", 1}, {"dropsChest", 1}, {"bigSkeleton", 1}}},
      {"objHexer", {{"dropsChest", 1}}},
      {"objSpikes", {{"spikeType", 1}, {"dmg", 2}}},
      {"objQuarry", {{"spawnCount", 7}}},
      {"objFishTrap", {{"fishing", 300}}},
      {"objVolcanoPushDownPillar", {{"down", 1}}},
      // Its 100000 most hit points lie beyond a half float: the record must still read.
      {"objDummy", {{"hp", kDummyRestHp}}},
  };
  Client();
  std::uint32_t uuid = 5000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const KindId kind = FindKind(c.kind);
    ASSERT_TRUE(kind);
    Instance* made = TheWorld().Create(kind, 96, 96, 0);
    ASSERT_TRUE(made);
    auto* networked = dynamic_cast<parZOZavObject*>(made);
    ASSERT_TRUE(networked);
    networked->zozav_uuid = ++uuid;
    for (const auto& [field, value] : c.fields) FindField(*made, field).SetNumber(value);
    NetMessage record;
    MessageWriter writer(record);
    WriteInstanceRecord(writer, *made);
    DestroyInstance(*made, false);
    MessageReader reader(record);
    Instance* copy = CreateInstanceFromRecord(reader);
    ASSERT_TRUE(copy);
    EXPECT_EQ(reader.Remaining(), 0u);
    for (const auto& [field, value] : c.fields)
      EXPECT_EQ(FindField(*copy, field).GetNumber(), value) << field;
  }
}

// A mod's enemy is named by its row's SaveID, so the partner finds the row under whatever number its
// mods gave it; the copy takes that row's numbers, and the host's hit points stand over them.
TEST_F(SessionTest, AModsEnemyArrivesAsItsRowWithTheHostsHitPoints) {
  const auto row = [](const char* name, double hp, double damage) {
    AddedEnemy added;
    added.name = name;
    added.source = "Hollow";
    added.saveId = SaveIdConstruct("Hollow", name);
    added.record.hp = hp;
    added.record.damage = damage;
    return added;
  };
  EnemyClearAdded();
  const int wisp = EnemyAdd(row("moss wisp", 40, 3));
  auto* host = dynamic_cast<objModEnemy*>(TheWorld().Find(static_cast<int>(ModEnemySpawn(96, 96, 0, wisp))));
  ASSERT_TRUE(host);
  host->zozav_uuid = 4242;
  host->hp = 25;
  NetMessage record;
  MessageWriter writer(record);
  WriteInstanceRecord(writer, *host);
  DestroyInstance(*host, false);

  EnemyClearAdded();
  EnemyAdd(row("big bat", 90, 9));
  const int moved = EnemyAdd(row("moss wisp", 40, 3));
  Client();
  MessageReader reader(record);
  auto* copy = dynamic_cast<objModEnemy*>(CreateInstanceFromRecord(reader));
  ASSERT_TRUE(copy);
  EXPECT_EQ(reader.Remaining(), 0u);
  EXPECT_EQ(copy->enemy, moved);
  EXPECT_EQ(copy->dmg, 3);
  EXPECT_EQ(copy->hpMax, 40);
  EXPECT_EQ(copy->hp, 25);
  EXPECT_EQ(copy->zozav_uuid, 4242u);
  EnemyClearAdded();
}

TEST_F(SessionTest, AFullRoomTakesNoThirdPlayer) {
  Host();
  manager->playersConnectIDList = {1};
  manager->OnPlayerJoined(7);
  ASSERT_EQ(manager->playersConnectIDList, (std::vector<std::int32_t>{1, 7}));
  ASSERT_FALSE(manager->zozavRoomInitList.empty());
  EXPECT_EQ(manager->zozavRoomInitList.front()[5], static_cast<std::uint8_t>(SnapshotKind::Summary));
  EXPECT_EQ(manager->zozavRoomInitList.back()[5], static_cast<std::uint8_t>(SnapshotKind::OwnedLands));
  const std::size_t pieces = manager->zozavRoomInitList.size();
  manager->zozavRoomInitList.pop_front();
  manager->OnPlayerJoined(9);
  EXPECT_EQ(manager->playersConnectIDList, (std::vector<std::int32_t>{1, 7}));
  EXPECT_EQ(manager->zozavRoomInitList.size(), pieces - 1) << "no snapshot for the third";

  // What the third sends is not heard either.
  tstNetRock& rock = Place<tstNetRock>(32, 32);
  rock.hp = 8;
  Receive(9, Hit(9, rock, 2));
  EXPECT_EQ(rock.hp, 8);
}

// Hundreds of enemies still travel: in as many messages as it takes, each within what the unreliable
// channel carries, and the partner reads them all.
TEST_F(SessionTest, ManyEnemiesTravelInMessagesTheRelayCarries) {
  const KindId slime = FindKind("objSlime");
  ASSERT_TRUE(slime);
  std::vector<Instance*> slimes;
  for (int i = 0; i < 300; ++i) slimes.push_back(TheWorld().Create(slime, 100 + i, 200, 0));
  Host();
  const std::vector<NetMessage> messages = EnemyStateMessages();
  ASSERT_GE(messages.size(), 4u);
  for (const NetMessage& message : messages) EXPECT_LE(message.size(), kUnreliableMessageLimit);

  Client();
  for (Instance* each : slimes) each->x = 0;
  for (const NetMessage& message : messages) Receive(0, message);
  int moved = 0;
  for (const Instance* each : slimes) moved += each->x > 50 ? 1 : 0;
  EXPECT_EQ(moved, 300);
}

// Each enemy kind sends what its own behaviour follows on the partner's side: a charger its target
// only while engaged, a caster its aim and the start of an attack (once), the thunder spirit boss its
// drift without a position, the guardian whom it goes for; the copies take it under the host's ids.
TEST_F(SessionTest, EachEnemyKindSendsWhatItsBehaviourFollows) {
  struct Field {
    const char* name;
    double value;
  };
  struct Case {
    const char* kind;
    std::vector<Field> host;    // set on the host's enemy before the message is written
    std::vector<Field> client;  // what the partner's copy holds afterwards
  };
  const Case cases[] = {
      {"objBoar",
       {{"engaged", 1}, {"targetPosX", 300}, {"targetPosY", 40}, {"h", 2}},
       {{"engaged", 1}, {"targetPosX", 300}, {"targetPosY", 40}, {"h", 0}}},
      {"objUndeadBoar", {{"engaged", 0}, {"h", 1.5}, {"v", -2}}, {{"engaged", 0}, {"h", 1.5}, {"v", -2}}},
      {"objSlime", {{"engaged", 1}, {"targetX", 50}, {"targetY", 60}}, {{"targetX", 50}, {"targetY", 60}}},
      {"objDemonBoss", {{"h", 1}, {"v", 0.5}, {"doAddDust", 1}}, {{"h", 1}, {"v", 0.5}, {"doAddDust", 1}}},
      {"objHexer",
       {{"h", 1}, {"targetX", 90}, {"targetY", 20}, {"doAtk", 1}},
       {{"h", 1}, {"targetX", 90}, {"targetY", 20}, {"doAtk", 1}}},
      {"objHexerBoss",
       {{"atkBoltAngleOffsetIndex", 3}, {"atkBoltSpeedIndex", -2}, {"attacks", 5}, {"doAtk", 1}},
       {{"atkBoltAngleOffsetIndex", 3}, {"atkBoltSpeedIndex", -2}, {"attacks", 5}, {"doAtk", 1}}},
      {"objSkeletonArcher",
       {{"survivesDay", 1}, {"disappear", 1}, {"v", 1}},
       {{"survivesDay", 1}, {"disappear", 1}, {"v", 1}}},
      {"objThunderSpirit",
       {{"doAtk", 1}, {"targetX", 10}, {"targetY", 11}},
       {{"doAtk", 1}, {"targetX", 10}, {"targetY", 11}}},
      {"objThunderSpiritBoss", {{"moveX", 7}, {"moveY", -7}}, {{"moveX", 7}, {"moveY", -7}}},
      {"objToxicGuardian", {{"logicState", 2}, {"h", 1}}, {{"logicState", 2}, {"h", 1}}},
  };
  const auto set = [](Instance& instance, const Field& field) {
    const FieldSlot slot = FindField(instance, field.name);
    ASSERT_TRUE(slot) << field.name;
    slot.SetNumber(field.value);
  };
  const auto number = [](Instance& instance, const char* name) {
    return FindField(instance, name).GetNumber().value_or(-999);
  };
  std::vector<std::pair<const Case*, Instance*>> enemies;
  std::uint32_t id = 3001;
  for (const Case& c : cases) {
    const KindId kind = FindKind(c.kind);
    ASSERT_TRUE(kind) << c.kind;
    auto* enemy = dynamic_cast<parZOZavObject*>(TheWorld().Create(kind, 200, 200, 0));
    ASSERT_TRUE(enemy) << c.kind;
    enemy->zozav_uuid = id++;
    enemies.emplace_back(&c, enemy);
  }
  Host();
  Instance& player = Place<objPlayer>(100, 100);
  for (auto& [c, enemy] : enemies) {
    for (const Field& field : c->host) set(*enemy, field);
    enemy->x = 240;
  }
  Instance& guardian = *enemies.back().second;
  ASSERT_TRUE(FindField(guardian, "target").SetId(player.Id()));
  const std::vector<NetMessage> messages = EnemyStateMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(number(*enemies[4].second, "doAtk"), 0) << "an attack is sent once";

  // The partner's copies: fields cleared, positions apart, the host's player is an avatar there.
  Client();
  manager->playersConnectIDList = {1, 7};
  Instance& hostAvatar = Place<objClientPlayer>(100, 100);
  FindField(hostAvatar, "connectID").SetNumber(1);
  for (auto& [c, enemy] : enemies) {
    for (const Field& field : c->client) set(*enemy, {field.name, 0});
    enemy->x = 0;
  }
  FindField(guardian, "logicState").SetNumber(0);
  FindField(guardian, "target").SetId(0);
  Receive(0, messages.front());
  for (auto& [c, enemy] : enemies) {
    for (const Field& field : c->client)
      EXPECT_EQ(number(*enemy, field.name), field.value) << c->kind << " " << field.name;
    if (std::string_view(c->kind) == "objThunderSpiritBoss") {
      EXPECT_EQ(enemy->x, 0) << "the boss's position is its own";
    } else {
      EXPECT_EQ(enemy->x, 240) << c->kind;
    }
  }
  EXPECT_EQ(FindField(guardian, "target").GetId(), hostAvatar.Id()) << "the guardian goes for the host";

  // A guardian already at work keeps its own stage; a copy a few pixels off keeps its own position.
  FindField(guardian, "logicState").SetNumber(3);
  enemies.front().second->x = 235;
  Receive(0, messages.front());
  EXPECT_EQ(number(guardian, "logicState"), 3);
  EXPECT_EQ(enemies.front().second->x, 235);
  // A message cut short is dropped whole.
  for (auto& [c, enemy] : enemies) enemy->x = 0;
  NetMessage cut = messages.front();
  cut.pop_back();
  Receive(0, cut);
  EXPECT_EQ(enemies.front().second->x, 0);
}

TEST_F(SessionTest, ThePartnersBoltsAndFireballsFlyHereAlongItsAimAsTheLocalPlayersOwn) {
  Host();
  Place<objPlayer>(100, 100);
  objIceBolt& bolt = Place<objIceBolt>(110, 100);
  bolt.boltDirection = 30;
  manager->addSyncArrows_IceBolt(bolt, 6, 1.25);
  objFireball& ball = Place<objFireball>(120, 100);
  ball.fireDirection = 200;
  manager->addSyncArrows_FireBall(ball, 4.5, 0.75, true);
  std::vector<NetMessage> sent;
  for (auto& queue : manager->sendQueues) {
    for (NetMessage& message : queue) sent.push_back(std::move(message));
    queue.clear();
  }
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].size(), 6u + 16u);
  EXPECT_EQ(sent[1].size(), 6u + 17u);
  DestroyInstance(bolt, false);
  DestroyInstance(ball, false);

  Client();
  objPlayer& here = *LocalPlayer();
  for (const NetMessage& message : sent) Receive(0, message);
  ASSERT_EQ(world().Count(KindOf<objIceBolt>()), 1);
  ASSERT_EQ(world().Count(KindOf<objFireball>()), 1);
  const auto& boltCopy = static_cast<const objIceBolt&>(*world().Nth(KindOf<objIceBolt>(), 0));
  EXPECT_DOUBLE_EQ(boltCopy.x, 110);
  EXPECT_DOUBLE_EQ(boltCopy.boltDirection, 30);
  EXPECT_DOUBLE_EQ(boltCopy.boltSpeed, 6);
  EXPECT_DOUBLE_EQ(boltCopy.maxScale, 1.25);
  EXPECT_EQ(boltCopy.owner.Get(), &here) << "a bolt of anyone else would freeze the player";
  const auto& ballCopy = static_cast<const objFireball&>(*world().Nth(KindOf<objFireball>(), 0));
  EXPECT_DOUBLE_EQ(ballCopy.fireDirection, 200);
  EXPECT_DOUBLE_EQ(ballCopy.maxSpd, 4.5);
  EXPECT_DOUBLE_EQ(ballCopy.maxScale, 0.75);
  EXPECT_TRUE(ballCopy.tiny);
  EXPECT_EQ(ballCopy.owner.Get(), &here);

  // A bolt larger than any rod gives, and one with no player here to own it, make nothing.
  NetMessage huge = sent[0];
  huge[20] = 0xff, huge[21] = 0x7b;
  Receive(0, huge);
  DestroyInstance(here, false);
  Receive(0, sent[0]);
  EXPECT_EQ(world().Count(KindOf<objIceBolt>()), 1);
}

TEST_F(SessionTest, ThePartnersSummonedSkeletonsOutlastTheDayAndSomeRiseBig) {
  Host();
  Place<objPlayer>(100, 100);
  const KindId skeleton = FindKind("objSkeleton");
  ASSERT_TRUE(skeleton);
  constexpr int kSummons = 400;
  for (int i = 0; i < kSummons; ++i) Receive(7, GameMessage(NetKind::Skeleton, PointBody{150, 160}));
  ASSERT_EQ(world().Count(skeleton), kSummons);
  int big = 0;
  for (int i = 0; i < kSummons; ++i) {
    Instance& made = *world().Nth(skeleton, i);
    EXPECT_EQ(FindField(made, "survivesDay").GetBool(), true);
    big += FindField(made, "bigSkeleton").GetBool().value_or(false) ? 1 : 0;
  }
  EXPECT_GT(big, kSummons / 20);
  EXPECT_LT(big, kSummons / 4);
}

TEST_F(SessionTest, RoomCodesSpellTheRelaysRoomInDigits) {
  manager->currentRoomServerId = "AB";
  EXPECT_EQ(manager->getCurrRoomID(), "1011");
  EXPECT_EQ(manager->getServerIDFromRoomID("1011"), "AB");
  EXPECT_EQ(manager->getServerIDFromRoomID("101"), "00000");
  EXPECT_EQ(manager->getServerIDFromRoomID("0911"), "00000");
  EXPECT_EQ(manager->getServerIDFromRoomID("3610"), "00000");
}

// The host's room in the void travels with its level and clock in the summary; a summary whose void
// section names no level is an island room.
TEST_F(SessionTest, TheHostsVoidLevelTravelsInItsSummary) {
  manager->zozavRoomInitSizeStr = "3#@#@Pla,1,1#@#@Zon,1,7,8400,9000,0";
  const auto level = SnapshotVoid(*manager);
  ASSERT_TRUE(level.has_value());
  EXPECT_EQ(level->level, 7);
  EXPECT_EQ(level->timerCurrent, 8400);
  EXPECT_EQ(level->timerMax, 9000);
  EXPECT_FALSE(level->levelIsComplete);
  for (const char* summary : {"3#@#@Pla,1,1", "3#@#@Zon,1,0,100,9000,0", "3#@#@Zon,1,3,9500,9000,0",
                              "3#@#@Zon,1,3,100", "3#@#@Zon,0,3,100,9000,0", "3#@#@Zon,1,x,100,9000,0"}) {
    manager->zozavRoomInitSizeStr = summary;
    EXPECT_FALSE(SnapshotVoid(*manager).has_value()) << summary;
  }
}

// A mod's zone travels by its id and name; a partner finds it among its own zones or knows it lacks it.
// The island and the void are never named this way.
TEST_F(SessionTest, TheHostsModZoneTravelsByItsId) {
  manager->zozavRoomInitSizeStr = "3#@#@Pla,1,1#@#@Zid,SomeMod.farfield,far field";
  auto zone = SnapshotOtherZone(*manager);
  ASSERT_TRUE(zone.has_value());
  EXPECT_EQ(zone->saveId, "SomeMod.farfield");
  EXPECT_EQ(zone->name, "far field");
  EXPECT_FALSE(zone->zone.has_value()) << "no such mod here";
  for (const char* summary : {"3#@#@Pla,1,1", "3#@#@Zid,Tillwick.void,void", "3#@#@Zid,Tillwick.main,main",
                              "3#@#@Zid,,nameless", "3#@#@Zid,SomeMod.farfield"}) {
    manager->zozavRoomInitSizeStr = summary;
    EXPECT_FALSE(SnapshotOtherZone(*manager).has_value()) << summary;
  }
}

// A host setting out for another zone keeps what its loading makes to itself until the new room stands;
// a client has no zone of its own to leave.
TEST_F(SessionTest, AHostSettingOutForAnotherZoneHoldsItsWorldBack) {
  Host();
  manager->hostLeavesZone();
  EXPECT_EQ(manager->zoZavStatus, 11);
  EXPECT_FALSE(isStatusHostIdle()) << "no creation is announced meanwhile";
  manager->zoZavStatus = 10;
  Client();
  manager->hostLeavesZone();
  EXPECT_EQ(manager->zoZavStatus, 14);
}

}  // namespace
