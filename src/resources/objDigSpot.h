#pragma once

#include "objects/game_object.h"

// A little mound of loose earth with something buried in it. It is not hit like other things: the
// shovel digs it up (or the land under it goes), and its loot comes out as it is destroyed. The puzzle
// kind lies hidden; digging up the last one in the world brings a big chest down on its land.
class objDigSpot : public GameObject {
 public:
  bool puzzle = false;

  void OnCreate() override;
  void OnStep() override;
  void OnDestroy() override;
  void OnCleanUp() override;

  TILLWICK_FIELDS(objDigSpot, GameObject, puzzle)

 private:
  void DropLoot();
  void CheckPuzzle();
};

// Where the chest of the last puzzle dig spot comes down: up and right of the middle of its land.
Vec2 PuzzleChestPlace(double x, double y);

// What a dug-up spot gives beside its sand, from what the player has and where the spot lies.
struct DigLootFacts {
  bool lucky = false;
  bool prospecting = false;
  bool voidZone = false;
  bool singleIsland = false;
  int landsOwned = 0;
  int biome = 0;
};
// The second item of a dig spot, drawn from the facts; `relicRolled` tells whether the relic roll hit.
int DigSpotSecondItem(const DigLootFacts& facts, bool* relicRolled = nullptr);

// Digs up the dig spot standing on (x, y), if any; true when one was there.
bool DigUpSpotAt(double x, double y);
