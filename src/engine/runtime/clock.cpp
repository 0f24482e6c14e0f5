/*
 * Gives milliseconds from counted frames or from a steady clock, for one shared clock.
 */
#include "engine/runtime/clock.h"

void FrameClock::SetMode(ClockMode mode) {
  mode_ = mode;
  // Restarts real time from zero, while the frame count carries on.
  start_ = std::chrono::steady_clock::now();
}

double FrameClock::Milliseconds() const {
  if (mode_ == ClockMode::Frames) return static_cast<double>(frames_) * 1000.0 / kFramesPerSecond;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
}

void FrameClock::Reset() {
  frames_ = 0;
  start_ = std::chrono::steady_clock::now();
}

FrameClock& Clock() {
  static FrameClock clock;
  return clock;
}
