#pragma once

#include <array>

#include "engine/base/color.h"
#include "engine/runtime/instance.h"

// The day and night of the island: dawn, day, dusk and night, seven minutes a cycle. The time
// controller lives in the island room only; it advances the clock offline and on the host, blends
// the sky colour the darkness is drawn with, and plays the day's music. A partner's controller takes
// the phase and timer from the host and only replays the host's phase changes.
enum class LightState { Dawn = 0, Day = 1, Dusk = 2, Night = 3 };

class TimeControl : public Instance {
 public:
  void OnCreate() override;
  void OnStep() override;
  // Replays the effects of the phase just entered, on a partner told of the change by the host.
  void OnUserEvent(int number) override;
  void OnDraw() override {}

  int lightState = static_cast<int>(LightState::Day);
  double timer = 0;
  std::array<double, 4> timerMax{3600, 10800, 3600, 7200};
  Color morningColor{171, 69, 49};
  Color dayColor = colors::kWhite;
  Color duskColor{186, 61, 117};
  Color nightColor{34, 27, 46};
  Color voidColor{246, 71, 224};
  Color currentSkyColor = morningColor;
  // A sleeper skips the night: the clock runs 35 times faster until the next day.
  bool speedToDay = false;
  bool syncClientTimeChange = false;
  bool syncClientResourceSpawn = false;

  // The sky of the phase at its timer, from the phase's start colour to its end colour.
  Color SkyColor() const;
  // Fraction of the phase gone, 0 to 1, whatever the timer reads.
  double PhaseProgress() const;

  TILLWICK_FIELDS(TimeControl, Instance, lightState, timer, speedToDay, syncClientTimeChange,
                  syncClientResourceSpawn)

 private:
  // One step of the clock by the session's role.
  void Tick();
  // The island room opens with the music of its hour, once a loaded save has set the clock.
  bool musicChosen_ = false;
};

// Night runs from the middle of dusk to the middle of dawn; day is the day phase alone. Both are false
// outside the island room and without a time controller.
bool IsNight();
bool IsDay();

// Asks for the music of the hour: the night's at night, else one of the forest airs.
void PlayMusicOfTheHour();

// The island's time controller, or nullptr outside the island room and before it exists.
TimeControl* TheTimeControl();

// A new game opens two thirds into its first day, so that its first minute is spent in daylight
// instead of under the dim red morning sky.
inline constexpr double kNewGameDayTimer = 7200;
