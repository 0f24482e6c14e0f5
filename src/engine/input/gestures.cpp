/*
 * Turns each frame's state of the touch points into gestures. Step hands every point to StepPoint,
 * which updates that point's Track and appends what it recognises to one shared list, so gestures
 * come out in point order. A touch is tracked from press to lift, but its last tap is kept beyond
 * that so the next touch can pair with it. Timing counts calls to Step, so it has to run once per
 * frame.
 */
#include "engine/input/gestures.h"

#include <algorithm>

std::vector<Gesture> GestureTracker::Step(const std::array<TouchFrame, kTouchPoints>& points) {
  std::vector<Gesture> gestures;
  for (int point = 0; point < kTouchPoints; ++point) StepPoint(point, points[point], gestures);
  ++frame_;
  return gestures;
}

Vec2 GestureTracker::Velocity(const Track& track) const {
  // The newest entry is this frame's; compare with the oldest one kept, or the start if younger.
  int span = std::min(track.frames, kHistory - 1);
  // In the frame of the press there is nothing earlier to compare with, and a span of 0 would
  // divide by zero. With frames at 5 the span is 3: slot 1 minus slot 2, times 20.
  if (span == 0) return {};
  Vec2 now = track.history[track.frames % kHistory];
  Vec2 then = track.history[(track.frames - span) % kHistory];
  return (now - then) * (60.0 / span);
}

void GestureTracker::StepPoint(int point, const TouchFrame& frame, std::vector<Gesture>& out) {
  Track& track = tracks_[point];
  if (frame.pressed) {
    // A press while an old touch is still tracked (its lift was lost) starts afresh.
    int lastTapFrame = track.lastTapFrame;
    Vec2 lastTap = track.lastTap;
    // A touch that goes down and lifts within one frame starts here and still reaches the lift
    // below, giving a tap of 0 frames.
    track = {.active = true, .start = frame.pressedAt, .last = frame.pressedAt};
    track.history.fill(frame.pressedAt);
    track.history[0] = frame.position;
    track.lastTapFrame = lastTapFrame;
    track.lastTap = lastTap;
  } else if (!track.active) {
    return;
  } else {
    ++track.frames;
    track.history[track.frames % kHistory] = frame.position;
  }

  auto make = [&](GestureType type) {
    return Gesture{.type = type,
                   .point = point,
                   .position = frame.position,
                   .start = track.start,
                   .delta = frame.position - track.last,
                   .velocity = Velocity(track),
                   .frames = track.frames};
  };

  Vec2 travelled = frame.position - track.start;
  if (!track.dragging && PointDistance(0, 0, travelled.x, travelled.y) > settings.dragDistance) {
    track.dragging = true;
    out.push_back(make(GestureType::DragStart));
  } else if (track.dragging && !(frame.position == track.last)) {
    out.push_back(make(GestureType::DragMove));
  }

  if (!frame.down) {
    if (track.dragging) {
      Gesture end = make(GestureType::DragEnd);
      out.push_back(end);
      // A flick follows its DragEnd with the same data. By default, 30 pixels over the last 3
      // frames is 600 a second, just enough.
      if (PointDistance(0, 0, end.velocity.x, end.velocity.y) >= settings.flickSpeed) {
        end.type = GestureType::Flick;
        out.push_back(end);
      }
    } else if (track.frames <= settings.tapFrames) {
      out.push_back(make(GestureType::Tap));
      bool soon = frame_ - track.lastTapFrame <= settings.doubleTapFrames;
      bool near = PointDistance(track.lastTap.x, track.lastTap.y, frame.position.x, frame.position.y) <=
                  settings.doubleTapDistance;
      if (soon && near) {
        out.push_back(make(GestureType::DoubleTap));
        track.lastTapFrame = -1000000;  // a third tap starts a new pair
      } else {
        track.lastTapFrame = frame_;
        track.lastTap = frame.position;
      }
    }
    track.active = false;
    track.dragging = false;
  }
  track.last = frame.position;
}
