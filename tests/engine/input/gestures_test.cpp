/*
 * Feeds hand-made touch events through Input::Push and BeginFrame and checks the gestures that
 * come out. Time is counted in frames, so the number of points in a path decides how long a touch
 * lasts. Input::Gestures() holds what the latest frame recognised, so the tests read it before the
 * next BeginFrame replaces it.
 */
#include "engine/input/gestures.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace {

// One touch point's path: where it is in each frame, down from the first frame to the last, then lifted
// in the frame after at the last place. GUI and window pixels are the same here.
std::vector<GestureType> Follow(Input& input, int point, const std::vector<Vec2>& path) {
  std::vector<GestureType> seen;
  auto run = [&](InputEventType type, Vec2 at) {
    input.Push(InputEvent::Touch(type, point, at.x, at.y));
    input.BeginFrame();
    for (const Gesture& gesture : input.Gestures()) seen.push_back(gesture.type);
  };
  run(InputEventType::TouchDown, path.front());
  for (std::size_t i = 1; i < path.size(); ++i) run(InputEventType::TouchMove, path[i]);
  // The lift adds no movement of its own, so the flick expected of a fast drag has to come from
  // the speed of earlier frames.
  run(InputEventType::TouchUp, path.back());
  return seen;
}

// `frames` positions from `from`, each `step` further along x.
std::vector<Vec2> Line(Vec2 from, double step, int frames) {
  std::vector<Vec2> path;
  for (int i = 0; i < frames; ++i) path.push_back({from.x + step * i, from.y});
  return path;
}

using enum GestureType;

}  // namespace

TEST(Gestures, TapDragAndFlickAreToldApartByDistanceTimeAndSpeed) {
  struct Case {
    const char* what;
    std::vector<Vec2> path;
    std::vector<GestureType> expected;
  };
  // Line's first point is the touch-down, so 8 frames at 1 pixel end 7 pixels away, still a tap.
  // At 3 pixels a frame the moves reach 3, 6, 9, 12 and 15 pixels; the drag starts at 9, which
  // leaves two DragMoves.
  const Case cases[] = {
      {"a quick touch", Line({100, 100}, 0, 3), {Tap}},
      {"a wobble within the drag distance", Line({100, 100}, 1, 8), {Tap}},
      {"a touch held too long", Line({100, 100}, 0, 30), {}},
      {"a slow drag", Line({100, 100}, 3, 6), {DragStart, DragMove, DragMove, DragEnd}},
      {"a fast drag", Line({100, 100}, 20, 4), {DragStart, DragMove, DragMove, DragEnd, Flick}},
  };
  for (const Case& c : cases) {
    // A new Input for each case, or the wobble's tap could pair with the quick touch before it and
    // add a DoubleTap.
    Input input;
    input.SetGuiSize(1280, 720);
    EXPECT_EQ(Follow(input, 2, c.path), c.expected) << c.what;
  }
}

TEST(Gestures, ATouchWithinOneFrameIsATap) {
  Input input;
  input.Push(InputEvent::Touch(InputEventType::TouchDown, 0, 50, 60));
  input.Push(InputEvent::Touch(InputEventType::TouchUp, 0, 50, 60));
  input.BeginFrame();
  ASSERT_EQ(input.Gestures().size(), 1u);
  EXPECT_EQ(input.Gestures()[0].type, Tap);
  EXPECT_EQ(input.Gestures()[0].point, 0);
  EXPECT_EQ(input.Gestures()[0].position, (Vec2{50, 60}));
}

TEST(Gestures, TwoTapsCloseInTimeAndPlaceMakeOneDoubleTap) {
  Input input;
  EXPECT_EQ(Follow(input, 1, {{100, 100}}), (std::vector{Tap}));
  EXPECT_EQ(Follow(input, 1, {{110, 105}}), (std::vector{Tap, DoubleTap}));
  EXPECT_EQ(Follow(input, 1, {{110, 105}}), (std::vector{Tap}));  // the third starts a new pair
  // The third tap could be the first of a new pair, so only the 190 pixels between them keep this
  // one single.
  EXPECT_EQ(Follow(input, 1, {{300, 105}}), (std::vector{Tap}));  // too far away

  Input slow;
  Follow(slow, 1, {{100, 100}});
  // The place is the same for both taps, so only these 20 empty frames can keep them apart.
  for (int frame = 0; frame < 20; ++frame) slow.BeginFrame();
  EXPECT_EQ(Follow(slow, 1, {{100, 100}}), (std::vector{Tap}));  // too late
}

TEST(Gestures, DragsReportWhereTheyStartedAndHowFastTheyMove) {
  Input input;
  std::vector<Gesture> all;
  auto frame = [&](InputEventType type, double x) {
    input.Push(InputEvent::Touch(type, 4, x, 200));
    input.BeginFrame();
    all.insert(all.end(), input.Gestures().begin(), input.Gestures().end());
  };
  frame(InputEventType::TouchDown, 100);
  for (int i = 1; i <= 5; ++i) frame(InputEventType::TouchMove, 100 + 10 * i);
  frame(InputEventType::TouchUp, 160);  // lifted still moving
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front().type, DragStart);
  EXPECT_EQ(all.front().start, (Vec2{100, 200}));
  EXPECT_EQ(all.front().position, (Vec2{110, 200}));
  // The frames at 110, 120 and 130 give DragStart, DragMove and this DragMove.
  const Gesture& move = all[2];
  EXPECT_EQ(move.type, DragMove);
  EXPECT_EQ(move.delta, (Vec2{10, 0}));
  EXPECT_DOUBLE_EQ(move.velocity.x, 600);  // 10 pixels a frame at 60 frames a second
  EXPECT_EQ(all.back().type, Flick);
  EXPECT_EQ(all.back().point, 4);
}

TEST(Gestures, ADragThatBeginsWithinAFrameStartsWhereTheTouchWentDown) {
  Input input;
  input.Push(InputEvent::Touch(InputEventType::TouchDown, 0, 100, 100));
  input.Push(InputEvent::Touch(InputEventType::TouchMove, 0, 140, 100));
  input.BeginFrame();
  ASSERT_EQ(input.Gestures().size(), 1u);
  EXPECT_EQ(input.Gestures()[0].type, DragStart);
  // The start is the touch-down point, even though no frame ended with the finger there.
  EXPECT_EQ(input.Gestures()[0].start, (Vec2{100, 100}));
  EXPECT_EQ(input.Gestures()[0].position, (Vec2{140, 100}));
}
