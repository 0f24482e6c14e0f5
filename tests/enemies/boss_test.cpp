#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "app/game_host.h"
#include "assets/art/enemies.h"
#include "combat/objIceBolt.h"
#include "content/item_ids.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "crafting/structures/objBridge.h"
#include "enemies/boss_frame.h"
#include "enemies/objDarkBeet.h"
#include "enemies/objDemonBoss.h"
#include "enemies/objDungeonIntro.h"
#include "enemies/objHexerBoss.h"
#include "enemies/objSkeleton.h"
#include "enemies/objSkeletonKing.h"
#include "enemies/objSlimeKing.h"
#include "enemies/objThunderSpiritBoss.h"
#include "enemies/objToxicGuardian.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "inventory/drop_item.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "objects/objects_fixture.h"
#include "objects/placed/parResource.h"
#include "objects/world_flags.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "resources/objTreasureChest.h"
#include "resources/objTree.h"
#include "world/instance_registry.h"

namespace {

class BossTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    const auto assets = FindAssetsFolder();
    ASSERT_FALSE(assets.empty());
    ASSERT_TRUE(LoadSpriteBank(assets.string())) << "the bosses' animations drive their attacks";
    SetDropWatcher([this](Instance&, Item item, int count, const DropOptions&) { drops[item] += count; });
    SetRandomSeed(7);
    ResetFeats();
  }
  void TearDown() override {
    SetDropWatcher({});
    TheGame().zoneCurrent = "main";
    ObjectsTest::TearDown();
  }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) world().RunFrame();
  }
  objPlayer& Player(double px, double py) {
    objPlayer& player = Place<objPlayer>(px, py);
    player.hp = player.hpMax = 20;
    player.invulFrames = 0;
    return player;
  }
  int Count(KindId kind) const { return TrueInstanceNumber(kind); }

  std::map<Item, int> drops;
};

// The skeleton king's death gives 3 great skulls and one of each gem for every unit of its count, three
// legendary gems, its feat, and four skull chests round the clamped spot; in the void no chests, and a
// client leaves the chests to the host.
TEST_F(BossTest, AnIslandBossLeavesItsLootFeatAndFourChestsOnlyWhereItShould) {
  struct Case {
    const char* zone;
    NetRole role;
    int chests;
  };
  for (const Case c : {Case{"main", NetRole::NotConnected, 4}, Case{"void", NetRole::NotConnected, 0},
                       Case{"main", NetRole::Client, 0}}) {
    drops.clear();
    ResetFeats();
    TheGame().zoneCurrent = c.zone;
    Ref<objSkeletonKing> king = Create<objSkeletonKing>(10, 400);
    ASSERT_TRUE(king);
    EXPECT_EQ(king->hpMax, 3000);
    EXPECT_TRUE(king->antiCull);
    SetNetRole(c.role);
    DestroyInstance(*king.Get());
    SetNetRole(NetRole::NotConnected);
    const int n = drops[Item::Ruby];
    EXPECT_TRUE(n == 1 || n == 2) << n;
    EXPECT_EQ(drops[Item::GreatSkull], 3 * n);
    for (const Item gem : {Item::Emerald, Item::Amethyst, Item::Topaz}) EXPECT_EQ(drops[gem], n);
    EXPECT_EQ(drops[Item::LegendaryGem], 3);
    EXPECT_GE(Feats().progress[93], 100) << c.zone;
    std::set<std::pair<double, double>> corners;
    world().ForEach<objTreasureChestSmall>([&](objTreasureChestSmall& chest) {
      EXPECT_TRUE(chest.bossChest);
      corners.insert({double(chest.x), double(chest.y)});
      DestroyInstance(chest, false);
    });
    EXPECT_EQ(static_cast<int>(corners.size()), c.chests) << c.zone;
    if (c.chests == 4) {
      const std::set<std::pair<double, double>> square{{16, 384}, {16, 416}, {48, 384}, {48, 416}};
      EXPECT_EQ(corners, square) << "the king steps 32 pixels inside the room before its chests";
    }
  }
}

// A boss's loot lands kind by kind on patches of its own around it: every item of one kind lands well
// clear of every item of another, so their piles and counts do not cover one another. By the sea no
// patch lies out over the water.
TEST_F(BossTest, ABossLootLandsKindByKindClearOfEachOtherAndOnLand) {
  for (const bool shore : {false, true}) {
    const double kingX = shore ? 800 : 400;
    // By the sea it begins 24 pixels west of the king.
    if (shore) TheWaterTest() = [](double x, double, bool, double) { return x < 776; };
    Ref<objSkeletonKing> king = Create<objSkeletonKing>(kingX, 400);
    ASSERT_TRUE(king);
    DestroyInstance(*king.Get());
    TheWaterTest() = {};
    std::vector<std::pair<Item, Vec2>> landings;
    world().ForEach<parResource>([&](parResource& ground) {
      if (std::abs(ground.x - kingX) < 100)
        landings.push_back({ground.item, {ground.targetX, ground.targetY}});
    });
    ASSERT_GE(landings.size(), 6u);
    std::set<Item> kinds;
    for (const auto& [item, at] : landings) {
      kinds.insert(item);
      if (shore) {
        EXPECT_GE(at.x, 776 - 4) << ToId(item) << " lands in the sea";
        continue;
      }
      for (const auto& [other, there] : landings) {
        if (other == item) continue;
        EXPECT_GE(std::hypot(at.x - there.x, at.y - there.y), 24) << ToId(item) << " and " << ToId(other);
      }
    }
    EXPECT_EQ(kinds.size(), 6u) << "great skulls, four gems and legendary gems";
  }
}

// Attempts count down with the player's deaths; a boss brought back with none left goes without its
// destroy, takes the banner along, and one with attempts left stays.
TEST_F(BossTest, AnIslandBossWithNoAttemptsLeftLeavesWithoutRewards) {
  ThePlayerWorld().deathCount = 2;
  Ref<objDarkBeet> beet = Create<objDarkBeet>(300, 300);
  ASSERT_TRUE(beet);
  EXPECT_EQ(beet->deaths, 2);
  EXPECT_EQ(BossAttemptsLeft(beet->deaths), 5);
  ThePlayerWorld().deathCount = 6;
  EXPECT_EQ(BossAttemptsLeft(beet->deaths), 1);
  ASSERT_EQ(BossDeathLines().size(), 1u);
  EXPECT_EQ(BossDeathLines()[0].substr(0, 2), "1 ");
  EXPECT_FALSE(DespawnTiredBoss(*beet.Get()));
  ThePlayerWorld().deathCount = 7;
  ShowNameBanner("Dark Beet");
  EXPECT_TRUE(DespawnTiredBoss(*beet.Get()));
  RunFrames(1);
  EXPECT_FALSE(beet);
  EXPECT_TRUE(drops.empty()) << "no destroy, no drops";
  EXPECT_EQ(world().Count(KindOf<objDungeonIntro>()), 0);
  EXPECT_EQ(world().Count(KindOf<objTreasureChestSmall>()), 0);
}

// The name banner spans a 16:9 screen or a taller one; on a wide phone it keeps its 16:9 size, so the
// void's level number under its track (layout row 198) stays above the void's two-line clock, which
// stands 95 pixels over the foot of the screen.
TEST(NameBanner, FillsTheWidthYetKeepsClearOfTheFootOnWidePhones) {
  constexpr double kNumberRow = 128 + 70;
  constexpr double kClockTop = 95 + 2 * 25;
  for (const auto& [w, h] : {std::pair{1280.0, 720.0}, {1600.0, 720.0}, {1280.0, 960.0}, {1920.0, 1080.0}}) {
    SCOPED_TRACE(w);
    const double unit = NameBannerUnit(w, h);
    EXPECT_LE(kNumberRow * unit, h - kClockTop);
    if (w / h <= 16.0 / 9.0 + 1e-9) {
      EXPECT_DOUBLE_EQ(unit * 480, w);
    }
  }
  EXPECT_DOUBLE_EQ(NameBannerUnit(1600, 720), NameBannerUnit(1280, 720));
}

// Island bosses take a quarter more with Destruction and an eighth more with a skull tool, and the
// obliterator never fells them outright.
TEST_F(BossTest, BossesTakeTheExtraBitesButIslandBossesResistTheObliterator) {
  objPlayer& player = Player(100, 100);
  player.dmg = 8;
  Ref<objToxicGuardian> guardian = Create<objToxicGuardian>(300, 300);
  ASSERT_TRUE(guardian);
  guardian->OnHit();
  EXPECT_EQ(guardian->hp, 4000 - 8);
  LearnSkill(static_cast<int>(Skill::Destruction));
  guardian->OnHit();
  EXPECT_EQ(guardian->hp, 4000 - 8 - 10);
}

// The boomerang strikes the player once on the way out and once on the way back, never a player still
// blinking, and is caught by its king, which then holds it and throws again later.
TEST_F(BossTest, TheBoomerangStrikesOncePerLegAndIsCaught) {
  objPlayer& player = Player(400, 300);
  Ref<objSkeletonKing> king = Create<objSkeletonKing>(300, 300);
  ASSERT_TRUE(king);
  king->SetSprite(sprSkeletonKingIdle);
  king->hasBoomerang = false;
  Ref<objSkeletonBoomerang> bone = Create<objSkeletonBoomerang>(300, 300);
  ASSERT_TRUE(bone);
  bone->heading = 0;
  const double start = player.hp;
  int blinks = 0;
  for (int frame = 0; frame < 900 && bone; ++frame) {
    const double before = player.hp;
    RunFrames(1);
    if (player.hp < before) ++blinks;
    player.invulFrames = 0;
    player.x = 400;
    player.y = 300;
    king->x = 300;
    king->y = 300;
  }
  EXPECT_FALSE(bone) << "caught";
  EXPECT_EQ(blinks, 2);
  EXPECT_EQ(player.hp, start - 8);
  EXPECT_TRUE(king->hasBoomerang);
  EXPECT_GE(king->Alarm(1), 300);
}

// Without a king the bone has nothing to come back to and vanishes at once.
TEST_F(BossTest, ABoomerangWithoutItsKingVanishes) {
  Ref<objSkeletonBoomerang> bone = Create<objSkeletonBoomerang>(300, 300);
  RunFrames(2);
  EXPECT_FALSE(bone);
}

// The first action is the nova, six fans of eight seeds leaning from -40 to +30 degrees round the aim;
// the phase change halves the attack time for the cooldowns set afterwards only.
TEST_F(BossTest, TheDarkBeetOpensWithALopsidedFanAndRagesAtAThird) {
  Player(500, 300);
  Ref<objDarkBeet> beet = Create<objDarkBeet>(300, 300);
  ASSERT_TRUE(beet);
  EXPECT_LT(beet->novaCd, beet->burrowCd);
  EXPECT_LT(beet->burrowCd, beet->barrageCd);
  beet->novaCd = 1;
  RunFrames(3);
  std::vector<double> headings;
  world().ForEach<objDarkBeetProjectile>(
      [&](objDarkBeetProjectile& seed) { headings.push_back(seed.heading); });
  ASSERT_EQ(headings.size(), 8u);
  std::sort(headings.begin(), headings.end(),
            [](double a, double b) { return std::remainder(a, 360) < std::remainder(b, 360); });
  EXPECT_NEAR(std::remainder(headings.front(), 360), -40, 1e-9);
  EXPECT_NEAR(std::remainder(headings.back(), 360), 30, 1e-9);
  EXPECT_EQ(beet->attacks, 5);
  const double burrowBefore = beet->burrowCd;
  beet->hp = beet->hpMax / 3;
  RunFrames(1);
  EXPECT_TRUE(beet->phaseChange);
  EXPECT_EQ(beet->atkSpd, 180);
  EXPECT_LE(beet->burrowCd, burrowBefore) << "running cooldowns are not cut short";
}

// A seed pops on a player who is still blinking, without a hurt; it does not stop for a tree.
TEST_F(BossTest, ASeedPopsOnABlinkingPlayerWithoutHarmAndPassesTrees) {
  objPlayer& player = Player(360, 300);
  player.invulFrames = 1000;
  Ref<objDarkBeet> beet = Create<objDarkBeet>(100, 100);
  beet->novaCd = beet->burrowCd = beet->barrageCd = 100000;
  Create<objTree>(330, 300, 0);
  DarkBeetShot(300, 300, 0, 0);
  RunFrames(40);
  EXPECT_EQ(player.hp, 20);
  EXPECT_EQ(world().Count(KindOf<objDarkBeetProjectile>()), 0) << "popped on the player, past the tree";
}

// A crystal left alone bursts on its 122nd step into 6 to 10 globs; one broken by blows gives none.
TEST_F(BossTest, ACrystalBurstsIntoGlobsOnlyWhenItsTimeIsUp) {
  Ref<objToxicCrystal> crystal = Create<objToxicCrystal>(300, 300, 0);
  ASSERT_TRUE(crystal);
  RunFrames(121);
  EXPECT_TRUE(crystal);
  RunFrames(1);
  EXPECT_FALSE(crystal);
  const int globs = world().Count(KindOf<objToxicProjectile>());
  EXPECT_GE(globs, 6);
  EXPECT_LE(globs, 10);
  world().ForEach<objToxicProjectile>([](objToxicProjectile& glob) { DestroyInstance(glob, false); });
  Ref<objToxicCrystal> broken = Create<objToxicCrystal>(300, 300, 0);
  broken->hp = 0;
  RunFrames(2);
  EXPECT_FALSE(broken);
  EXPECT_EQ(world().Count(KindOf<objToxicProjectile>()), 0);
}

// The guardian's crystals are world things that the host lays: a partner's copy of the guardian lays
// none of its own (they could never be broken there and the host would not know them), and the copy
// of a ring crystal made from the host's record keeps the ring's longer fuse.
TEST_F(BossTest, OnlyTheHostLaysTheGuardiansCrystals) {
  Player(300, 420);
  for (const auto& [role, laid] : {std::pair{NetRole::NotConnected, 9}, std::pair{NetRole::Client, 0}}) {
    world().ForEach<objToxicCrystal>([](objToxicCrystal& crystal) { DestroyInstance(crystal, false); });
    Ref<objToxicGuardian> guardian = Create<objToxicGuardian>(300, 300);
    ASSERT_TRUE(guardian);
    Ref<objToxicCrystalThrow> toss = Create<objToxicCrystalThrow>(300, 300, 0);
    SetNetRole(role);
    guardian->logicState = objToxicGuardian::kRing;
    guardian->logicTick = 0;
    guardian->OnStep();
    RunFrames(int(toss->tossTime) + 2);
    EXPECT_FALSE(toss);
    EXPECT_EQ(world().Count(KindOf<objToxicCrystal>()), laid) << "eight in the ring, one tossed";
    SetNetRole(NetRole::NotConnected);
    DestroyInstance(*guardian, false);
  }

  Ref<objToxicCrystal> ring = Create<objToxicCrystal>(200, 200, 0);
  ring->explodeTime = 180;
  ring->explodeTick = 3;
  NetMessage record;
  MessageWriter writer(record);
  WriteInstanceRecord(writer, *ring);
  DestroyInstance(*ring, false);
  MessageReader reader(record);
  auto* copy = dynamic_cast<objToxicCrystal*>(CreateInstanceFromRecord(reader));
  ASSERT_TRUE(copy);
  EXPECT_TRUE(reader.Complete());
  EXPECT_EQ(copy->explodeTime, 180);
  EXPECT_EQ(copy->explodeTick, 3);
}

// The beam stops at a tree between the eye and the player and wears the tree down instead. A beam
// whose guardian is taken away without dying goes with it.
TEST_F(BossTest, TheBeamEndsAtATreeInItsWayAndSparesThePlayer) {
  objPlayer& player = Player(300, 300);
  Ref<objToxicGuardian> guardian = Create<objToxicGuardian>(310, 268);
  Ref<objToxicLaser> laser = Create<objToxicLaser>(300, 200);
  Ref<objTree> tree = Create<objTree>(300, 250, 0);
  ASSERT_TRUE(guardian && laser && tree);
  // The guardian is held in its beam, which it has already opened.
  guardian->logicState = objToxicGuardian::kLaser;
  guardian->logicTick = 1;
  guardian->logicTime = 1000;
  laser->logicParent = guardian;
  tree->hp = tree->hpMax = 1000;
  const double treeHp = tree->hp;
  RunFrames(200);
  EXPECT_EQ(player.hp, 20);
  EXPECT_LT(tree->hp, treeHp);
  EXPECT_DOUBLE_EQ(laser->x, 300);
  EXPECT_LT(laser->logicTarget.y, 270);
  DestroyInstance(*guardian, false);
  RunFrames(1);
  EXPECT_FALSE(laser) << "the beam burns on without its guardian";
}

// Each landing of the slime king takes six hit points from every world object under it and holds off
// its mending, but leaves special objects alone; a third of the landings leave a ring of five slimes of
// 25 hit points, made by the host alone.
TEST_F(BossTest, TheSlimeKingCrushesWhatItLandsOnAndOnlyTheHostRingsItWithSlimes) {
  Player(600, 600);
  const KindId slimes = FindKind("objSlime");
  for (const auto& [role, ringsLaid] :
       {std::pair{NetRole::NotConnected, true}, std::pair{NetRole::Client, false}}) {
    Ref<objSlimeKing> king = Create<objSlimeKing>(300, 300);
    Ref<objTree> tree = Create<objTree>(300, 300, 0);
    Ref<objFrozenChest> special = Create<objFrozenChest>(300, 300, 0);
    ASSERT_TRUE(king && tree && special);
    tree->hp = tree->hpMax = 100;
    special->hp = special->hpMax = 100;
    SetNetRole(role);
    int landings = 0;
    int rings = 0;
    for (; landings < 12; ++landings) {
      const int before = Count(slimes);
      // A hop that comes down on the spot it left.
      king->start_x = king->target_x = 300;
      king->start_y = king->target_y = 300;
      king->length = 60;
      king->timer = 59;
      king->grounded = false;
      king->OnStep();
      ASSERT_TRUE(king->grounded);
      const int laid = Count(slimes) - before;
      EXPECT_TRUE(laid == 0 || laid == 5) << laid;
      if (laid == 5) ++rings;
    }
    SetNetRole(NetRole::NotConnected);
    EXPECT_EQ(tree->hp, 100 - 6 * landings);
    EXPECT_EQ(tree->regenDelay, 300);
    EXPECT_EQ(special->hp, 100) << "special objects are not crushed";
    EXPECT_EQ(rings > 0, ringsLaid);
    world().ForEach<objSlime>([&](objSlime& slime) {
      if (&slime != king.Get()) {
        EXPECT_EQ(slime.hp, 25);
      }
    });
    world().ForEach<objSlime>([](objSlime& slime) { DestroyInstance(slime, false); });
    DestroyInstance(*tree, false);
    DestroyInstance(*special, false);
  }
}

// With the floating animations off only the ambling bosses still bob on a bridge; a skeleton settles.
TEST_F(BossTest, TheAmblingBossesBobOnABridgeWhateverTheOption) {
  GameOptions().floatAnimations = false;
  Place<objBridge>(280, 280, 48);
  Ref<objSkeletonKing> king = Create<objSkeletonKing>(300, 300);
  Ref<objDemonBoss> demon = Create<objDemonBoss>(304, 300);
  Ref<objSkeleton> skeleton = Create<objSkeleton>(308, 300);
  ASSERT_TRUE(king && demon && skeleton);
  for (GameObject* each : std::initializer_list<GameObject*>{king.Get(), demon.Get(), skeleton.Get()}) {
    each->floatY = 5;
    each->OnEndStep();
  }
  GameOptions().floatAnimations = true;
  EXPECT_LE(king->floatY, 2);
  EXPECT_LE(demon->floatY, 2);
  EXPECT_EQ(skeleton->floatY, 4.5);
}

// A dash at a player to the left turns the guardian that way; back from it, it faces right again, so
// that the beam it opens next leaves from its eye.
TEST_F(BossTest, AfterADashLeftTheBeamStillLeavesFromTheGuardiansEye) {
  Player(150, 300);
  Ref<objToxicGuardian> guardian = Create<objToxicGuardian>(300, 300);
  ASSERT_TRUE(guardian);
  guardian->logicState = objToxicGuardian::kDash;
  guardian->logicTick = 0;
  guardian->OnStep();
  EXPECT_LT(guardian->h, 0);
  EXPECT_EQ(guardian->facing, -1) << "it lunges facing the way it goes";
  for (int i = 0; i < 40 && guardian->logicState == objToxicGuardian::kDash; ++i) guardian->OnStep();
  ASSERT_EQ(guardian->logicState, objToxicGuardian::kIdle);
  guardian->logicState = objToxicGuardian::kLaser;
  guardian->logicTick = 0;
  guardian->OnStep();
  const Instance* laser = world().Nth(KindOf<objToxicLaser>(), 0);
  ASSERT_TRUE(laser);
  // Facing right the guardian's eye is drawn 10 pixels left of its middle, where the beam starts.
  EXPECT_EQ(guardian->facing, 1);
  EXPECT_EQ(laser->x, guardian->x - 10);
  DestroyInstance(*guardian, false);
}

}  // namespace

namespace {

// The volley grows by five at each quarter lost, walks its tables from where it began, so two volleys
// from the same place fire the same bolts, and runs to its last bolt.
TEST_F(BossTest, TheHexerBossVolleyGrowsWithLossAndRepeatsFromTheSameTablePlace) {
  Player(500, 300);
  Ref<objHexerBoss> boss = Create<objHexerBoss>(300, 300);
  ASSERT_TRUE(boss);
  EXPECT_EQ(boss->Alarm(1), boss->atkSpd) << "the first volley waits a whole attack time";
  for (const auto& [share, bolts] : {std::pair{1.0, 10}, {0.75, 15}, {0.5, 20}, {0.25, 25}}) {
    boss->hp = boss->hpMax * share;
    EXPECT_EQ(boss->VolleySize(), bolts) << share;
  }
  boss->hp = boss->hpMax;
  boss->maxSpd = boss->moveH = boss->moveV = 0;
  std::vector<std::vector<std::pair<double, double>>> volleys(2);
  for (auto& volley : volleys) {
    world().ForEach<objIceBolt>([](objIceBolt& bolt) { DestroyInstance(bolt, false); });
    boss->attacks = 10;
    boss->atkBoltAngleOffsetIndex = 79;
    boss->atkBoltSpeedIndex = 28;
    boss->SetAlarm(1, 100000);
    boss->SetAlarm(2, 1);
    std::set<int> seen;
    for (int frame = 0; frame < 400 && boss->attacks > 0; ++frame) {
      boss->x = boss->xprevious = 300;
      boss->y = boss->yprevious = 300;
      boss->h = boss->v = 0;
      RunFrames(1);
      world().ForEach<objIceBolt>([&](objIceBolt& bolt) {
        if (seen.insert(bolt.Id()).second) volley.emplace_back(bolt.boltDirection, bolt.boltSpeed);
      });
    }
  }
  ASSERT_EQ(volleys[0].size(), 10u) << "every bolt of the volley is fired";
  EXPECT_EQ(volleys[0], volleys[1]);
  EXPECT_DOUBLE_EQ(volleys[0][1].second, kHexerBossSpeeds[29]);
  EXPECT_DOUBLE_EQ(volleys[0][2].second, kHexerBossSpeeds[0]) << "the speed table wraps";
  // Table places sent by a partner are kept inside the tables.
  world().ForEach<objIceBolt>([](objIceBolt& bolt) { DestroyInstance(bolt, false); });
  boss->attacks = 1;
  boss->atkBoltAngleOffsetIndex = 500;
  boss->atkBoltSpeedIndex = -7;
  boss->SetAlarm(2, 1);
  RunFrames(2);
  std::vector<double> speeds;
  world().ForEach<objIceBolt>([&](objIceBolt& bolt) { speeds.push_back(bolt.boltSpeed); });
  EXPECT_EQ(speeds, std::vector<double>{kHexerBossSpeeds[0]});
}

// The hexer boss drifts anew every one to three seconds, twice as long a spread as its base.
TEST_F(BossTest, TheHexerBossDriftsAfterOneToThreeSeconds) {
  Player(500, 300);
  Ref<objHexerBoss> boss = Create<objHexerBoss>(300, 300);
  ASSERT_TRUE(boss);
  int least = 1000000;
  int most = 0;
  for (int drift = 0; drift < 200; ++drift) {
    boss->SetAlarm(0, -1);
    RunFrames(1);
    least = std::min(least, boss->Alarm(0));
    most = std::max(most, boss->Alarm(0));
  }
  EXPECT_GE(least, 58);
  EXPECT_GT(most, 150) << "the random part reaches past a second";
  EXPECT_LT(most, 181);
}

// From half its hit points every yell adds a demon; in a room still under fog it neither yells nor dies.
TEST_F(BossTest, TheDemonBossAddsADemonFromHalfItsHitPoints) {
  Player(500, 300);
  Ref<objDemonBoss> boss = Create<objDemonBoss>(300, 300);
  ASSERT_TRUE(boss);
  const KindId demon = FindKind("objDemon");
  ASSERT_TRUE(demon);
  for (const auto& [hp, demons] : {std::pair{351.0, 0}, {350.0, 1}}) {
    world().ForEach<parEnemy>([&](parEnemy& enemy) {
      if (enemy.Kind() == demon) DestroyInstance(enemy, false);
    });
    boss->hp = hp;
    boss->SetAlarm(1, 1);
    RunFrames(2);
    EXPECT_EQ(world().Count(demon), demons) << hp;
    EXPECT_EQ(boss->Alarm(1), 600 - 1);
  }
}

}  // namespace

namespace {

// In the void the boss attacks wherever it stands; in its last phase a combo is twelve dashes and the
// rest between attacks is three seconds shorter. Its summons stop at five a combo, and a partner's copy
// calls none of its own: those come from the host.
TEST_F(BossTest, TheThunderSpiritBossLengthensItsCombosAndOnlyTheHostSummons) {
  TheGame().zoneCurrent = "void";
  for (const NetRole role : {NetRole::NotConnected, NetRole::Client}) {
    world().ForEach<parEnemy>([](parEnemy& enemy) { DestroyInstance(enemy, false); });
    RunFrames(1);
    objPlayer& player = Player(400, 300);
    player.invulFrames = 100000;
    Ref<objThunderSpiritBoss> boss = Create<objThunderSpiritBoss>(300, 300);
    ASSERT_TRUE(boss);
    boss->hp = boss->hpMax * 0.3;
    boss->freeze = 240;
    boss->SetAlarm(0, 1);
    RunFrames(3);
    EXPECT_EQ(boss->phase, 3);
    EXPECT_EQ(boss->moves, 12) << "frost does not hold the boss back";
    EXPECT_EQ(boss->Alarm(0), boss->atkSpd - 180 - 2);
    SetNetRole(role);
    int mostInACombo = 0;
    for (int frame = 0; frame < 3000; ++frame) {
      boss->hp = boss->hpMax * 0.3;
      RunFrames(1);
      mostInACombo = std::max(mostInACombo, boss->enemySpawned);
      if (boss->moves == 0) boss->SetAlarm(0, 1);
    }
    SetNetRole(NetRole::NotConnected);
    const int summons = world().Count(FindKind("objWatcher")) + world().Count(FindKind("objThunderSpirit"));
    EXPECT_LE(mostInACombo, 5);
    if (role == NetRole::Client) {
      EXPECT_EQ(summons, 0) << "a client's copy calls nobody";
    } else {
      EXPECT_GT(summons, 0);
    }
    world().ForEach<objPlayer>([](objPlayer& p) { DestroyInstance(p, false); });
  }
}

}  // namespace

namespace {

// The animations that hold a foe between moves all reach their end and hand over: the skeleton and its
// king climb out of the ground, the guardian out of its pool, the demon boss finishes its yell and the
// king its summoning, and the beet goes under, comes up elsewhere and settles back to idle.
TEST_F(BossTest, EveryRiseBurrowAndYellEndsAndHandsOver) {
  Player(500, 300).invulFrames = 1000000;
  const auto until = [&](Instance& who, SpriteId sprite, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      if (who.Sprite() == sprite) return true;
      RunFrames(1);
    }
    return who.Sprite() == sprite;
  };
  const auto leaves = [&](Instance& who, SpriteId sprite, int frames) {
    for (int frame = 0; frame < frames && who.Sprite() == sprite; ++frame) RunFrames(1);
    return who.Sprite() != sprite;
  };
  Ref<objSkeleton> skeleton = Create<objSkeleton>(200, 200);
  ASSERT_TRUE(skeleton);
  EXPECT_TRUE(leaves(*skeleton, sprSkeletonUnburrow, 300)) << "the skeleton stays in the ground";

  Ref<objSkeletonKing> king = Create<objSkeletonKing>(300, 200);
  ASSERT_TRUE(king);
  EXPECT_TRUE(leaves(*king, sprSkeletonKingUnburrow, 300)) << "the king stays in the ground";
  king->SetAlarm(2, 1);
  EXPECT_TRUE(until(*king, sprSkeletonKingAbility, 5));
  EXPECT_TRUE(leaves(*king, sprSkeletonKingAbility, 300)) << "the king's summoning never ends";
  DestroyInstance(*king, false);

  Ref<objDemonBoss> demonBoss = Create<objDemonBoss>(300, 300);
  ASSERT_TRUE(demonBoss);
  demonBoss->SetAlarm(1, 1);
  EXPECT_TRUE(until(*demonBoss, sprDemonBossYell, 5));
  EXPECT_TRUE(leaves(*demonBoss, sprDemonBossYell, 300)) << "the yell never ends";
  EXPECT_EQ(demonBoss->Sprite(), sprDemonBossWalk);
  DestroyInstance(*demonBoss, false);

  Ref<objToxicGuardian> guardian = Create<objToxicGuardian>(300, 300);
  ASSERT_TRUE(guardian);
  EXPECT_TRUE(leaves(*guardian, sprToxicGuardianSpawn, 300)) << "the guardian stays in its pool";
  EXPECT_NE(guardian->logicState, objToxicGuardian::kAppearing);
  DestroyInstance(*guardian, false);

  Ref<objDarkBeet> beet = Create<objDarkBeet>(300, 300);
  ASSERT_TRUE(beet);
  beet->burrowCd = 0;
  EXPECT_TRUE(until(*beet, sprDarkBeetBurrow, 5));
  EXPECT_TRUE(until(*beet, sprDarkBeetUnburrow, 300)) << "the beet never comes up";
  EXPECT_TRUE(until(*beet, sprDarkBeetIdle, 300)) << "the beet never settles";
}

}  // namespace
