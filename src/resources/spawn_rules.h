#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "content/spawn_ids.h"
#include "content/zone.h"
#include "world/land_grid.h"

// Which kind of thing grows back at a spawn point. Every built-in spawn kind has a weight rule that
// looks at the biome being spawned, the lands owned, the time of day, the game mode, what the player
// has learned and carries, a chance and, for creatures, how many already live. A draw weighs every kind
// of the zone afresh, chances included, and picks one in proportion.

// What the rules look at. GatherSpawnFacts fills it in from the world: the lands, the modes, the clock
// and the local player's numbers.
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

// The biome is the override being spawned; lands, modes, skills, gear, the hour, nightfall, the player
// and the room's counts as they are.
SpawnFacts GatherSpawnFacts(const LandGrid& lands);

// The weight of a built-in kind at these facts: 0, 1, or up to 2 for bushes. Draws its chances.
int EligibleCheckFirstParty(Spawn spawn, const SpawnFacts& facts);
// The weight of any kind of the registry: the game's own kinds by their built-in rule, the kinds mods
// add by the mod's rule (a whole number, at most kMaxSpawnWeight); 0 for an id with no kind.
inline constexpr int kMaxSpawnWeight = 1000;
int SpawnWeight(int kind, const SpawnFacts& facts);
// One kind of the zone's list, in proportion to the weights; nothing when every kind weighs 0. Clears
// the nightfall mark.
std::optional<int> GetRandomSpawn(std::span<const int> zoneSpawns, SpawnFacts& facts);
// The main zone's list: every built-in kind in order.
std::span<const int> MainZoneSpawns();
// The list of the zone being played, as its record holds it; the main zone's without a registry.
std::vector<int> CurrentZoneSpawns();
