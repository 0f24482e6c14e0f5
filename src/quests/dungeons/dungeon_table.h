#pragma once

#include <optional>
#include <string_view>

#include "content/gear.h"
#include "content/item_ids.h"

// The rooms behind the island's landmarks: the four dungeons (ids 0 to 3), the four space towers (4 to
// 7) and the wizard tower's interior, which is no dungeon (-4). WorldControl.currentDungeon holds the id
// of the one the player is in, -4 outside.
struct DungeonInfo {
  int id = -4;
  std::string_view room;
  std::string_view entrance;
  // The seal that the room's machinery gives; none for the wizard tower.
  std::optional<Gear> sealSlot;
  std::optional<Item> seal;
  // The language key of the banner shown on arrival, and the music; empty for none.
  std::string_view banner;
  std::string_view music;
  // Outside the island the darkness lies at full strength over these rooms.
  bool dark = false;
};

inline constexpr int kNoDungeon = -4;

// Rows 0 to 7 by id, then the wizard tower's interior.
const DungeonInfo* DungeonById(int id);
const DungeonInfo* DungeonByRoom(std::string_view room);
const DungeonInfo& WizardTowerInterior();
// The space tower row of an outer biome (1 desert, 2 graveyard, 3 snow, 4 volcano); nullptr elsewhere.
const DungeonInfo* SpaceTowerOfBiome(int biome);

// A seal counts as owned while the local player wears an item in its gear slot.
bool SealOwned(Gear slot);

// The game room's own start: how the island's world controller greets a dungeon room (its banner,
// music and no-damage run). Called by the world controller's room start outside the island.
void DungeonArrival();
// The dungeon rooms that count for the no-damage run, leaving on death and the game-over road.
bool InDungeonRoom();
