#include "quests/puzzles/electric.h"

#include <gtest/gtest.h>

#include "../objects/objects_fixture.h"
#include "app/game_host.h"
#include "content/item_ids.h"
#include "core/box_gap.h"
#include "enemies/objSpikes.h"
#include "enemies/objWatcher.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "inventory/holdings.h"
#include "net/session/net_codec.h"
#include "net/session/placed_standins.h"
#include "objects/placed/parSolid.h"
#include "player/objPlayer.h"
#include "quests/puzzles/path_assets.h"
#include "resources/objTreasureChest.h"

namespace {

class Electric : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    const auto assets = FindAssetsFolder();
    ASSERT_TRUE(!assets.empty() && LoadSpriteBank(assets.string()));
    for (const char* name : {"rmGame", "rmAncientTomb", "rmDesertSpaceTower"})
      TheRooms().Add({.name = name, .width = 640, .height = 640});
    ASSERT_TRUE(EnterRoom("rmAncientTomb"));
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world().RunFrame();
  }
  // A new instance whose box lies `gap` pixels right of the thing's box, as the game measures gaps.
  template <class T>
  T& RightOf(const Instance& thing, double gap) {
    T& made = *Create<T>(0, thing.y);
    made.x = thing.BoundingBox().right + gap + (made.x - made.BoundingBox().left);
    EXPECT_DOUBLE_EQ(BoxGap(thing.BoundingBox(), made.BoundingBox()), gap);
    return made;
  }
  objPlayer& Player(double x, double y) {
    objPlayer& player = *Create<objPlayer>(x, y);
    Players().emplace_back(player);
    return player;
  }
  int Count(KindId kind) { return world().Count(kind); }
};

// Power jumps a gap of 24 pixels between boxes and no more; one receptor never powers another.
TEST_F(Electric, ACubePowersAReceptorWithinTwentyFourPixelsAndReceptorsDoNotChain) {
  for (const auto& [gap, powered] : {std::pair{24.0, true}, std::pair{25.0, false}}) {
    ResetWorld();
    ASSERT_TRUE(EnterRoom("rmAncientTomb"));
    objElectricCube& cube = *Create<objElectricCube>(100, 100);
    objReceptor& near = RightOf<objReceptor>(cube, gap);
    objReceptor& next = RightOf<objReceptor>(near, 0);
    Frames(3);
    EXPECT_EQ(near.electrified, powered) << "gap " << gap;
    EXPECT_FALSE(next.electrified) << "gap " << gap;
    EXPECT_EQ(near.imageIndex >= 1, powered);
  }
}

// A receptor held in a watcher's beam throws sparks like any struck object, but they never strike it:
// after ten seconds in the beam it stands whole, its puzzle with it.
TEST_F(Electric, AReceptorInABeamDoesNotStrikeItselfToPieces) {
  objPlayer& player = Player(400, 400);
  player.dmg = 3;
  const Ref<objReceptor> receptor(*Create<objReceptor>(100, 100));
  for (int frame = 0; frame < 600 && receptor; ++frame) {
    receptor->hitByWatcher = 5;
    Frames(1);
  }
  ASSERT_TRUE(receptor);
  EXPECT_TRUE(receptor->electrified);
  EXPECT_DOUBLE_EQ(receptor->hp, receptor->hpMax);
}

// A player under THUNDERBOUND carries power: a receptor feels it from 24 pixels, a great one from 32.
TEST_F(Electric, AThunderboundPlayerPowersReceptorsFromTheirOwnReach) {
  objPlayer& player = Player(200, 200);
  player.buff[buffs::kThunderbound] = 600;
  objReceptor& small = RightOf<objReceptor>(player, 24);
  objReceptor& tooFar = RightOf<objReceptor>(player, 25);
  tooFar.y = player.y + 100;
  tooFar.x = player.x;
  Frames(2);
  EXPECT_TRUE(player.electrified);
  EXPECT_TRUE(small.electrified);
  EXPECT_FALSE(tooFar.electrified);
  player.buff[buffs::kThunderbound] = 0;
  Frames(2);
  EXPECT_FALSE(small.electrified);
}

// Either trigger opens the barrier; it sinks over its frames, rises again when both lose power, and
// never rises while the player stands in it. Creatures pass it only fully down.
TEST_F(Electric, ABarrierFollowsAnyOfItsTriggersAndNeverClosesOnThePlayer) {
  objReceptor& first = *Create<objReceptor>(100, 300);
  objReceptor& second = *Create<objReceptor>(200, 300);
  objElectricBarrier& barrier = *Create<objElectricBarrier>(300, 100);
  barrier.triggers = {double(first.Id()), double(second.Id()), 999999};
  const double last = barrier.ImageNumber() - 1;
  objPlayer& player = Player(300, 40);
  EXPECT_EQ(barrier.PassableFor(player), std::optional<bool>(false));

  second.hitByWatcher = 100;
  Frames(3);
  EXPECT_TRUE(barrier.electrified);
  EXPECT_GT(barrier.imageIndex, 0);
  EXPECT_LT(barrier.imageIndex, last);
  EXPECT_EQ(barrier.PassableFor(player), std::optional<bool>(false));
  Frames(60);
  EXPECT_DOUBLE_EQ(barrier.imageIndex, last);
  EXPECT_EQ(barrier.PassableFor(player), std::optional<bool>(true));

  // The player steps into the sunk barrier and the power goes: it stays down until the player leaves.
  player.x = barrier.x;
  player.y = barrier.y;
  second.hitByWatcher = 0;
  Frames(30);
  EXPECT_FALSE(barrier.electrified);
  EXPECT_DOUBLE_EQ(barrier.imageIndex, last);
  player.y = 40;
  Frames(60);
  EXPECT_DOUBLE_EQ(barrier.imageIndex, 0);

  // No triggers at all, or only absent ones, keep it shut.
  barrier.triggers = {};
  first.hitByWatcher = 100;
  Frames(10);
  EXPECT_DOUBLE_EQ(barrier.imageIndex, 0);
}

// A blow from the left sends the crate right; a shut barrier stops it where a sinking one lets it by,
// and a wall always stops it.
TEST_F(Electric, ACubeSlidesThroughASinkingBarrierButNotAShutOne) {
  for (const bool sinking : {false, true}) {
    ResetWorld();
    ASSERT_TRUE(EnterRoom("rmAncientTomb"));
    Players().clear();
    Player(60, 104);
    objElectricCube& cube = *Create<objElectricCube>(100, 104);
    objElectricBarrier& barrier = *Create<objElectricBarrier>(130, 104);
    if (sinking) barrier.imageIndex = 1;
    objReceptor& keep = *Create<objReceptor>(400, 400);
    keep.hitByWatcher = sinking ? 1000 : 0;
    barrier.triggers = {double(keep.Id())};
    cube.killedByPlayer = 60;
    cube.OnHit();
    EXPECT_DOUBLE_EQ(cube.h, 3);
    EXPECT_DOUBLE_EQ(cube.arrowAngle, 0);
    Frames(40);
    if (sinking) {
      EXPECT_GT(cube.x, barrier.x) << "the sinking barrier lets it by";
    } else {
      EXPECT_LT(cube.x, barrier.x) << "the shut barrier stops it";
      EXPECT_DOUBLE_EQ(cube.h, 0);
    }
  }
  ResetWorld();
  ASSERT_TRUE(EnterRoom("rmAncientTomb"));
  Players().clear();
  Player(100, 60);
  objElectricCube& cube = *Create<objElectricCube>(100, 100);
  parSolid& wall = *Create<parSolid>(92, 130);
  wall.SetSprite(BoxSprite(16, 16));
  cube.killedByPlayer = 60;
  cube.OnHit();
  EXPECT_DOUBLE_EQ(cube.v, 3);
  EXPECT_DOUBLE_EQ(cube.arrowAngle, 270);
  Frames(40);
  EXPECT_LT(cube.BoundingBox().bottom, wall.BoundingBox().top);
  EXPECT_GE(cube.BoundingBox().bottom, wall.BoundingBox().top - 1);
}

// A crate stopped by a post narrower than itself judges both ways round it from where it stopped: with
// both open it edges neither way, whichever axis it moves along.
TEST_F(Electric, ACubeStoppedByANarrowPostJudgesBothSidesFromWhereItStopped) {
  for (const bool vertical : {true, false}) {
    ResetWorld();
    ASSERT_TRUE(EnterRoom("rmAncientTomb"));
    objElectricCube& cube = *Create<objElectricCube>(200, 200);
    const Box box = cube.BoundingBox();
    parSolid& post = *Create<parSolid>(0, 0);
    post.SetSprite(BoxSprite(1, 1));
    const KindId solid = KindOf<parSolid>();
    // A one-pixel post just ahead of the crate, placed where a side step of 7 still meets it and one of
    // 8 does not.
    bool found = false;
    for (double at = 4; at <= 10 && !found; at += 1) {
      if (vertical) {
        post.x = box.left + at;
        post.y = box.bottom + 1;
      } else {
        post.x = box.right + 1;
        post.y = box.top + at;
      }
      const auto meets = [&](double side) {
        return vertical ? PlaceMeeting(cube, cube.x + side, cube.y + 1, solid)
                        : PlaceMeeting(cube, cube.x + 1, cube.y + side, solid);
      };
      found = meets(0) && meets(7) && !meets(8) && !meets(-8);
    }
    ASSERT_TRUE(found) << (vertical ? "vertical" : "horizontal");
    (vertical ? cube.v : cube.h) = 1;
    const double x = cube.x, y = cube.y;
    cube.Slide();
    EXPECT_DOUBLE_EQ(cube.x, x) << (vertical ? "vertical" : "horizontal");
    EXPECT_DOUBLE_EQ(cube.y, y) << (vertical ? "vertical" : "horizontal");
    EXPECT_DOUBLE_EQ(vertical ? cube.v : cube.h, 0);
  }
}

// Using the crate pulls it toward the player, who steps back; a client's hands move nothing.
TEST_F(Electric, UsePullsTheCubeAndAClientMovesNoCube) {
  objPlayer& player = Player(140, 104);
  objElectricCube& cube = *Create<objElectricCube>(100, 104);
  cube.OnUse();
  EXPECT_DOUBLE_EQ(cube.h, 1.5);
  EXPECT_DOUBLE_EQ(player.h, 1);
  cube.h = 0;
  SetNetRole(NetRole::Client);
  cube.killedByPlayer = 60;
  cube.OnHit();
  cube.OnUse();
  EXPECT_DOUBLE_EQ(cube.h, 0);
  EXPECT_DOUBLE_EQ(cube.v, 0);
}

// Seven needed receptors and one decoy powered make a sum of six, and nothing happens until the decoy
// loses its power; then every great receptor is solved and the seal chest and four small ones appear.
TEST_F(Electric, TheDesertTowerWantsItsSevenAndNoDecoy) {
  ASSERT_TRUE(EnterRoom("rmDesertSpaceTower"));
  Player(320, 600);
  std::vector<objReceptorBig*> needed;
  for (int i = 0; i < 7; ++i) {
    objReceptorBig& receptor = *Create<objReceptorBig>(40 + 70 * i, 100);
    receptor.spaceRequired = true;
    receptor.hitByWatcher = 100;
    needed.push_back(&receptor);
  }
  objReceptorBig& decoy = *Create<objReceptorBig>(300, 300);
  decoy.hitByWatcher = 50;
  Frames(20);
  EXPECT_EQ(GreatReceptorSum(), 6);
  EXPECT_FALSE(needed[0]->solved);
  EXPECT_EQ(Count(KindOf<objTreasureChest>()), 0);
  Frames(40);
  EXPECT_TRUE(decoy.solved);
  for (const objReceptorBig* receptor : needed) EXPECT_TRUE(receptor->solved);
  ASSERT_EQ(Count(KindOf<objTreasureChest>()), 1);
  const auto* seal = static_cast<objTreasureChest*>(world().Nth(KindOf<objTreasureChest>(), 0));
  EXPECT_EQ(seal->setReward, int(Item::SealFive));
  EXPECT_EQ(Count(KindOf<objTreasureChestSmall>()), 4);
  // Solved for good: still powered with nothing behind it.
  Frames(200);
  EXPECT_TRUE(needed[3]->electrified);
  EXPECT_EQ(Count(KindOf<objTreasureChest>()), 1);
}

TEST_F(Electric, AClientSolvesTheTowerButMakesNoChest) {
  ASSERT_TRUE(EnterRoom("rmDesertSpaceTower"));
  SetNetRole(NetRole::Client);
  Player(320, 600);
  for (int i = 0; i < 7; ++i) {
    objReceptorBig& receptor = *Create<objReceptorBig>(40 + 70 * i, 100);
    receptor.spaceRequired = true;
    receptor.hitByWatcher = 100;
  }
  Frames(3);
  EXPECT_TRUE(static_cast<objReceptorBig*>(world().Nth(KindOf<objReceptorBig>(), 0))->solved);
  EXPECT_EQ(Count(KindOf<objTreasureChest>()) + Count(KindOf<objTreasureChestSmall>()), 0);
}

// On an island the first power solves a great receptor; its four chests come 60 frames later, once,
// and a receptor restored as solved from the save gives none.
TEST_F(Electric, AnIslandReceptorPaysOnceAfterASecond) {
  ASSERT_TRUE(EnterRoom("rmGame"));
  objReceptorBig& receptor = *Create<objReceptorBig>(300, 300);
  receptor.hitByWatcher = 5;
  Frames(59);
  EXPECT_TRUE(receptor.solved);
  EXPECT_EQ(Count(KindOf<objTreasureChestSmall>()), 0);
  Frames(2);
  EXPECT_EQ(Count(KindOf<objTreasureChestSmall>()), 4);
  receptor.hitByWatcher = 5;
  Frames(120);
  EXPECT_EQ(Count(KindOf<objTreasureChestSmall>()), 4);

  objReceptorBig& reloaded = *Create<objReceptorBig>(100, 100);
  reloaded.RestoreSolved(true, -4);
  Frames(120);
  EXPECT_TRUE(reloaded.electrified);
  EXPECT_EQ(Count(KindOf<objTreasureChestSmall>()), 4);
}

// A wire lights while either owner carries power, and shows its dark picture with none or with owners
// that do not exist.
TEST_F(Electric, AConnectorLightsWithEitherOwner) {
  objReceptor& a = *Create<objReceptor>(100, 100);
  objReceptor& b = *Create<objReceptor>(300, 100);
  objElectricityConnector& wire = *Create<objElectricityConnector>(200, 200);
  wire.owner = a.Id();
  wire.owner2 = b.Id();
  wire.imgIndex = 3;
  wire.electricIndex = 10;
  Frames(2);
  EXPECT_DOUBLE_EQ(wire.imageIndex, 3);
  b.hitByWatcher = 10;
  Frames(2);
  EXPECT_DOUBLE_EQ(wire.imageIndex, 10);
  wire.owner = 424242;
  wire.owner2 = -4;
  Frames(1);
  EXPECT_DOUBLE_EQ(wire.imageIndex, 3);
}

// The records the partner reads: the crate's arrow as a signed 16-bit number, the great receptor's
// solved flag and strike counter. A live message also shows the blow; a short one changes nothing.
TEST_F(Electric, TheSyncedStatesTravelAndAShortRecordChangesNothing) {
  objElectricCube& cube = *Create<objElectricCube>(100, 100);
  cube.arrowAngle = 270;
  NetMessage cubeState;
  MessageWriter cubeWriter(cubeState);
  cube.write_to_buffer_of_synced_object(cubeWriter);
  ASSERT_EQ(cubeState.size(), 2u);
  objElectricCube& copy = *Create<objElectricCube>(200, 100);
  MessageReader cubeReader(cubeState);
  copy.read_from_buffer_of_synced_object(cubeReader, true);
  EXPECT_DOUBLE_EQ(copy.arrowAngle, 270);

  objReceptorBig& receptor = *Create<objReceptorBig>(100, 300);
  receptor.solved = true;
  receptor.hitByWatcher = 30;
  NetMessage state;
  MessageWriter writer(state);
  receptor.write_to_buffer_of_synced_object(writer);
  ASSERT_EQ(state, (NetMessage{1, 30}));
  objReceptorBig& partner = *Create<objReceptorBig>(300, 300);
  partner.flash = 0;
  MessageReader live(state);
  partner.read_from_buffer_of_synced_object(live, false);
  EXPECT_TRUE(partner.solved);
  EXPECT_DOUBLE_EQ(partner.hitByWatcher, 30);
  EXPECT_DOUBLE_EQ(partner.flash, 8);

  objReceptorBig& untouched = *Create<objReceptorBig>(500, 300);
  const NetMessage shortState{1};
  MessageReader cut(shortState);
  untouched.read_from_buffer_of_synced_object(cut, false);
  EXPECT_FALSE(untouched.solved);
  EXPECT_DOUBLE_EQ(untouched.hitByWatcher, 0);
}

}  // namespace

namespace {

// A partner rebuilding the host's room makes the receptors again under new ids; the barrier that the
// room wired to the old ones follows their stand-ins, each the nearest new one of its kind.
TEST_F(Electric, ARebuiltRoomKeepsItsWiringThroughStandIns) {
  RoomData room{.name = "rmWired", .width = 640, .height = 640};
  room.instances.push_back({.id = 150001, .kind = "objReceptor", .x = 100, .y = 100});
  room.instances.push_back({.id = 150002, .kind = "objReceptor", .x = 300, .y = 100});
  room.instances.push_back({.id = 150003, .kind = "objElectricBarrier", .x = 200, .y = 300});
  TheRooms().Add(room);
  ASSERT_TRUE(EnterRoom("rmWired"));
  auto& barrier = *static_cast<objElectricBarrier*>(LookupInstance(150003));
  barrier.triggers = {150001, 150002};

  RememberPlacedInstances();
  DestroyInstance(*LookupInstance(150001), false);
  DestroyInstance(*LookupInstance(150002), false);
  objReceptor& second = *Create<objReceptor>(298, 100);
  objReceptor& first = *Create<objReceptor>(101, 100);
  MatchRebuiltInstances();
  EXPECT_EQ(LookupPlaced(150001), &first);
  EXPECT_EQ(LookupPlaced(150002), &second);
  EXPECT_EQ(LookupPlaced(150003), &barrier);

  second.hitByWatcher = 100;
  Frames(3);
  EXPECT_TRUE(barrier.electrified);
}

}  // namespace

namespace {

// Spikes given a numbered track start along it on their second frame, where its points lie, and an
// unknown number leaves them standing.
TEST_F(Electric, SpikesRollAlongTheirNumberedTrack) {
  std::string error;
  ASSERT_TRUE(
      LoadPathAssets(R"({"paths": [{"number": 2, "points": [[200, 100], [300, 100], [200, 100]]}]})", error))
      << error;
  auto& rolling = *Create<objElectricSpikes>(200, 100);
  rolling.path = 2;
  auto& lost = *Create<objElectricSpikes>(400, 400);
  lost.path = 3;
  Frames(51);
  EXPECT_NEAR(rolling.x, 200 + 1.2 * 50, 1.5);
  EXPECT_DOUBLE_EQ(rolling.y, 100);
  EXPECT_DOUBLE_EQ(lost.x, 400);
  ASSERT_TRUE(LoadPathAssets(R"({"paths": []})", error));
}

}  // namespace

namespace {

// A dungeon's watcher wired to a receptor wakes while the receptor carries power and sleeps again when
// it loses it; a trigger id that names nothing powers nothing.
TEST_F(Electric, AWatcherFollowsItsTriggers) {
  objReceptor& receptor = *Create<objReceptor>(100, 100);
  objWatcher& watcher = *Create<objWatcher>(300, 300);
  watcher.triggers = {424242, double(receptor.Id())};
  Frames(2);
  EXPECT_FALSE(watcher.electrified);
  receptor.hitByWatcher = 10;
  Frames(2);
  EXPECT_TRUE(watcher.electrified);
  Frames(12);
  EXPECT_FALSE(watcher.electrified);
}

}  // namespace
