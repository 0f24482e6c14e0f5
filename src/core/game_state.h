#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/runtime/reflection.h"

// The small per-game values that many subsystems share: which slot and mode the game is played in,
// whether it came from a save or may be saved, and the counters that a new game starts again from.
// `GameInit` resets the run state and `ResetGlobals` the counters; a loaded save then overwrites what it
// stores. The larger per-game tables (skills, feats, lands, grids) live with the code that owns them.
// The placed ids of the dungeons' secret walls, in the order a new game lists them: the ancient tomb's,
// the skull maze's, the crystal cave's, the fire temple's, the wizard tower's. Saves store them.
inline const std::vector<int> kSecretWallIds{100263, 100264, 100269, 100714, 100713, 100715, 101058,
                                             101059, 101060, 101413, 101414, 101415, 101416, 101633};

struct GameState {
  // Run state.
  int gameModifier = 0;
  bool killVoidPortals = false;
  bool loadedGame = false;
  int saveFile = 0;
  bool skillReset = false;
  // 0 classic, 1 single island, 2 speed run, 3 hard mode.
  int gameMode = 0;
  double speedTime = 0;
  bool speedRunComplete = false;
  double uiScale = 2;
  int pinnedRecipe = -4;
  std::string pinnedRecipeType = "item";
  double bankCoins = 0;
  int deathCount = 0;
  int deathMaximum = 5;
  int petType = 0;
  // Set by code that has just saved on its way out of a room, so the room end does not save again.
  bool asyncExit = false;
  // The zone the player is in, by its name ("main" for the island, "void" beyond the void portal,
  // whatever mods call theirs) and by its number in the zone table. Both change together, on entering.
  std::string zoneCurrent = "main";
  int zoneIndex = 0;

  // The counters of ResetGlobals.
  double playTime = 0;
  int treasureChestsOpened = 0;
  double spawnPlayerX = 672;
  double spawnPlayerY = 672;
  double freeScrollTimer = 0;
  std::array<int, 4> skullGalaxySocket{-4, -4, -4, -4};
  // The seven numbered puzzles' progress, slot by slot (quests/puzzles/puzzle_state.h); the fire
  // temple's pillars start wanting their first rune.
  std::array<double, 7> puzzle{0, 0, 0, 0, 0, 1, 0};
  // Ten minutes of frames.
  double marketRestock = 36000;
  bool slimeRitual = false;
  bool snailRitual = false;
  int assignedDroids = 0;
  // The museum's bundles: per bundle the donated counts of its ten entries, then its complete and
  // collected flags (crafting/museum/museum_state.h).
  std::array<std::array<int, 12>, 8> museumBundles{};
  // The player's one-off remarks already said, kept with the game: 0 buying land, 1 the first menu (which
  // also ends the island's open-menu hint), 3 skill points.
  std::array<bool, 4> hints{};
  // The small chests that the dungeons and towers place and that are still closed, by instance id.
  std::vector<int> smallChests = {100270, 100271, 100272, 100273, 100274, 100427, 100433, 100447, 100448,
                                  100701, 100720, 100721, 100722, 100900, 100901, 100902, 100903, 100904,
                                  101047, 101048, 101104, 101105, 101106, 101061, 101138, 101141, 101149,
                                  101150, 101170, 101171, 101176, 101195, 101202, 101634};
  // The secret walls not yet broken; a saved list keeps only ids of secretCompare, the full list.
  std::vector<int> secretRooms = kSecretWallIds;
  std::vector<int> secretCompare = kSecretWallIds;

  TILLWICK_FIELDS(GameState, NoFields, gameModifier, killVoidPortals, loadedGame, saveFile, skillReset,
                  gameMode, speedTime, speedRunComplete, uiScale, pinnedRecipe, pinnedRecipeType, bankCoins,
                  deathCount, deathMaximum, petType, asyncExit, zoneCurrent, zoneIndex, playTime,
                  treasureChestsOpened, spawnPlayerX, spawnPlayerY, freeScrollTimer, skullGalaxySocket,
                  puzzle, marketRestock, slimeRitual, snailRitual, assignedDroids, hints, secretRooms,
                  smallChests)
};

GameState& TheGame();

// Sets the counters above back to a new game's values; GameInit calls it after the run state.
void ResetGlobals();
// The run state and the counters both, as GameInit leaves them.
void ResetGameState();

// What the front end sets on its way into a game and the save system reads; it survives GameInit,
// which runs before a game is chosen.
struct GameEntry {
  // The save id of the zone to enter when the game room starts ("Tillwick.main" for the main island).
  std::string zoneLoadTarget;
  // A multiplayer client does not write full saves.
  bool doNotSave = false;
  bool cheatsEnabled = false;
  // Where a screen transition through the loading room goes next, by room name.
  std::string roomGotoTarget;
  // Cleared when the main menu first opens; later openings rebuild the content and the mods.
  bool firstBootup = true;
  // True while no mod has run: set by every finished compile of the mods; a loaded save may clear it.
  bool isPure = true;
  TILLWICK_FIELDS(GameEntry, NoFields, zoneLoadTarget, doNotSave, cheatsEnabled, roomGotoTarget, firstBootup,
                  isPure)
};

GameEntry& TheGameEntry();
