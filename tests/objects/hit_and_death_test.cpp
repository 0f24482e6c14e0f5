/*
 * Runs hits and frames on small test objects and checks hit points, deaths, visual effects and
 * experience. The fixture registers a hitter that deals 3 damage as the player and a recorder as
 * the receiver of experience. A hit is run directly as a user event and only changes the object.
 * Death, with its experience and ghost, comes when the next world frame runs, so the tests hit or
 * set `hp` first, then run a frame, then look at the recorder.
 */
#include <gtest/gtest.h>

#include <vector>

#include "objects/creatures/parAlly.h"
#include "objects/hit_object.h"
#include "objects/objects_fixture.h"
#include "objects/placed/parHerb.h"
#include "objects/placed/parNatural.h"
#include "objects/placed/parSpecialObject.h"
#include "objects/rewards.h"
#include "player/skills.h"
#include "ui/effects/objCircle.h"
#include "ui/effects/objDissolveKill.h"

namespace {

class tstHitter : public parAlly {};
TILLWICK_KIND(tstHitter, {.parent = "parAlly"});

class tstNode : public parNatural {
 public:
  // The parent's setup runs first, so these values win over whatever it sets. With 5 hit points
  // and 3 damage, a node survives one hit (2 left) and is spent by the second (-1). The odd `xp`
  // makes rounding visible when it is halved.
  void OnCreate() override {
    parNatural::OnCreate();
    hp = hpMax = 5;
    xp = 5;
  }
};
TILLWICK_KIND(tstNode, {.parent = "parNatural"});

class tstCrop : public parHerb {};
TILLWICK_KIND(tstCrop, {.parent = "parHerb"});

class tstLandmark : public parSpecialObject {};
TILLWICK_KIND(tstLandmark, {.parent = "parSpecialObject"});

// Takes whatever experience arrives, by a fixed factor, and remembers it.
class RecordingReceiver : public XpReceiver {
 public:
  bool atCap = false;
  double factor = 1;
  std::vector<int> gained;
  bool TakesXp() const override { return !atCap; }
  double XpFactor() const override { return factor; }
  void AddXpToGain(int amount) override { gained.push_back(amount); }
};

class HitTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    tstHitter& hitter = Place<tstHitter>(400, 400);
    hitter.dmg = 3;
    // Whatever is listed here counts as a player: `PlayerFind(0)` below returns this hitter.
    Players().push_back(Ref<parEntity>(&hitter));
    SetXpReceiver(&receiver);
  }
  void TearDown() override {
    // The receiver is a member of the fixture, so it is unregistered before it goes away and no
    // pointer to it is left behind.
    SetXpReceiver(nullptr);
    ObjectsTest::TearDown();
  }
  RecordingReceiver receiver;
};

TEST_F(HitTest, AHitOnlyLowersHitPointsAndTheObjectDiesInItsOwnStep) {
  tstNode& node = Place<tstNode>(32, 32);
  Ref<tstNode> ref(&node);
  // This mark earns the full 5 experience; the next test leaves it unset and gets 3.
  node.killedByPlayer = 60;
  world().RunUserEvent(node, GameObject::kHit);
  EXPECT_DOUBLE_EQ(node.hp, 2);
  // `hpWhite` still holds the 5 from before the blow while `hp` is already 2.
  EXPECT_DOUBLE_EQ(node.hpWhite, 5);
  world().RunUserEvent(node, GameObject::kHit);
  EXPECT_DOUBLE_EQ(node.hp, -1);
  EXPECT_TRUE(node.Exists()) << "the hit never destroys";
  world().RunFrame();
  // The frame has destroyed the node, so only the `Ref` may be asked about it; `node` itself must
  // not be touched any more.
  EXPECT_FALSE(ref);
  EXPECT_EQ(receiver.gained, std::vector<int>{5});
}

TEST_F(HitTest, DeathWithoutThePlayersHandGivesHalfTheExperienceRoundedUp) {
  tstNode& node = Place<tstNode>(32, 32);
  node.hp = 0;
  world().RunFrame();
  // Half of 5 is 2.5, which rounds up to 3.
  EXPECT_EQ(receiver.gained, std::vector<int>{3});
}

TEST_F(HitTest, WhatAHitDoesDependsOnTheObject) {
  tstNode& shielded = Place<tstNode>(32, 32);
  shielded.canAttack = false;
  world().RunUserEvent(shielded, GameObject::kHit);
  EXPECT_DOUBLE_EQ(shielded.hp, 5);
  // A refused hit still flashes the object, though it costs no hit points.
  EXPECT_DOUBLE_EQ(shielded.flash, 8);

  tstNode& built = Place<tstNode>(64, 32);
  built.crafted = true;
  built.hpMax = 1000;
  built.hp = 500;
  world().RunUserEvent(built, GameObject::kHit);
  EXPECT_DOUBLE_EQ(built.regenDelay, 300);
  // With Autorepair it mends a thousandth a frame, only once the pause has run out.
  LearnSkill(static_cast<int>(Skill::Autorepair));
  // The hit took 500 to 497 and set the pause to 300, so this frame mends nothing.
  world().RunFrame();
  EXPECT_DOUBLE_EQ(built.hp, 497);
  // Ending the pause by hand lets the next frame add 1000 / 1000 = 1, giving 498.
  built.regenDelay = 0;
  world().RunFrame();
  EXPECT_DOUBLE_EQ(built.hp, 498);

  // A landmark stays standing at no hit points, and gives nothing.
  tstLandmark& landmark = Place<tstLandmark>(96, 32);
  landmark.xp = 10;
  for (int hit = 0; hit < 4; ++hit) world().RunUserEvent(landmark, GameObject::kHit);
  world().RunFrame();
  EXPECT_TRUE(landmark.Exists());
  EXPECT_TRUE(receiver.gained.empty());
}

TEST_F(HitTest, HitObjectRunsTheHitOfWhatCanBeHit) {
  tstNode& node = Place<tstNode>(32, 32);
  HitObject(node.Id());
  EXPECT_DOUBLE_EQ(node.hp, 2);
  // An id that belongs to no instance is ignored.
  HitObject(999999);

  tstCrop& crop = Place<tstCrop>(64, 64);
  struct Case {
    bool grows;
    double frame;
    bool visible;
    bool canHit;
  };
  // A growing crop can be hit only from frame 2 on, so 1.9 is still too early. One that does not
  // grow can be hit at frame 0, but not while invisible.
  const Case cases[] = {
      {false, 0, true, true},
      {true, 1.9, true, false},
      {true, 2, true, true},
      {false, 0, false, false},
  };
  for (const Case& c : cases) {
    crop.grows = c.grows;
    crop.imageIndex = c.frame;
    crop.visible = c.visible;
    EXPECT_EQ(CanHit(crop.Id()), c.canHit) << c.grows << " " << c.frame << " " << c.visible;
  }
  EXPECT_TRUE(CanHit(node.Id()));
  EXPECT_FALSE(CanHit(PlayerFind(0)->Id())) << "the player is no target of hits";
  EXPECT_FALSE(CanHit(999999));
}

TEST_F(HitTest, BlowsThrowARingAndADeathLeavesAWhiteGhost) {
  tstNode& node = Place<tstNode>(32, 32);
  node.facing = -1;
  world().RunUserEvent(node, GameObject::kHit);
  EXPECT_EQ(world().Count(KindOf<objCircle>()), 1);
  tstCrop& crop = Place<tstCrop>(64, 64);
  world().RunUserEvent(crop, GameObject::kHit);
  EXPECT_EQ(world().Count(KindOf<objCircle>()), 2) << "a ripe plant rings too";

  // The node has 2 left after its hit, so it is emptied by hand; the crop's single hit was enough.
  node.hp = 0;
  world().RunFrame();
  ASSERT_EQ(world().Count(KindOf<objDissolveKill>()), 2) << "the node and the plant both died";
  const auto& ghost = static_cast<objDissolveKill&>(*world().Nth(KindOf<objDissolveKill>(), 0));
  EXPECT_EQ(ghost.Sprite(), node.Sprite());
  EXPECT_EQ(ghost.facing, -1);

  tstNode& quiet = Place<tstNode>(96, 32);
  quiet.noDrops = true;
  quiet.hp = 0;
  world().RunFrame();
  // Both earlier ghosts are still there after this second frame, so an unchanged count means that
  // no third was added.
  EXPECT_EQ(world().Count(KindOf<objDissolveKill>()), 2) << "no drops, no ghost";
}

TEST_F(HitTest, NoDropsMeansNoExperience) {
  tstNode& node = Place<tstNode>(32, 32);
  // Without this flag the same death would give 3.
  node.noDrops = true;
  node.hp = 0;
  world().RunFrame();
  EXPECT_TRUE(receiver.gained.empty());
}

TEST_F(HitTest, ExperienceIsMultipliedThenRoundedAndStopsAtTheCap) {
  tstNode& node = Place<tstNode>(32, 32);
  GainXp(node, 1);
  // An amount that rounds to 0 still reaches the receiver, as the 0 in the list shows.
  GainXp(node, 0.4);
  // +45 %, +20 %, +20 %, then x 1.8: 37.584.
  receiver.factor = 1.45 * 1.2 * 1.2 * 1.8;
  GainXp(node, 10);
  EXPECT_EQ(receiver.gained, (std::vector<int>{1, 0, 38}));
  receiver.atCap = true;
  GainXp(node, 10);
  EXPECT_EQ(receiver.gained.size(), 3u);
}

TEST_F(HitTest, OnlineExperienceReachesOnlyTheMarkedReceiver) {
  tstNode& node = Place<tstNode>(32, 32);
  // From here on, mark 7 means this machine and 8 another one.
  SetOwnRelayId(7);

  // The host earns its own kills, not those it destroyed on a client's report; refusing clears the mark.
  SetNetRole(NetRole::Host);
  SetGainXpTarget(8);
  GainXp(node, 4);
  EXPECT_FALSE(GainXpTarget());
  GainXp(node, 4);
  // Forced experience (crafting, selling) passes regardless.
  SetGainXpTarget(8);
  GainXp(node, 2, true);

  // A client earns only what the host named it for.
  SetNetRole(NetRole::Client);
  // Nothing names this client yet, so the 5 is missing from the final list.
  GainXp(node, 5);
  SetGainXpTarget(7);
  GainXp(node, 6);
  EXPECT_EQ(receiver.gained, (std::vector<int>{4, 2, 6}));
}

}  // namespace
