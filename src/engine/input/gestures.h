#pragma once

#include <array>
#include <vector>

#include "engine/base/math.h"

// Taps, double taps, drags and flicks, read from how touch points go down, move and lift frame by
// frame. Time is counted in frames of the fixed step, so a script replays the same gestures.
// Positions are GUI pixels and velocities GUI pixels a second.

enum class GestureType { Tap, DoubleTap, DragStart, DragMove, DragEnd, Flick };

struct Gesture {
  GestureType type = GestureType::Tap;
  int point = 0;  // touch point; 0 is the mouse
  Vec2 position;
  Vec2 start;      // where the touch went down
  Vec2 delta;      // moved since the last frame
  Vec2 velocity;   // over the last few frames
  int frames = 0;  // how long the touch has been down
};

struct GestureSettings {
  // A touch that strays further than this is a drag, never a tap.
  double dragDistance = 8;
  // A tap is a touch lifted within this many frames without straying.
  int tapFrames = 18;
  // A second tap this soon after the first, and this near it, is also a double tap.
  int doubleTapFrames = 18;
  double doubleTapDistance = 24;
  // A drag that lifts at least this fast is also a flick.
  double flickSpeed = 600;
};

// What one touch point did in the frame.
struct TouchFrame {
  bool down = false;
  bool pressed = false;
  bool released = false;
  Vec2 position;
  Vec2 pressedAt;  // where it went down, which may differ from `position` in the frame of a press
};

inline constexpr int kTouchPoints = 11;

class GestureTracker {
 public:
  GestureSettings settings;

  // Follows every point through one frame and returns the gestures that it completed.
  std::vector<Gesture> Step(const std::array<TouchFrame, kTouchPoints>& points);

 private:
  static constexpr int kHistory = 4;
  struct Track {
    bool active = false;
    bool dragging = false;
    int frames = 0;
    Vec2 start;
    Vec2 last;
    std::array<Vec2, kHistory> history{};  // positions of the latest frames, newest at [frames % kHistory]
    int lastTapFrame = -1000000;
    Vec2 lastTap;
  };

  Vec2 Velocity(const Track& track) const;
  void StepPoint(int point, const TouchFrame& frame, std::vector<Gesture>& out);

  std::array<Track, kTouchPoints> tracks_{};
  int frame_ = 0;
};
