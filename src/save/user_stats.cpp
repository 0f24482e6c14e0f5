/*
 * Holds the one set of best times in memory and copies it to and from an ini file as text. A
 * failed write is only logged, and the values in memory stay as they are.
 */
#include "save/user_stats.h"

#include <charconv>
#include <cmath>

#include "engine/base/log.h"
#include "engine/io/ini_file.h"

namespace {

constexpr const char* kSection = "userStats";

// The whole text must parse: "12.5s" stops before its end and gives the fallback, as do "inf" and
// "nan", which from_chars itself accepts.
double ReadNumber(const IniFile& ini, const char* key, double fallback) {
  const std::optional<std::string> text = ini.Get(kSection, key);
  if (!text) return fallback;
  double value = fallback;
  const char* end = text->data() + text->size();
  const auto [at, error] = std::from_chars(text->data(), end, value);
  if (error != std::errc() || at != end || !std::isfinite(value)) {
    LogWarning("{}: \"{}\" is not a number ({}); it reads as {}", kUserStatsFile, key, *text, fallback);
    return fallback;
  }
  return value;
}

// The shortest text that reads back as the same double; 32 characters hold any of them.
std::string ScoreText(double value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("-1");
}

}  // namespace

UserStats& TheUserStats() {
  static UserStats stats;
  return stats;
}

void SaveStatsMobile() {
  IniFile ini;
  const UserStats& stats = TheUserStats();
  ini.Set(kSection, "singleIslandScore", ScoreText(stats.userSingleIslandScore));
  ini.Set(kSection, "speedrunScore", ScoreText(stats.userSpeedrunScore));
  ini.Set(kSection, "username", stats.username);
  if (const IoStatus saved = ini.Save(kUserStatsFile); !saved)
    LogWarning("The best times could not be kept: {}", saved.error);
}

void LoadStatsMobile() {
  UserStats& stats = TheUserStats();
  // Reset first, so a missing file leaves the defaults and not the values of an earlier load.
  stats = UserStats{};
  auto ini = IniFile::Load(kUserStatsFile);
  if (!ini) return;
  stats.userSingleIslandScore = ReadNumber(*ini, "singleIslandScore", -1);
  stats.userSpeedrunScore = ReadNumber(*ini, "speedrunScore", -1);
  stats.username = ini->Get(kSection, "username", "");
}

// A tie does not count: against a best of 90, 90 fails and 89.5 beats it.
bool BeatsBestTime(double best, double seconds) { return best == -1 || best > seconds; }
