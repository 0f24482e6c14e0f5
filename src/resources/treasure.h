#pragma once

#include <vector>

// The reward of a big treasure chest. Chests hand out the accessories the player still lacks, with
// spirit orbs mixed in once a few chests have been opened. The game holds a fixed number of big chests;
// near the end a spirit orb is swapped for a missing accessory, so every accessory can still be found
// before the chests run out.

// The world holds this many big chests, counting every way one can appear.
inline constexpr int kBigChestsInGame = 46;

// What the draw looks at. `gearCurrent` is the worn item of each gear category, -4 for none (a shorter
// list counts the missing categories as empty).
struct TreasureFacts {
  std::vector<int> gearCurrent;
  int chestsOpened = 0;
  bool graveExists = false;
  bool fishTrapExists = false;
  int landsOwned = 0;
};

// The item a chest without a preset reward gives, from the facts as given.
int GetRandomTreasure(const TreasureFacts& facts);
// The same for the local player and the world as they stand.
int GetRandomTreasure();
// The facts of the world as they stand.
TreasureFacts CurrentTreasureFacts();
