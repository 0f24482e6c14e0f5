#pragma once

#include <string>

#include "core/game_state.h"

// The way the current game is played, `TheGame().gameMode`, chosen on the mode screen and stored with the
// save. Rules of the world ask it through these tests.
inline constexpr int kModeClassic = 0;
inline constexpr int kModeSingleIsland = 1;
inline constexpr int kModeSpeedRun = 2;
inline constexpr int kModeHard = 3;

inline bool IsClassic() { return TheGame().gameMode == kModeClassic; }
inline bool IsSingleIsland() { return TheGame().gameMode == kModeSingleIsland; }
inline bool IsSpeedRun() { return TheGame().gameMode == kModeSpeedRun; }
inline bool IsHardMode() { return TheGame().gameMode == kModeHard; }

// The localised name of a mode; any number that is none of the four is named classic.
std::string GetGamemodeName(double mode);

inline bool IsMainZone() { return TheGame().zoneCurrent == "main"; }
// Beyond the void portal the sky holds its own colour, it is always night and no weather falls.
inline bool IsVoidZone() { return TheGame().zoneCurrent == "void"; }
