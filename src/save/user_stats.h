#pragma once

#include <string>

// The player's best times of the two timed modes and the name the store's game services know them by,
// kept in "userStats.ini" of the data folder (section "userStats"). The phones mirror that file in the
// cloud store with the saves.
struct UserStats {
  // Seconds, -1 while no run of that mode has been finished pure and without cheats.
  double userSingleIslandScore = -1;
  double userSpeedrunScore = -1;
  std::string username;
};

UserStats& TheUserStats();

inline constexpr const char* kUserStatsFile = "userStats.ini";

// Writes the three values to "userStats.ini".
void SaveStatsMobile();
// Reads them back; a missing file, key or unreadable number leaves that value at its start.
void LoadStatsMobile();

// Whether `seconds` beats the stored best `best` (-1 is none, which anything beats).
bool BeatsBestTime(double best, double seconds);
