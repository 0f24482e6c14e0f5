#pragma once

#include "engine/runtime/reflection.h"

// The way the current game is played, chosen on the mode screen: one island instead of the grid of
// lands, the classic rules, and the hard mode. Rules of the world ask it through the tests below.
struct GameMode {
  bool singleIsland = false;
  bool classic = false;
  bool hardMode = false;
  TILLWICK_FIELDS(GameMode, NoFields, singleIsland, classic, hardMode)
};

GameMode& TheGameMode();

inline bool IsSingleIsland() { return TheGameMode().singleIsland; }
inline bool IsClassic() { return TheGameMode().classic; }
inline bool IsHardMode() { return TheGameMode().hardMode; }
