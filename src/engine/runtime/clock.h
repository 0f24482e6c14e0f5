#pragma once

#include <chrono>
#include <cstdint>

// The engine's clock. The game steps at a fixed 60 frames a second; time is counted in frames. Under
// the drive tool milliseconds are derived from frames too, so one seed and one script give one result;
// the windowed game reads real milliseconds since start for what the player sees as wall time.
enum class ClockMode { Frames, Real };

class FrameClock {
 public:
  static constexpr int kFramesPerSecond = 60;
  // The fixed step that motion and collision look-ahead use, whatever the measured one was.
  static constexpr double kStepSeconds = 1.0 / kFramesPerSecond;

  void SetMode(ClockMode mode);
  ClockMode Mode() const { return mode_; }
  // Counts a frame; the world does this once a frame.
  void Tick() { ++frames_; }
  std::uint64_t Frames() const { return frames_; }
  double Milliseconds() const;
  void Reset();
  // How long the last frame's work took, and the rate the game could run at without the frame cap.
  void SetWorkSeconds(double seconds) { workSeconds_ = seconds; }
  double UncappedFps() const { return workSeconds_ > 0 ? 1 / workSeconds_ : kFramesPerSecond; }

 private:
  ClockMode mode_ = ClockMode::Frames;
  std::uint64_t frames_ = 0;
  double workSeconds_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

FrameClock& Clock();
