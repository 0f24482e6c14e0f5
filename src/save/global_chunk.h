#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "engine/io/io_result.h"

class SaveChunk;
class SaveContainer;
struct SaveFields;

// The chunk GLOB of the main save file: the game-wide state of a save. The game's globals are gathered
// into GlobalSaveState before a save and spread out again after a load, by the world and player code
// that owns them; this file fixes the keys, their codes and the rules applied on the way.

// The keys that belong to the local player, written and read only while it exists.
struct PlayerGlobals {
  double level = 1;
  double skillPoints = 0;
  double coins = 0;
  // The SaveIDs of the worn cosmetics, head, body, back and wings; an unknown one changes nothing.
  std::vector<std::string> cosmetics;
  // Kept with a partner's character: when it was taken for its save, in Unix seconds (0: unknown).
  double savedAt = 0;
};

struct MuseumBundle {
  std::vector<double> counts;
  bool complete = false;
  bool collected = false;
};

struct ModCosmeticUnlock {
  std::string saveId;
  bool unlocked = false;
};

// The time of day and the weather. A quick save writes what the file held before in place of the live
// values, so that only a full save moves the stored day on.
struct DayAndWeather {
  double timer = 0;
  double lightState = 1;
  double snowTimer = 0;
  double smokeTimer = 0;
  double dustTimer = 0;
  double rainTimer = 0;
};

struct GlobalSaveState {
  double gameMode = 0;
  DayAndWeather day;
  double speedTime = 0;
  bool speedRunComplete = false;
  int pinnedRecipe = -4;
  std::string pinnedRecipeType;
  double bankCoins = 0;
  double deathCount = 0;
  double uiScale = 1;
  double playTime = 0;
  // Unix seconds; written, read only by the save list.
  double timestamp = 0;
  std::optional<PlayerGlobals> player;
  std::vector<double> spawnPosition{624, 624};
  double chestsOpened = 0;
  double freeScrollTimer = 0;
  // Four items, -4 for an empty socket.
  std::vector<double> skullGalaxy{-4, -4, -4, -4};
  double marketRestock = 0;
  bool slimeRitual = false;
  bool snailRitual = false;
  double assignedDroids = 0;
  double petType = 0;
  bool cheatsEnabled = false;
  std::vector<double> hints;
  bool pure = true;
  // Puzzle 5 marks its solved state with -1.
  std::vector<double> puzzles;
  double learnedSkills = 0;
  std::vector<double> skillUnlocked;
  double completedFeats = 0;
  std::vector<bool> featUnlocked;
  std::vector<double> featProgress;
  // The game's own cosmetics, by number; the unlock state of mod-made ones is written but not read.
  std::vector<bool> cosmeticUnlocks;
  std::vector<ModCosmeticUnlock> modCosmeticUnlocks;
  // Flag column × 7 + row.
  std::vector<bool> landsOwned = std::vector<bool>(49);
  std::vector<std::vector<double>> landPools = std::vector<std::vector<double>>(5);
  std::vector<double> smallChests;
  std::vector<double> secretRooms;
  // The secret rooms the per-game reset made; a stored room not among them is dropped. Not saved.
  std::vector<double> secretCompare{kSecretWallIds.begin(), kSecretWallIds.end()};
  std::vector<double> droids;
  std::vector<MuseumBundle> bundles = std::vector<MuseumBundle>(8);
  // Written for the loader's mod check, not read back here.
  std::vector<std::string> activeModIds;
};

// Fills a new GLOB chunk. `carried`, when given, is written in place of the live day and weather.
void WriteGlobalChunk(SaveChunk& chunk, const GlobalSaveState& state,
                      const std::optional<DayAndWeather>& carried = std::nullopt);
// Applies GLOB's records over `state`, which holds the running game's values: keys a save lacks leave
// them, and the merging rules keep what an older save does not know. Returns how many records were of
// the wrong kind and refused.
int ReadGlobalChunk(const SaveFields& fields, GlobalSaveState& state);
// The day and weather a stored GLOB holds, for the quick save to carry over.
DayAndWeather ReadStoredDay(const SaveFields& fields);
