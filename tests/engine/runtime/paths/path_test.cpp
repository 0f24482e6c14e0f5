/*
 * Checks Path as geometry, then PathStep, which moves a PathFollow along a path and reports where
 * it came to. Positions are fractions of the whole length from 0 to 1, so most expected values are
 * worked by hand from short paths of round lengths. Headings are in degrees, counter-clockwise on
 * a y axis that points down: a leg toward larger y heads 270. A point's third number is a speed
 * factor in percent.
 */
#include "engine/runtime/paths/path.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kNear = 1e-9;

// Smoothing is off here, so a path's length is the plain sum of its legs.
Path Straight(std::vector<PathPoint> points, bool closed = false) {
  return Path(std::move(points), false, closed);
}

void ExpectAt(const Path& path, double fraction, Vec2 expected, const char* what) {
  const Vec2 at = path.PositionAt(fraction);
  EXPECT_NEAR(at.x, expected.x, 1e-6) << what << " at " << fraction;
  EXPECT_NEAR(at.y, expected.y, 1e-6) << what << " at " << fraction;
}

TEST(Path, PositionsAndHeadingsAlongStraightPaths) {
  const Path open = Straight({{0, 0}, {100, 0}, {100, 50}});
  EXPECT_NEAR(open.Length(), 150, kNear);
  ExpectAt(open, 0, {0, 0}, "open");
  // Half of 150 is 75, still on the first leg. Fractions beyond 0 and 1, such as 7 and -1 below,
  // stop at the ends.
  ExpectAt(open, 0.5, {75, 0}, "open");
  ExpectAt(open, 100.0 / 150, {100, 0}, "open");
  ExpectAt(open, 1, {100, 50}, "open");
  ExpectAt(open, 7, {100, 50}, "open");
  ExpectAt(open, -1, {0, 0}, "open");
  EXPECT_EQ(open.DirectionAt(0.25), 0);
  // On the corner the heading is already the next leg's.
  EXPECT_EQ(open.DirectionAt(100.0 / 150), 270);

  const Path square = Straight({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
  EXPECT_NEAR(square.Length(), 400, kNear);
  // Closing adds a fourth leg from (0, 100) back to the start. 0.875 * 400 = 350 is 50 px into it,
  // where y has come from 100 to 50.
  ExpectAt(square, 0.875, {0, 50}, "closed");
  ExpectAt(square, 1, {0, 0}, "closed");
  EXPECT_EQ(square.DirectionAt(0.9), 90);

  // Too few points to go anywhere.
  EXPECT_EQ(Path().PositionAt(0.5), (Vec2{0, 0}));
  EXPECT_EQ(Straight({{7, 8}}).PositionAt(0.5), (Vec2{7, 8}));
  EXPECT_EQ(Straight({{7, 8}}).Length(), 0);
  // Points on top of each other add no length and do not stall a heading.
  const Path doubled = Straight({{0, 0}, {0, 0}, {0, 40}});
  EXPECT_NEAR(doubled.Length(), 40, kNear);
  // The first leg has no length and so no direction; the heading comes from the leg after it.
  EXPECT_EQ(doubled.DirectionAt(0), 270);
}

TEST(Path, SmoothPathsCurveThroughTheMiddlesOfTheirLegs) {
  // One bend: a single curve from the first point to the last, pulled toward the corner.
  const Path bend({{0, 0}, {100, 0}, {100, 100}}, true, false);
  ExpectAt(bend, 0, {0, 0}, "bend");
  ExpectAt(bend, 1, {100, 100}, "bend");
  // The middle of a quadratic curve weighs its points 1/4, 1/2, 1/4: x = 50 + 25 = 75, y = 25.
  ExpectAt(bend, 0.5, {75, 25}, "bend");
  // The curve is longer than the chord, 100 * sqrt(2), and shorter than the two legs together,
  // 200.
  EXPECT_GT(bend.Length(), 141.42);
  EXPECT_LT(bend.Length(), 200);

  const Path wave({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true, false);
  const std::vector<Vec2> outline = wave.Outline();
  EXPECT_EQ(outline.front(), (Vec2{0, 0}));
  EXPECT_EQ(outline.back(), (Vec2{0, 100}));
  // Two curves make up this path and join at the middle of the inner leg, (100, 50), which has to
  // be an outline point itself.
  EXPECT_NE(std::find(outline.begin(), outline.end(), Vec2{100, 50}), outline.end());
  // Each curve is cut into 16 pieces, and one more point ends the last: 33.
  EXPECT_EQ(outline.size(), 2u * 16 + 1);

  // Closed, the curve runs through every leg's middle and never leaves the points' box.
  Path ring({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true, true);
  // A closed curve begins at the middle of the closing leg, not at the first point. A quarter of
  // the way on it is at the middle of the first leg, (50, 0).
  ExpectAt(ring, 0, {0, 50}, "ring");
  ExpectAt(ring, 1, {0, 50}, "ring");
  ExpectAt(ring, 0.25, {50, 0}, "ring");
  for (const Vec2& point : ring.Outline()) {
    EXPECT_TRUE(PointInRectangle(point.x, point.y, 0, 0, 100, 100));
  }
  const double fine = ring.Length();
  ring.SetPrecision(1);
  // Precision 1 cuts each curve into 2 pieces instead of 16, and fewer chords cut more off the
  // bends.
  EXPECT_LT(ring.Length(), fine);
  EXPECT_EQ(ring.Outline().size(), 4u * 2 + 1);
}

TEST(Path, SpeedFactorsBlendBetweenPoints) {
  const Path path = Straight({{0, 0, 100}, {100, 0, 50}, {200, 0, 50}});
  EXPECT_NEAR(path.SpeedAt(0), 100, kNear);
  // 0.25 * 200 = 50 px is halfway from factor 100 to factor 50.
  EXPECT_NEAR(path.SpeedAt(0.25), 75, kNear);
  EXPECT_NEAR(path.SpeedAt(0.75), 50, kNear);
}

TEST(Path, Editing) {
  // The box of these points is 40 by 20 with its centre at (20, 10). Mirror, flip, rescale and
  // rotate work about that centre: rescaling x by 2 takes 0 to 20 - 20 * 2 = -20.
  const Path base = Straight({{0, 0}, {40, 0}, {40, 20}});
  const struct {
    const char* what;
    // A plain function pointer, so the edits in the table must be lambdas that capture nothing.
    void (*edit)(Path&);
    std::vector<PathPoint> expected;
  } cases[] = {
      {"reverse", [](Path& p) { p.Reverse(); }, {{40, 20}, {40, 0}, {0, 0}}},
      {"mirror", [](Path& p) { p.Mirror(); }, {{40, 0}, {0, 0}, {0, 20}}},
      {"flip", [](Path& p) { p.Flip(); }, {{0, 20}, {40, 20}, {40, 0}}},
      {"shift", [](Path& p) { p.Shift(5, -5); }, {{5, -5}, {45, -5}, {45, 15}}},
      {"rescale", [](Path& p) { p.Rescale(2, 0.5); }, {{-20, 5}, {60, 5}, {60, 15}}},
      {"rotate", [](Path& p) { p.Rotate(90); }, {{10, 30}, {10, -10}, {30, -10}}},
      {"insert", [](Path& p) { p.InsertPoint(1, 9, 9, 30); }, {{0, 0}, {9, 9, 30}, {40, 0}, {40, 20}}},
      {"append point", [](Path& p) { p.AddPoint(1, 2); }, {{0, 0}, {40, 0}, {40, 20}, {1, 2}}},
      {"change", [](Path& p) { p.ChangePoint(2, 1, 1, 10); }, {{0, 0}, {40, 0}, {1, 1, 10}}},
      {"delete", [](Path& p) { p.DeletePoint(0); }, {{40, 0}, {40, 20}}},
      {"out of range",
       [](Path& p) {
         // With three points, 9, -1 and 3 are all outside; 3 is the nearest miss, one past the
         // last index. Such calls are ignored.
         p.InsertPoint(9, 1, 1);
         p.ChangePoint(-1, 1, 1, 1);
         p.DeletePoint(3);
       },
       {{0, 0}, {40, 0}, {40, 20}}},
      {"append path",
       [](Path& p) {
         p.Append(Straight({{7, 7}}));
       },
       {{0, 0}, {40, 0}, {40, 20}, {7, 7}}},
      {"clear", [](Path& p) { p.Clear(); }, {}},
  };
  for (const auto& c : cases) {
    Path path = base;
    c.edit(path);
    // Stops on a wrong count, since the loop below indexes the expected points by the path's own
    // count.
    ASSERT_EQ(path.PointCount(), static_cast<int>(c.expected.size())) << c.what;
    for (int i = 0; i < path.PointCount(); ++i) {
      EXPECT_NEAR(path.Point(i).x, c.expected[i].x, kNear) << c.what << " point " << i;
      EXPECT_NEAR(path.Point(i).y, c.expected[i].y, kNear) << c.what << " point " << i;
      EXPECT_EQ(path.Point(i).speed, c.expected[i].speed) << c.what << " point " << i;
    }
  }
  // A copy is a duplicate that changes on its own, and edits reach the cached length.
  Path copy = base;
  copy.AddPoint(40, 120);
  // The new leg from (40, 20) to (40, 120) adds 100 to the copy's 60, while the base keeps its
  // length.
  EXPECT_NEAR(copy.Length(), 160, kNear);
  EXPECT_NEAR(base.Length(), 60, kNear);
}

TEST(PathStep, FollowsAtSpeedTimesTheFactorWhereItIs) {
  const Path path = Straight({{0, 0, 100}, {100, 0, 100}, {100, 100, 50}});
  PathFollow follow{.speed = 10, .absolute = true};
  PathStepResult step = PathStep(path, follow);
  // 10 px at 100 percent on a path of 200 px is 0.05 of it.
  EXPECT_NEAR(follow.position, 0.05, kNear);
  EXPECT_EQ(step.point, (Vec2{10, 0}));
  EXPECT_TRUE(step.moved);
  EXPECT_FALSE(step.reachedEnd);
  // On the second leg the factor falls toward 50, and with it the step.
  follow.position = 0.75;
  const Vec2 before = PathFollowPoint(path, follow);
  step = PathStep(path, follow);
  // Position 0.75 is 150 px, the middle of the second leg, where the factor is 75 percent: 10 *
  // 0.75 = 7.5.
  EXPECT_NEAR(step.point.y - before.y, 7.5, 1e-9);
  EXPECT_EQ(step.direction, 270);
}

TEST(PathStep, RelativePathsAreLaidFromTheStartTurnedAndScaled) {
  const Path path = Straight({{50, 50}, {60, 50}});
  PathFollow follow{.position = 1, .scale = 2, .orientation = 90, .startX = 300, .startY = 200};
  // The end lies (10, 0) from the path's first point. Scaled by 2 that is (20, 0), turned by 90 it
  // points up as (0, -20), and added to the start it gives (300, 180).
  EXPECT_EQ(PathFollowPoint(path, follow), (Vec2{300, 180}));
}

TEST(PathStep, EndActions) {
  const Path path = Straight({{0, 0}, {100, 0}});
  const struct {
    PathEndAction action;
    double position;
    double speed;
    double startX;
    Vec2 point;
  } cases[] = {
      {PathEndAction::Stop, 1, 0, 0, {100, 0}},
      {PathEndAction::Restart, 0.05, 10, 0, {5, 0}},
      {PathEndAction::Continue, 0.05, 10, 100, {105, 0}},
      {PathEndAction::Reverse, 0.95, -10, 0, {95, 0}},
  };
  for (const auto& c : cases) {
    // Starts at 95 px, so a step of 10 overshoots the end by 5. Restart spends those 5 px from the
    // beginning, Continue does so too but moves the start on by 100, Reverse turns them back to
    // 95, and Stop drops them.
    PathFollow follow{.position = 0.95, .speed = 10, .endAction = c.action};
    const PathStepResult step = PathStep(path, follow);
    EXPECT_TRUE(step.reachedEnd);
    EXPECT_NEAR(follow.position, c.position, kNear);
    EXPECT_EQ(follow.speed, c.speed);
    EXPECT_EQ(follow.startX, c.startX);
    EXPECT_NEAR(step.point.x, c.point.x, 1e-9);
  }
  // Backward onto the start: a lap back with Continue, a bounce with Reverse.
  PathFollow back{.position = 0.02, .speed = -5, .endAction = PathEndAction::Continue};
  EXPECT_TRUE(PathStep(path, back).reachedEnd);
  // 2 - 5 = -3 px wraps to 97, and the start moves back by the path's 100 px.
  EXPECT_NEAR(back.position, 0.97, kNear);
  EXPECT_EQ(back.startX, -100);
  // A path of no length and a still follower stay where they are.
  PathFollow still{.speed = 10};
  // The last argument is the direction handed back when the step has none of its own.
  const PathStepResult none = PathStep(Straight({{5, 5}}), still, 33);
  EXPECT_FALSE(none.moved);
  EXPECT_EQ(none.direction, 33);
}

}  // namespace
