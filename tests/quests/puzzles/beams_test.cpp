#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/game_host.h"
#include "assets/art/puzzles.h"
#include "combat/objFireball.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "net/session/net_codec.h"
#include "net/session/roles.h"
#include "objects/objects_fixture.h"
#include "objects/placed/parObject.h"
#include "player/objPlayer.h"
#include "quests/puzzles/beam.h"
#include "quests/puzzles/objFireTurret.h"
#include "quests/puzzles/objLaserEmitter.h"
#include "quests/puzzles/objMinecart.h"
#include "quests/puzzles/objMirror.h"
#include "quests/puzzles/path_assets.h"
#include "world/instance_registry.h"
#include "world/world_control.h"

namespace {

class BeamTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    const auto assets = FindAssetsFolder();
    ASSERT_FALSE(assets.empty());
    ASSERT_TRUE(LoadSpriteBank(assets.string()));
    SetRandomSeed(3);
  }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) world().RunFrame();
  }
  objLaserEmitter& Emitter(double x, double y, double aim) {
    objLaserEmitter& emitter = *Create<objLaserEmitter>(x, y);
    emitter.aim = aim;
    return emitter;
  }
  // A plain block of stone, its top left at (x, y).
  parObject& Block(double x, double y, int size = 16) { return Place<parObject>(x, y, size); }
  objMirror& Mirror(double x, double y, double angle) {
    objMirror& mirror = Place<objMirror>(x, y);
    mirror.angle = angle;
    return mirror;
  }
};

// The beam samples every 10 pixels and backs up to the wall's first pixel, or the one before it.
TEST_F(BeamTest, ABeamEndsOnTheNearEdgeOfTheFirstSolid) {
  for (const auto& [edge, end] : {std::pair{95.0, 94.0}, std::pair{96.0, 96.0}, std::pair{100.0, 100.0}}) {
    ResetWorld();
    world().SetRoomSize(400, 200);
    objLaserEmitter& emitter = Emitter(0, 50, 0);
    Block(edge, 40, 32);
    RunFrames(1);
    EXPECT_EQ(emitter.xDir, end) << "a wall from x = " << edge;
    EXPECT_EQ(emitter.yDir, 50);
  }
  // Nothing in the way: the last sample inside the room.
  ResetWorld();
  world().SetRoomSize(200, 200);
  objLaserEmitter& open = Emitter(10, 50, 0);
  RunFrames(1);
  EXPECT_EQ(open.xDir, 200);
  // Water does not stop it, and an emitter set into a wall shines out of it.
  ResetWorld();
  world().SetRoomSize(400, 200);
  Block(20, 40, 32).water = true;
  Block(0, 40, 16);
  objLaserEmitter& walled = Emitter(8, 50, 0);
  parObject& far = Block(300, 40, 32);
  RunFrames(1);
  EXPECT_EQ(walled.xDir, far.x);
}

// An emitter lights a mirror, which sends the beam on along its crystal; a turn swings the crystal a
// quarter left, lights nothing for 20 frames, and a second use within 15 frames is refused.
TEST_F(BeamTest, AMirrorTurnsTheBeamAndSettlesBeforeItLightsAgain) {
  Emitter(0, 50, 0);
  objMirror& mirror = Mirror(100, 42, 0);
  parObject& right = Block(200, 42);
  parObject& above = Block(100, 0);
  right.freeze = above.freeze = 1000;
  RunFrames(25);
  EXPECT_EQ(mirror.imageIndex, 1);
  EXPECT_GT(right.reflectLaser, 0);
  EXPECT_EQ(mirror.xDir, 200);

  mirror.OnUse();
  EXPECT_EQ(mirror.angleTo, 90);
  RunFrames(10);
  mirror.OnUse();
  EXPECT_EQ(mirror.angleTo, 90) << "still locked from the first turn";
  above.reflectLaser = 0;
  RunFrames(5);
  EXPECT_EQ(above.reflectLaser, 0) << "not settled yet";
  RunFrames(10);
  EXPECT_NEAR(mirror.shownAngle, 90, 1);
  EXPECT_GT(above.reflectLaser, 0);
  EXPECT_NEAR(mirror.yDir, above.y + 16, 1) << "on the block's edge";
  mirror.OnUse();
  EXPECT_EQ(mirror.angleTo, 180);
}

// Mirrors pass light on at the end of the frame in creation order: a later mirror lit by an earlier one
// shines in the same frame; ice never takes hold of a mirror.
TEST_F(BeamTest, MirrorsRelayInCreationOrderAndNeverFreeze) {
  Emitter(0, 50, 0);
  objMirror& first = Mirror(100, 42, 90);
  objMirror& second = Mirror(100, 0, 0);
  RunFrames(30);
  EXPECT_TRUE(first.Lit());
  EXPECT_EQ(second.imageIndex, 1);
  second.freeze = 240;
  RunFrames(1);
  EXPECT_EQ(second.freeze, 0);
}

// A frozen block that a beam reaches sends it on four ways, lighting the mirrors and frozen things it
// meets, for as long as it stays frozen and lit; thawed, it stops and loses its tint.
TEST_F(BeamTest, AFrozenBlockSplitsTheBeamFourWays) {
  Emitter(0, 108, 0);
  parObject& ice = Block(100, 100);
  ice.freeze = 100;
  objMirror& up = Mirror(100, 20, 0);
  parObject& down = Block(100, 300);
  down.freeze = 500;
  parObject& plain = Block(300, 100);
  RunFrames(3);
  EXPECT_TRUE(up.Lit());
  EXPECT_GT(down.reflectLaser, 0);
  EXPECT_EQ(ice.blend, Color::FromNumber(65280));
  EXPECT_EQ(ice.laserXDir[0], plain.x) << "the beam to the right stops on the first solid";
  EXPECT_EQ(ice.laserYDir[1], up.y + 15);
  EXPECT_EQ(plain.reflectLaser, 0);
  RunFrames(100);
  EXPECT_EQ(ice.freeze, 0);
  down.reflectLaser = 0;
  RunFrames(1);
  EXPECT_EQ(down.reflectLaser, 0);
  RunFrames(120);
  EXPECT_EQ(ice.blend, colors::kWhite);
}

class MinecartTest : public BeamTest {
 protected:
  void SetUp() override {
    BeamTest::SetUp();
    std::string error;
    ASSERT_TRUE(LoadPathAssets(R"({"paths": [{"number": 4, "points": [[100, 300], [400, 300]]},
                                              {"number": 6, "points": [[100, 500], [300, 500]]}]})",
                               error))
        << error;
    control = WorldControlCreate();
    control->zoom = 1;
  }
  void TearDown() override {
    ForgetPathAssets();
    BeamTest::TearDown();
  }
  objMinecart& Cart(int track) {
    objMinecart& cart = *Create<objMinecart>(0, 0);
    cart.path_source_asset = track;
    cart.OnRoomStart();
    return cart;
  }
  objPlayer& Rider() {
    objPlayer& player = Place<objPlayer>(100, 330);
    return player;
  }
  Ref<WorldControl> control;
};

// A ride carries the player to the far end and sets it down 12 pixels below the cart; the track turns
// round, so the next ride brings the cart back.
TEST_F(MinecartTest, ARideCarriesThePlayerAndTheNextOneComesBack) {
  objMinecart& cart = Cart(4);
  objPlayer& player = Rider();
  EXPECT_EQ(cart.x, 100);
  cart.OnUse();
  EXPECT_EQ(player.onMinecart.Get(), &cart);
  EXPECT_TRUE(control->cutscene);
  EXPECT_NEAR(control->zoom, 0.9, 1e-9);
  RunFrames(60);
  EXPECT_GT(cart.x, 150);
  EXPECT_FALSE(cart.usable) << "no use while it rolls";
  cart.OnUse();
  RunFrames(120);
  EXPECT_EQ(cart.x, 400);
  EXPECT_FALSE(player.onMinecart);
  EXPECT_EQ(player.x, 400);
  EXPECT_EQ(player.y, 312);
  EXPECT_FALSE(control->cutscene);
  EXPECT_NEAR(control->zoom, 1, 1e-9);
  cart.OnUse();
  RunFrames(140);
  EXPECT_EQ(cart.x, 100) << "back where the first ride began";
}

// Something on the rails bounces the cart back to its start; the rider is set down 8 pixels below it
// with the view left 0.05 wider, and the track is not turned, so the next ride tries the same way.
TEST_F(MinecartTest, AnObstacleSendsTheCartBack) {
  objMinecart& cart = Cart(4);
  objPlayer& player = Rider();
  parObject& rock = Block(250, 290, 20);
  cart.OnUse();
  RunFrames(200);
  EXPECT_FALSE(cart.hitObstacle);
  EXPECT_EQ(cart.x, 100);
  EXPECT_EQ(cart.PathPosition(), 0);
  EXPECT_FALSE(player.onMinecart);
  EXPECT_EQ(player.y, 308);
  EXPECT_NEAR(control->zoom, 1.05, 1e-9);
  DestroyInstance(rock, false);
  cart.OnUse();
  RunFrames(200);
  EXPECT_EQ(cart.x, 400);
}

// The laser cart has no rider and shines straight up; a partner cannot start carts, a cart without a
// track ignores use, and a start message naming an unknown track changes nothing.
TEST_F(MinecartTest, LaserCartsPartnersAndBrokenStarts) {
  objMinecart& laser = Cart(6);
  laser.SetSprite(sprMinecartLaser);
  objPlayer& player = Rider();
  objMirror& mirror = Mirror(292, 400, 0);
  laser.OnUse();
  EXPECT_FALSE(player.onMinecart);
  RunFrames(120);
  EXPECT_EQ(laser.x, 300);
  EXPECT_TRUE(mirror.Lit());

  objMinecart& bare = Cart(-4);
  bare.OnUse();
  EXPECT_FALSE(bare.Moving());

  objMinecart& rider = Cart(4);
  SetNetRole(NetRole::Client);
  rider.OnUse();
  EXPECT_FALSE(rider.Moving());
  NetMessage bad;
  MessageWriter writer(bad);
  writer(Half{0});
  writer(Half{kMinecartSpeed});
  writer(std::uint16_t{9});
  MessageReader reader(bad);
  rider.read_from_buffer_of_synced_object(reader, false);
  EXPECT_TRUE(reader.Failed());
  EXPECT_FALSE(rider.Moving());
  // A cart without a track of its own takes none the game lacks.
  MessageReader toBare(bad);
  bare.read_from_buffer_of_synced_object(toBare, false);
  EXPECT_TRUE(toBare.Failed());
  EXPECT_EQ(bare.path_source_asset, -4);
  EXPECT_FALSE(bare.Moving());
  // The host's start carries the partner's own player along.
  NetMessage start;
  MessageWriter good(start);
  rider.write_to_buffer_of_synced_object(good);
  MessageReader read(start);
  rider.read_from_buffer_of_synced_object(read, false);
  EXPECT_TRUE(rider.Moving());
  EXPECT_EQ(player.onMinecart.Get(), &rider);
}

// The mirror's record is its angle as a 32-bit float: the snapshot shows it at once, a live turn
// swings to it.
TEST_F(BeamTest, TheMirrorRecordCarriesItsAngle) {
  objMirror& host = Mirror(0, 0, 0);
  RunFrames(1);
  host.OnUse();
  NetMessage state;
  MessageWriter writer(state);
  host.write_to_buffer_of_synced_object(writer);
  ASSERT_EQ(state.size(), 4u);
  objMirror& rebuilt = Mirror(100, 0, 0);
  MessageReader initial(state);
  rebuilt.read_from_buffer_of_synced_object(initial, true);
  EXPECT_EQ(rebuilt.shownAngle, 90);
  objMirror& live = Mirror(200, 0, 0);
  RunFrames(1);
  MessageReader turn(state);
  live.read_from_buffer_of_synced_object(turn, false);
  EXPECT_EQ(live.angleTo, 90);
  EXPECT_EQ(live.animTime, 0);
}

// A turret fires every 2 to 4 seconds, its period fixed, 16 pixels ahead along its aim, and only with
// the player about.
TEST_F(BeamTest, ATurretFiresAlongItsAimOnItsOwnBeat) {
  objFireTurret& turret = *Create<objFireTurret>(200, 200);
  turret.aim = 90;
  EXPECT_GE(turret.atkSpd, 120);
  EXPECT_LE(turret.atkSpd, 240);
  RunFrames(static_cast<int>(turret.atkSpd) + 1);
  EXPECT_EQ(TrueInstanceNumber(KindOf<objFireball>()), 0) << "no player, no shot";
  Place<objPlayer>(400, 400);
  RunFrames(static_cast<int>(turret.atkSpd));
  ASSERT_EQ(TrueInstanceNumber(KindOf<objFireball>()), 1);
  const auto* ball = static_cast<const objFireball*>(TrueInstanceFind(KindOf<objFireball>(), 0));
  EXPECT_EQ(ball->fireDirection, 90);
  EXPECT_EQ(ball->owner.Get(), &turret);
  EXPECT_LT(ball->y, 200 - 10);
}

}  // namespace
