/*
 * Keeps two process-wide records as function-local statics, each built on first use. Both resets
 * assign into the existing GameState, so references from TheGame stay valid.
 */
#include "core/game_state.h"

GameState& TheGame() {
  static GameState state;
  return state;
}

TILLWICK_GLOBALS(GameState, TheGame());

void ResetGlobals() {
  // The values come from the struct's own initialisers, so a changed default carries over, but a
  // new counter needs its own line here.
  const GameState fresh;
  GameState& game = TheGame();
  game.playTime = fresh.playTime;
  game.treasureChestsOpened = fresh.treasureChestsOpened;
  game.spawnPlayerX = fresh.spawnPlayerX;
  game.spawnPlayerY = fresh.spawnPlayerY;
  game.freeScrollTimer = fresh.freeScrollTimer;
  game.skullGalaxySocket = fresh.skullGalaxySocket;
  game.puzzle = fresh.puzzle;
  game.marketRestock = fresh.marketRestock;
  game.slimeRitual = fresh.slimeRitual;
  game.snailRitual = fresh.snailRitual;
  game.assignedDroids = fresh.assignedDroids;
  game.museumBundles = fresh.museumBundles;
  game.hints = fresh.hints;
  game.smallChests = fresh.smallChests;
  game.secretRooms = fresh.secretRooms;
  game.secretCompare = fresh.secretCompare;
}

void ResetGameState() { TheGame() = GameState{}; }

GameEntry& TheGameEntry() {
  static GameEntry entry;
  return entry;
}

TILLWICK_GLOBALS(GameEntry, TheGameEntry());
