#include <gtest/gtest.h>

#include <algorithm>

#include "../objects/objects_fixture.h"
#include "combat/damage.h"
#include "content/gear.h"
#include "core/game_state.h"
#include "enemies/objDummy.h"
#include "enemies/objSlime.h"
#include "enemies/objSlimeKing.h"
#include "frontend/game_mode.h"
#include "inventory/holdings.h"
#include "objects/status_tick.h"
#include "player/objPlayer.h"
#include "player/progress_queries.h"
#include "player/skills.h"
#include "ui/effects/objDamageNumber.h"
#include "ui/effects/objSmallWhiteCircle.h"
#include "ui/effects/objSmoke.h"
#include "ui/effects/objZap.h"
#include "world/notices.h"
#include "world/world_control.h"

namespace {

class EnemyTest : public ObjectsTest {
 protected:
  void TearDown() override {
    TheGame().gameMode = kModeClassic;
    ObjectsTest::TearDown();
  }
};

// The slime's row fixes its ranges; hard mode raises its hit points and quickens its attacks but leaves
// the experience, which comes from the hit points before the increase.
TEST_F(EnemyTest, TheSlimesNumbersComeFromItsRowAndHardModeChangesThem) {
  struct Case {
    int mode;
    double hp;
    double atkLow;
    double atkHigh;
  };
  for (const Case c : {Case{kModeClassic, 5, 180, 300}, Case{kModeHard, 6.25, 135, 225}}) {
    TheGame().gameMode = c.mode;
    for (int i = 0; i < 20; ++i) {
      objSlime& slime = Place<objSlime>(100, 100);
      EXPECT_EQ(slime.hp, c.hp);
      EXPECT_EQ(slime.hpMax, c.hp);
      EXPECT_GE(slime.atkSpd, c.atkLow);
      EXPECT_LE(slime.atkSpd, c.atkHigh);
      EXPECT_GE(slime.xp, 5);
      EXPECT_LE(slime.xp, 10);
      EXPECT_EQ(slime.dmg, 1);
    }
  }
}

// A dummy shows no hit that never happened: not when made in hard mode, nor when its hit points are put
// back from a save; a real hit then reads from the resting hit points.
TEST_F(EnemyTest, TheDummyShowsNoPhantomHitInHardModeOrAfterALoad) {
  TheGame().gameMode = kModeHard;
  objDummy& dummy = Place<objDummy>(100, 100);
  dummy.OnStep();
  EXPECT_EQ(world().Count(KindOf<objDamageNumber>()), 0);
  dummy.hp = 125000;
  dummy.OnStep();
  EXPECT_EQ(world().Count(KindOf<objDamageNumber>()), 0);
  dummy.hp = dummy.hpLast = kDummyRestHp;
  dummy.hp -= 2.5;
  dummy.OnStep();
  EXPECT_EQ(world().Count(KindOf<objDamageNumber>()), 1);
  EXPECT_EQ(dummy.hp, kDummyRestHp);
}

// A blow of the demon pickaxe sets the dummy alight in a ring of smoke; the fire then shows as small
// losses of 0.4 that the dummy shows like hits.
TEST_F(EnemyTest, TheDemonPickaxeSetsTheDummyAlightAndItsFireShowsAsSmallHits) {
  objDummy& dummy = Place<objDummy>(100, 100);
  const DemonPickaxeInHand demon;
  SetProgressSource(&demon);
  dummy.killedByPlayer = 60;
  dummy.OnHit();
  SetProgressSource(nullptr);
  EXPECT_EQ(dummy.burn, 300);
  EXPECT_EQ(world().Count(KindOf<objSmoke>()), 8);
  dummy.OnStep();
  world().ForEach<objDamageNumber>([](objDamageNumber& number) { DestroyInstance(number); });
  // A tick of the cooldown pass, and the dummy's step after it.
  HandleObjectCooldowns(dummy);
  dummy.OnStep();
  ASSERT_EQ(world().Count(KindOf<objDamageNumber>()), 1);
  EXPECT_EQ(dynamic_cast<objDamageNumber*>(world().Nth(KindOf<objDamageNumber>(), 0))->val, "0.40");
  EXPECT_EQ(dummy.hp, kDummyRestHp);
}

// A landed hit blinks the player for two seconds, and nothing lands during the blink or on the dead.
TEST_F(EnemyTest, DmgPlayerLandsOnceThenRefusesWhileBlinkingOrDead) {
  objPlayer& player = Place<objPlayer>(50, 50);
  player.hp = 3;
  player.invulFrames = 0;
  TheHeartPops() = {};
  EXPECT_TRUE(DmgPlayer(1));
  EXPECT_EQ(player.hp, 2);
  EXPECT_EQ(player.invulFrames, kHurtInvulnerability);
  EXPECT_EQ(TheHeartPops()[2].flash, 8) << "the heart just lost pops on the HUD";
  EXPECT_FALSE(DmgPlayer(1));
  EXPECT_EQ(player.hp, 2);
  player.invulFrames = 0;
  TheHeartPops() = {};
  EXPECT_TRUE(DmgPlayer(5, true));
  EXPECT_EQ(player.hp, 0) << "damage past the last heart stops at none";
  EXPECT_TRUE(std::ranges::all_of(TheHeartPops(), [](const HeartPopRecord& heart) {
    return heart.flash == 0;
  })) << "the last heart goes without a pop";
  player.invulFrames = 0;
  EXPECT_FALSE(DmgPlayer(1));
}

}  // namespace

namespace {

// At full health the king hops at the slime's pace, rising 48 pixels; at a tenth it hops three times
// as fast and twice as high; a king at no hit points does not divide by nothing.
TEST_F(EnemyTest, TheSlimeKingHopsFasterAndHigherAsItWeakens) {
  objSlimeKing& king = Place<objSlimeKing>(100, 100);
  EXPECT_EQ(king.hpMax, 1500);
  EXPECT_EQ(king.HopPace(), 1);
  EXPECT_EQ(king.HopPeak(), 48);
  king.hp = 150;
  EXPECT_EQ(king.HopPace(), 3);
  EXPECT_EQ(king.HopPeak(), 96);
  king.hp = 0;
  EXPECT_EQ(king.HopPace(), 3);
  objSlime& slime = Place<objSlime>(200, 200);
  EXPECT_EQ(slime.HopPace(), 3) << "while the king lives every slime hops at its pace";
}

// A slime shows what ails it as every enemy does: sparks while electrified, fire while burning,
// bubbles while poisoned.
TEST_F(EnemyTest, AnAilingSlimeSparksBurnsAndBubbles) {
  struct Case {
    const char* name;
    void (*ail)(objSlime&);
    KindId shows;
  };
  const Case cases[] = {
      {"electrified", [](objSlime& s) { s.electrified = true; }, KindOf<objZap>()},
      {"burning", [](objSlime& s) { s.burn = 1000; }, KindOf<objSmallWhiteCircle>()},
      {"poisoned", [](objSlime& s) { s.poison = 1000; }, KindOf<objSmallWhiteCircle>()},
  };
  for (const Case& c : cases) {
    objSlime& slime = Place<objSlime>(100, 100);
    c.ail(slime);
    for (int i = 0; i < 30; ++i) slime.OnEndStep();
    EXPECT_GT(world().Count(c.shows), 0) << c.name;
    DestroyInstance(slime, false);
    world().ForEach(c.shows, [](Instance& shown) { DestroyInstance(shown, false); });
    world().RunFrame();
  }
}

}  // namespace

namespace {

// The dodge chance adds up from the boots, the evasion skill, a shield and the dragon's heart.
TEST_F(EnemyTest, TheDodgeChanceAddsUpToNinetyWithEverythingWorn) {
  objPlayer& player = Place<objPlayer>(50, 50);
  player.gearCurrent.assign(ToId(Gear::Count), -4);
  EXPECT_EQ(PlayerDodgeChance(), 0);
  player.gearCurrent[ToId(Gear::Boots)] = ToId(Item::NuclearBoots);
  EXPECT_EQ(PlayerDodgeChance(), 40);
  player.gearCurrent[ToId(Gear::Shield)] = ToId(Item::NuclearBoots);
  EXPECT_EQ(PlayerDodgeChance(), 55);
  LearnSkill(static_cast<int>(Skill::Evasion));
  ThePlayerWorld().hasBuff = [](int buff) { return buff == buffs::kDragonheart; };
  EXPECT_EQ(PlayerDodgeChance(), 90);
  ThePlayerWorld().hasBuff = nullptr;
}

// During a cutscene a refused hit lengthens the blink by half a second and takes nothing; the hits that
// follow meet the blink first, so the grace is not piled up.
TEST_F(EnemyTest, HitsDuringACutsceneOnlyLengthenTheBlink) {
  objPlayer& player = Place<objPlayer>(50, 50);
  player.hp = 3;
  player.invulFrames = 0;
  Ref<WorldControl> control = WorldControlCreate();
  control->cutscene = true;
  EXPECT_FALSE(DmgPlayer(1, true));
  EXPECT_EQ(player.invulFrames, kCutsceneGrace);
  player.invulFrames = 0;
  for (int i = 0; i < 3; ++i) DmgPlayer(1, true);
  EXPECT_EQ(player.invulFrames, kCutsceneGrace) << "a blinking player refuses before the cutscene adds more";
  EXPECT_EQ(player.hp, 3);
}

}  // namespace
