/*
 * Runs the effect objects frame by frame in the fixture's world and checks what they show, where
 * they move and in which frame they are gone. Creature places an entity whose hit points have
 * settled, and NewNumbers then gives the damage texts that appeared since it was last asked.
 * Lifetimes are counted with FramesUntil, through a Ref that turns false once its instance has
 * ended. Many tests switch the bouncy animations off first, so that sizes and positions are exact
 * from the first frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "objects/creatures/parEntity.h"
#include "ui/effects/effects_fixture.h"
#include "ui/effects/objDamageNumber.h"
#include "ui/effects/objDissolveKill.h"
#include "ui/effects/objDodgeSfx.h"
#include "ui/effects/objFairyHealSfx.h"
#include "ui/effects/objLearnParticle.h"
#include "ui/effects/objLoveAnim.h"
#include "ui/effects/objXpPopUp.h"

namespace {

// Adds nothing to parEntity, so what the tests see is the parent's own handling of hit points,
// loot and tint.
class tstCritterFx : public parEntity {};
TILLWICK_KIND(tstCritterFx, {.parent = "parEntity"});

// A bare instance that lends the learn particle a place to fly to.
class tstSkillNode : public Instance {};
TILLWICK_KIND(tstSkillNode, {});

class EffectObjectsTest : public EffectsTest {
 protected:
  void TearDown() override {
    // The callback set by the learn particle test holds references to that test's locals. They are
    // gone when its body ends, so the callback is dropped before the rest of the teardown.
    SetShownSkillTest({});
    EffectsTest::TearDown();
  }
  // Made as a child kind makes it: the hit points are set after the parent's creation.
  tstCritterFx& Creature(double hp) {
    tstCritterFx& creature = Place<tstCritterFx>(200, 200);
    creature.hp = creature.hpMax = hp;
    // This frame lets the creature take hp as its starting point. A later loss is measured from
    // there: Creature(10) followed by hp = 7 shows "3".
    world().RunFrame();
    return creature;
  }
  // The texts of the damage numbers made since the last call.
  std::vector<std::string> NewNumbers() {
    std::vector<std::string> texts;
    world().ForEach<objDamageNumber>([&](objDamageNumber& number) {
      // The mark moves up inside the loop, so this counts on newer numbers having higher ids and
      // being visited after the older ones.
      if (number.Id() > lastNumber_) texts.push_back(number.val);
      lastNumber_ = std::max(lastNumber_, number.Id());
    });
    return texts;
  }

 private:
  // Highest damage number id seen so far; calling NewNumbers moves it on, even when the texts are
  // ignored.
  int lastNumber_ = 0;
};

using Texts = std::vector<std::string>;

TEST_F(EffectObjectsTest, ACreatureShowsWhatEachBlowTookAndNothingForHealing) {
  EffectSwitches().damageNumbers = true;
  Creature(1);
  EXPECT_TRUE(NewNumbers().empty()) << "hit points a child sets at its creation are no blow";
  tstCritterFx& creature = Creature(10);
  struct Step {
    double hp;
    Texts shown;
  };
  // Each step starts from the hp of the one before. 10 to 7 is a whole 3; 7 to 4.5 is 2.5, written
  // with two decimals; 4.5 to 4.495 loses 0.005, too little to show; 4.495 to 8 is healing; 8 to 6
  // shows 2.
  const Step steps[] = {
      {7, {"3"}}, {4.5, {"2.50"}}, {4.495, {}}, {8, {}}, {6, {"2"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.hp);
    creature.hp = step.hp;
    world().RunFrame();
    EXPECT_EQ(NewNumbers(), step.shown);
    EXPECT_EQ(creature.hpLast, step.hp) << "a loss too small to show is still remembered";
  }
  EffectSwitches().damageNumbers = false;
  creature.hp = 1;
  world().RunFrame();
  EXPECT_TRUE(NewNumbers().empty());
}

TEST_F(EffectObjectsTest, TheFinalBlowShowsOnlyForACreatureThatDropsItsLoot) {
  EffectSwitches().damageNumbers = true;
  tstCritterFx& looted = Creature(10);
  tstCritterFx& bare = Creature(10);
  bare.noDrops = true;
  looted.hp = bare.hp = 4;
  // No frame runs between the loss and the end, so the 10 - 4 = 6 can only be reported by the
  // destruction itself. The creature without drops stays silent.
  DestroyInstance(looted);
  DestroyInstance(bare);
  EXPECT_EQ(NewNumbers(), Texts{"6"});
}

TEST_F(EffectObjectsTest, ADamageNumberIsFullFromItsFourthStepAndGoneInItsFortyEighth) {
  Ref<objDamageNumber> number = Create<objDamageNumber>(0, 0, 0);
  for (int i = 0; i < 3; ++i) world().RunFrame();
  EXPECT_LT(number->alpha, 1);
  world().RunFrame();
  EXPECT_EQ(number->alpha, 1);
  EXPECT_LT(number->y, 0) << "it hops up first";
  EXPECT_EQ(number->blend, colors::kRed);
  // Four frames have run already, so 44 more make the forty-eighth.
  EXPECT_EQ(FramesUntil([&] { return !number; }), 44);
}

TEST_F(EffectObjectsTest, AnXpPopUpSpringsStandsThenRisesAndFades) {
  GameOptions().bouncyAnimations = false;
  Ref<objXpPopUp> popUp = Create<objXpPopUp>(100, 100, 0);
  popUp->txt = "+12";
  popUp->scale = 1;
  popUp->startAngle = 60;
  world().RunFrame();
  EXPECT_EQ(popUp->xscale, 1);
  EXPECT_EQ(popUp->angle, 0);
  // One frame ran above and 82 run here, which makes 83. The next is the 84th and the first to
  // lift the text by a pixel; 19 more end it in frame 103.
  for (int i = 1; i < 83; ++i) world().RunFrame();
  EXPECT_EQ(popUp->y, 100) << "it stands for 84 steps";
  world().RunFrame();
  EXPECT_EQ(popUp->y, 99);
  EXPECT_EQ(FramesUntil([&] { return !popUp; }), 19);
}

TEST_F(EffectObjectsTest, OverlappingPopUpsPushEachOtherApartUntilTheyAreClear) {
  GameOptions().bouncyAnimations = false;
  Ref<objXpPopUp> left = Create<objXpPopUp>(100, 100, 0);
  Ref<objXpPopUp> right = Create<objXpPopUp>(104, 100, 0);
  left->txt = right->txt = "+5";
  world().RunFrame();
  EXPECT_EQ(left->x, 99);
  EXPECT_EQ(right->x, 105);
  EXPECT_EQ(left->y, 100);
  // Forty frames are enough to part them, yet fewer than the 84 a pop-up stands for, so rising and
  // fading do not disturb the comparison.
  for (int i = 0; i < 40; ++i) world().RunFrame();
  const double apart = right->x - left->x;
  EXPECT_GT(apart, 4);
  world().RunFrame();
  EXPECT_EQ(right->x - left->x, apart) << "clear of each other they stay put";

  // Two gains at once start on the very same spot, and still come apart.
  Ref<objXpPopUp> first = Create<objXpPopUp>(300, 300, 0);
  Ref<objXpPopUp> second = Create<objXpPopUp>(300, 300, 0);
  first->txt = second->txt = "+1";
  for (int i = 0; i < 40; ++i) world().RunFrame();
  // From the same spot either one may go left, so only the distance counts.
  EXPECT_GT(std::abs(first->x - second->x), 4);
}

TEST_F(EffectObjectsTest, HowLongTheShortLivedEffectsLast) {
  struct Case {
    const char* name;
    std::function<Ref<Instance>()> make;
    int lastFrame;
  };
  // The lambdas put off creation until a case's turn. Made here together, the heart would have
  // aged through the frames counted for the others.
  const Case cases[] = {
      {"dissolve", [] { return Ref<Instance>(Create<objDissolveKill>(0, 0, 0).Get()); }, 15},
      {"dodge", [] { return Ref<Instance>(Create<objDodgeSfx>(0, 0, 0).Get()); }, 120},
      {"heart", [] { return Ref<Instance>(Create<objLoveAnim>(0, 0, 0).Get()); }, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ref<Instance> effect = c.make();
    EXPECT_EQ(FramesUntil([&] { return !effect; }), c.lastFrame);
  }
}

TEST_F(EffectObjectsTest, ALearnParticleFliesToTheShownNodeAndShrinksAwayOnceItIsNot) {
  GameOptions().bouncyAnimations = false;
  tstSkillNode& node = *Create<tstSkillNode>(100, 0, 0);
  bool shown = true;
  // Reads shown by reference, so clearing the flag below hides the node without setting a new
  // test.
  SetShownSkillTest([&](const Instance& asked) { return shown && &asked == &node; });
  Ref<objLearnParticle> dot = Create<objLearnParticle>(0, 0, 0);
  dot->target = Ref<Instance>(node);
  world().RunFrame();
  EXPECT_EQ(dot->xscale, dot->scale);
  EXPECT_GT(dot->x, 0) << "it heads for the node";
  shown = false;
  world().RunFrame();
  EXPECT_FALSE(dot) << "without bouncing it is gone in the same step";

  Ref<objLearnParticle> orphan = Create<objLearnParticle>(0, 0, 0);
  world().RunFrame();
  EXPECT_FALSE(orphan) << "no node to fly to";
}

TEST_F(EffectObjectsTest, TheHealingFairyClimbsThePlayerTintingItAndLeavesATrail) {
  tstCritterFx& player = Creature(3);
  Players().push_back(Ref<parEntity>(player));
  Ref<objFairyHealSfx> fairy = Create<objFairyHealSfx>(0, 0, 0);
  EXPECT_EQ(fairy->y, player.y + 24) << "it starts at the player's feet";
  for (int i = 0; i < 60; ++i) world().RunFrame();
  // 32 segments need 33 points, so after 60 frames the trail is at its full length.
  EXPECT_EQ(fairy->trail.points.size(), 33u);
  EXPECT_NEAR(fairy->y, player.y - 30 + 24, 1e-9);
  EXPECT_LE(std::abs(fairy->x - player.x), 16);
  EXPECT_EQ(player.blend, MergeColor(fairy->blend, colors::kWhite, 0.05)) << "tinted, then settling a little";
  // With the 60 frames above, the fairy lives for 106.
  EXPECT_EQ(FramesUntil([&] { return !fairy; }), 46);

  Ref<objFairyHealSfx> second = Create<objFairyHealSfx>(0, 0, 0);
  // Cleared only after the second fairy was made, so it is the step that has to cope with the
  // missing player, not the creation.
  Players().clear();
  world().RunFrame();
  EXPECT_FALSE(second) << "with the player gone it simply ends";
}

}  // namespace
