#pragma once

#include <cstdint>
#include <string>

// Times as frames and as clock texts. Time counts in frames at 60 a second.

inline constexpr double kGameSpeed = 60;

constexpr double ToSeconds(double seconds) { return seconds * kGameSpeed; }
constexpr double ToMinutes(double minutes) { return minutes * kGameSpeed * 60; }

// "1:15.50" or "1:02:05.25": hundredths cut, not rounded; negative times read 0:00.00.
std::string SecondsToClock(double seconds);
// "00:01:30", or "01:30" without hours; `fullWidthColon` separates with U+FF1A, as the text drawn in the
// main font must be.
std::string TimeDecode(double frames, bool noHours, bool fullWidthColon);
// Seconds since 1970 counted in local time, as saves store their "Timestamp".
std::int64_t UnixTimestamp();
