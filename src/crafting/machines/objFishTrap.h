#pragma once

#include <array>

#include "engine/base/color.h"
#include "objects/placed/parStructure.h"

// The fish trap: a wicker basket bobbing on open water. Every two minutes or so it catches something,
// mostly fish, now and then seaweed or sand, and once in a hundred catches a relic of the sea of the
// land it lies in. A catch waits in the basket, its label bobbing over it, until the player, a droid or
// a worn fishing net takes it; the wait for the next catch stands still meanwhile. Lighthouses that
// reach the trap make every catch bigger. The save keeps the wait and a waiting catch.
class objFishTrap : public parStructure {
 public:
  // Frames until the next catch.
  double fishing = 0;
  // [0] the waiting catch or -4, [4] label scale, [6] label angle, [10] frames since the label popped.
  std::array<double, 11> caught{kNoItem, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Color caughtColor = colors::kWhite;

  void OnCreate() override;
  void OnStep() override;
  void OnHit() override;
  void OnUse() override;
  void OnDraw() override;
  void OnMachineTick() override;

  bool HasCatch() const { return caught[0] != kNoItem; }

  TILLWICK_FIELDS(objFishTrap, parStructure, fishing, caught)
};

// The trap's tick: counts down while no catch waits, then makes the next catch.
void HandleFishTraps(objFishTrap& trap);

// The catch drawn from the sea. `rare` is whether the hundredth-chance roll came up; the rest is what
// decides which relic that gives: the game mode, the lands owned and the biome of the trap.
int FishTrapCatch(bool rare, bool singleIsland, int landsOwned, int biome, int ordinaryRoll, int relicRoll);

// How many of a catch one collection gives: one, raised by the amulet, by half for every lighthouse
// that reaches the trap, and by the lucky buff, rounded.
int FishTrapQuantity(const GameObject& trap);
