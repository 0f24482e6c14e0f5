#pragma once

#include <string_view>

// The zones of the game room. The main island is the game's lasting world; the void is made afresh on
// every entry and never kept. Going to another zone saves, and restarts the game room through a
// transition; the room start reads which zone it is to build.

enum class Zone : int { Main = 0, Void = 1, Debug = 2 };

inline constexpr std::string_view kVoidZoneSaveId = "Tillwick.void";

// Saves and starts the transition into `zone`. Nothing happens for the zone already current, except
// for the void, where going again is how the next level is entered.
void ZoneGoTo(Zone zone);
// At the game room's start: whether the transition that led here asked for the void.
bool ZoneTargetIsVoid();
