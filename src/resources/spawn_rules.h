#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "content/spawn_ids.h"
#include "world/land_grid.h"

// Which kind of thing grows back at a spawn point. Every built-in spawn kind has a weight rule that
// looks at the biome being spawned, the lands owned, the time of day, the game mode, what the player
// has learned and carries, a chance and, for creatures, how many already live. A draw weighs every kind
// of the zone afresh, chances included, and picks one in proportion.

// What the rules look at. GatherSpawnFacts fills in what the world holds; the world loop adds the
// clock and the player's numbers.
struct SpawnFacts {
  Biome biome = Biome::Grass;
  int lands = 0;
  bool night = false;
  // Set once at nightfall; the first draw after it clears it, so a star can fall once a night.
  bool nightBegin = false;
  bool singleIsland = false;
  bool classic = false;
  bool hardMode = false;
  bool foraging = false;
  bool astrology = false;
  bool pinkBow = false;
  bool lunarMedallion = false;
  bool playerExists = false;
  double playerLevel = 0;
  double playerEnergy = 0;
  double playerEnergyMax = 0;
  // Berries the player holds, vaults included.
  int berries = 0;
  // How many of a kind live in the room; 0 for a kind that does not exist.
  std::function<int(std::string_view kind)> count;
};

// The biome is the override being spawned; lands, modes, skills, gear and the room's counts as they are.
SpawnFacts GatherSpawnFacts(const LandGrid& lands);

// The object a spawn kind creates.
std::string_view SpawnObjectName(Spawn spawn);
// The weight of a built-in kind at these facts: 0, 1, or up to 2 for bushes. Draws its chances.
int EligibleCheckFirstParty(Spawn spawn, const SpawnFacts& facts);
// One kind of the zone's list, in proportion to the weights; nothing when every kind weighs 0. Ids past
// the built-in kinds have no rule of their own here and weigh 0. Clears the nightfall mark.
std::optional<int> GetRandomSpawn(std::span<const int> zoneSpawns, SpawnFacts& facts);
// The main zone's list: every built-in kind in order.
std::span<const int> MainZoneSpawns();
