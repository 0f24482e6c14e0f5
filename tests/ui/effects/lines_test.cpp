/*
 * Checks the geometry and the side effects of things drawn as lines: trails, chains, laser beams,
 * lightning and the contact search along a line. Trails are fed point by point and then turned
 * into a vertex strip, whose corners are compared with values worked out by hand. Beams and
 * contact searches run against a placed target that counts its hits, mostly along y = 8, which
 * crosses a target placed at y = 0.
 */
#include <gtest/gtest.h>

#include "assets/art/effects.h"
#include "combat/objArrow.h"
#include "objects/game_object.h"
#include "player/skills.h"
#include "ui/effects/beams.h"
#include "ui/effects/effects_fixture.h"
#include "ui/effects/line_contact.h"
#include "ui/effects/objDust.h"
#include "ui/effects/objLightUpSfx.h"
#include "ui/effects/trail.h"

namespace {

// Something a beam can strike; it counts its hits.
class tstBeamTarget : public GameObject {
 public:
  // Raised by OnHit alone, so it tells a strike apart from a mere loss of hp.
  int hits = 0;
  void OnHit() override { ++hits; }
};
TILLWICK_KIND(tstBeamTarget, {});

using LinesTest = EffectsTest;

TEST_F(LinesTest, ATrailKeepsItsLastThirtyTwoSegmentsAndAGrowingLength) {
  Trail trail;
  TrailCalculate(trail, 0, 0, 32);
  TrailCalculate(trail, 3, 4, 32);
  EXPECT_EQ(trail.points[0].length, 0) << "the first two points both start at 0";
  // Each update moves by (3, 4), which is 5 pixels. Updates 0 to 39 give 40 points, of which 33
  // are kept: number 39 at the head down to number 7 at the tail. The first step adds no length,
  // so the head holds 5 * 38 = 190.
  for (int i = 2; i < 40; ++i) TrailCalculate(trail, 3.0 * i, 4.0 * i, 32);
  ASSERT_EQ(trail.points.size(), 33u);
  EXPECT_EQ(trail.points[0].x, 3.0 * 39);
  EXPECT_EQ(trail.points[32].x, 3.0 * 7) << "recorded 32 updates before the head";
  EXPECT_DOUBLE_EQ(trail.points[0].length, 5.0 * 38) << "the length runs from the first point, not the head";
}

TEST_F(LinesTest, TheStripFadesFromTwiceItsAlphaAndRepeatsDirectionsWhereTheOwnerStood) {
  Trail trail;
  // These 31 points and the two repeats below fill the trail to exactly 33, with the newest three
  // all at x = -300.
  for (int i = 0; i < 31; ++i) TrailCalculate(trail, -10.0 * i, 0, 32);
  // The owner then stands still for two updates at the newest place.
  TrailCalculate(trail, -300, 0, 32);
  TrailCalculate(trail, -300, 0, 32);
  ASSERT_EQ(trail.points.size(), 33u);
  const std::vector<Vertex> strip = TrailStrip(trail, 8, colors::kWhite, 1, 0.25);
  ASSERT_EQ(strip.size(), 64u) << "the oldest point only steers the last pair";
  EXPECT_DOUBLE_EQ(strip[0].alpha, 0.5);
  // Pair i of the 32 has the alpha 0.5 * (1 - i / 32), so the last, i = 31, is left with 1/32 of
  // the head's.
  EXPECT_DOUBLE_EQ(strip[63].alpha, 0.5 / 32);
  // Standing still at the head: direction 0, so the pair lies across the x axis.
  EXPECT_DOUBLE_EQ(strip[0].x, -300);
  // Half the width is 4 and shrinks by 4/32 a pair, beginning with the first: 3.875 at the head,
  // 3.75 at the next pair and 0 at the last.
  EXPECT_NEAR(strip[0].y, -4 + 4.0 / 32, 1e-9);
  // Further back a repeated point turns with the newer pair before it: the trail runs toward +x.
  EXPECT_NEAR(strip[2].y, -(4 - 2 * 4.0 / 32), 1e-9);
  EXPECT_NEAR(strip[63].x, strip[62].x, 1e-9) << "slim 1 narrows to nothing";
  // A single point has no older one to steer it, so there is no pair to build.
  EXPECT_TRUE(TrailStrip(Trail{{{1, 1, 0}}}, 8, colors::kWhite, 1, 1).empty());
}

// An arrow keeps the shared trail of its last 32 positions, the newest first, and draws it white at
// half opacity at the head, fading and narrowing to nothing at the tail.
TEST_F(LinesTest, AnArrowsTrailIsTheSharedTrailOfItsLastThirtyTwoPlaces) {
  objArrow& arrow = Place<objArrow>(100, 100);
  arrow.SetDirection(0);
  for (int i = 0; i < 40; ++i) world().RunFrame();
  ASSERT_EQ(arrow.trail.points.size(), 33u);
  // The head may have been recorded before the arrow's latest move of 6 pixels, hence a tolerance
  // just above one step.
  EXPECT_NEAR(arrow.trail.points[0].x, arrow.x, 6.01) << "the newest place is the head";
  EXPECT_GT(arrow.trail.points[0].x, arrow.trail.points[32].x);
  EXPECT_NEAR(arrow.trail.points[0].length, 6.0 * 38, 1e-6) << "the way flown since the first place";
  const std::vector<Vertex> strip = TrailStrip(arrow.trail, 6, colors::kWhite, 1, 0.25 * arrow.alpha);
  ASSERT_EQ(strip.size(), 64u);
  EXPECT_DOUBLE_EQ(strip[0].alpha, 0.5);
  EXPECT_NEAR(strip[63].y, strip[62].y, 1e-9) << "narrowed to nothing";
}

TEST_F(LinesTest, AChainPutsALinkAtEachEndAndOneEveryEightPixels) {
  EXPECT_EQ(ChainLinks(0, 0, 10, 0).size(), 2u);
  const std::vector<Vec2> links = ChainLinks(0, 0, 40, 0);
  // Five links, 40 / 8, are spread evenly from end to end, which leaves four gaps of 10 pixels.
  // The 10 pixel chain above still gets a link at both ends.
  ASSERT_EQ(links.size(), 5u);
  EXPECT_EQ(links[1].x, 10);
  EXPECT_EQ(links[4].x, 40);
}

TEST_F(LinesTest, ADroidsBeamStrikesOnceAShotAndALearnedSkillDoublesIt) {
  tstBeamTarget& target = Place<tstBeamTarget>(50, 0);
  target.hp = 10;
  Skills().unlocked[static_cast<int>(Skill::Lasers)] = SkillState::Learned;
  bool laserHit = false;
  const LaserShot shot{.x = 0, .y = 8, .damage = 2, .maxLength = 100, .target = Ref<Instance>(target)};
  DrawLaser(shot, &laserHit);
  // The flag set by the first call carries over into this one and keeps the same shot from
  // striking again. The learned skill makes the damage 2 * 2 = 4, so hp falls from 10 to 6 once.
  DrawLaser(shot, &laserHit);
  EXPECT_TRUE(laserHit);
  EXPECT_EQ(target.hits, 1);
  EXPECT_EQ(target.hp, 6);
  const int puffs = Count<objDust>();
  EXPECT_GE(puffs, 15);
  EXPECT_LE(puffs, objDust::kCap + 1) << "the smoke goes through the dust cap";
  world().ForEach<objDust>([](objDust& puff) { EXPECT_EQ(puff.Sprite(), sprSmoke); });

  // A null flag means there is no strike to record, and the target is left alone.
  DrawLaser(shot, nullptr);
  EXPECT_EQ(target.hits, 1) << "a mining rod's beam is only drawn";
}

TEST_F(LinesTest, ABeamEndsAtTheLastWholePixelBelowItsLength) {
  struct Case {
    double maxLength;
    bool reaches;
  };
  // The target's near edge is at x = 50. A length of 50.5 has 50 as its last whole pixel and
  // touches it, a length of 50 stops at 49, and a length of 0 covers nothing.
  for (const Case c : {Case{50.5, true}, Case{50, false}, Case{0, false}}) {
    SCOPED_TRACE(c.maxLength);
    tstBeamTarget& target = Place<tstBeamTarget>(50, 0);
    bool laserHit = false;
    DrawLaser({.x = 0, .y = 8, .maxLength = c.maxLength, .target = Ref<Instance>(target)}, &laserHit);
    EXPECT_EQ(laserHit, c.reaches);
    // Removed so that the next case's beam meets no target but its own.
    DestroyInstance(target);
  }
}

TEST_F(LinesTest, ABoltLeavesOneFlashWhereItLands) {
  tstBeamTarget& caller = Place<tstBeamTarget>(0, 0);
  DrawLightning(caller, 0, 0, 120, 40, false, colors::kAqua);
  // Same end point in the same frame, so the first bolt's flash is still alive when this one
  // lands.
  DrawLightning(caller, 0, 0, 120, 40, false, colors::kAqua);
  ASSERT_EQ(Count<objLightUpSfx>(), 1) << "a flash already covers the spot";
  Instance* flash = world().Nth(KindOf<objLightUpSfx>(), 0);
  EXPECT_EQ(flash->x, 120);
  EXPECT_EQ(flash->y, 40);
  EXPECT_EQ(FramesUntil([this] { return Count<objLightUpSfx>() == 0; }), 20);
}

TEST_F(LinesTest, TheFirstContactAlongALineIsFoundWithinHalfAPixel) {
  tstBeamTarget& wall = Place<tstBeamTarget>(100, 0);
  const LineContact met = CollisionLinePoint(0, 8, 200, 8, KindOf<tstBeamTarget>(), false, nullptr);
  EXPECT_EQ(met.instance, &wall);
  EXPECT_GE(met.x, 100);
  EXPECT_LE(met.x, 100.5);
  EXPECT_EQ(met.y, 8);

  // A miss gives a null instance and the far end of the line as its point.
  const LineContact missed = CollisionLinePoint(0, 80, 200, 80, KindOf<tstBeamTarget>(), false, nullptr);
  EXPECT_EQ(missed.instance, nullptr);
  EXPECT_EQ(missed.x, 200);
  // The last argument is an instance to pass over; with the wall left out, the line meets nothing.
  EXPECT_EQ(CollisionLinePoint(0, 8, 200, 8, KindOf<tstBeamTarget>(), false, &wall).instance, nullptr);

  // A line of no length inside the wall meets it where it stands.
  const LineContact still = CollisionLinePoint(104, 8, 104, 8, KindOf<tstBeamTarget>(), false, nullptr);
  EXPECT_EQ(still.instance, &wall);
  EXPECT_EQ(still.x, 104);
  EXPECT_EQ(still.y, 8);
}

}  // namespace
