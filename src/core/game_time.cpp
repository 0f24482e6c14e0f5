/*
 * Turns seconds and frame counts into clock texts by integer division, and reads the local wall
 * clock as one number.
 */
#include "core/game_time.h"

#include <cmath>
#include <ctime>

#include "engine/base/format.h"
#include "engine/base/math.h"

namespace {

std::string TwoDigits(double value) { return Format("{:02}", ToInt64(value)); }

}  // namespace

std::string SecondsToClock(double seconds) {
  // The negated test also catches NaN, which fails every comparison, and makes it zero.
  if (!(seconds > 0)) seconds = 0;
  const std::string tail = ":" + TwoDigits(std::floor(std::fmod(seconds, 60))) + "." +
                           TwoDigits(std::floor(std::fmod(seconds, 1) * 100));
  // 3725.25 seconds give 62 minutes, so the text is 1, 02 and the tail :05.25.
  const std::int64_t minutes = ToInt64(seconds / 60);
  if (minutes >= 60) return Format("{}:", minutes / 60) + TwoDigits(static_cast<double>(minutes % 60)) + tail;
  return Format("{}", minutes) + tail;
}

std::string TimeDecode(double frames, bool noHours, bool fullWidthColon) {
  if (!(frames > 0)) frames = 0;
  // 5400 frames are 90 seconds, which split into h = 0, m = 1 and s = 30.
  std::int64_t s = ToInt64(std::floor(frames / kGameSpeed));
  std::int64_t m = s / 60;
  const std::int64_t h = m / 60;
  m -= 60 * h;
  s -= 3600 * h + 60 * m;
  const std::string separator = fullWidthColon ? "\xEF\xBC\x9A" : ":";
  const auto field = [](std::int64_t value) { return Format("{:02}", value); };
  if (noHours) return field(m) + separator + field(s);
  return field(h) + separator + field(m) + separator + field(s);
}

std::int64_t UnixTimestamp() {
  // Two hours east of UTC, the result is 7200 above this value.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The local wall clock read as if it were UTC: Unix time shifted by the local offset.
  return static_cast<std::int64_t>(timegm(&local));
}
