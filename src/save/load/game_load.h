#pragma once

#include <optional>
#include <string>
#include <string_view>

// Turning a save slot back into a running game. The game room's start calls ZoneLoadInit when the game
// was entered from a save: the slot's main file and the current zone's file are read and checked whole
// first, and only a slot that reads cleanly is applied, the game-wide state, then the character, then
// the zone, then the version patches. A slot that does not read is never played as a fresh game: the
// player is told, nothing is written to the slot for the rest of this game, and the game goes back to
// the main menu where there is one.

enum class LoadOutcome {
  // The game is the saved one.
  Loaded,
  // The slot could not be read; the game was left as the room start made it.
  Refused,
};

struct LoadResult {
  LoadOutcome outcome = LoadOutcome::Refused;
  // Why a slot was refused, for the log and the drive tool.
  std::string error;
};

// Loads TheGame().saveFile into the game room that is starting, for the zone made current
// (SetCurrentZone) before: the main island needs its zone file; any other zone is rebuilt from its file
// when the slot has one, and otherwise was just laid out and takes only the game-wide state and the
// character.
LoadResult ZoneLoadInit();
// Whether the slot in use keeps a file of the zone (its SaveID).
bool ZoneFileKept(std::string_view zoneSaveId);
// The SaveID of the zone the slot's last save was made in; nothing when the main file does not read.
std::optional<std::string> SavedZoneCurrent(int slot);
// What the last load gave.
const LoadResult& LastLoad();

// A slot that holds the character of a partner who joined another's game with it new: a main file that
// says its island was never laid, and no island file. Its first game alone lays a new island around the
// character. Any other slot without its island file is damaged.
bool NewPartnerSlot(int slot);
// The character of such a slot, onto the new game's player: the character record and the player's own
// values among the game-wide ones. False, refusing the slot as ZoneLoadInit does, when the file does not
// read.
bool LoadNewPartnerCharacter();

// The character only, for rooms other than the island and after the content was rebuilt: GLOB and CHAR
// of the slot's main file are applied; the zone is not touched. False when the file does not read.
bool LoadPlayer(bool inGameRoom);
bool ReloadGame();

// The way in from a chosen slot: the per-game state is reset, the slot chosen, and the game room
// (re)started, whose start loads it (and migrates a slot that holds only an old save file). False,
// changing nothing, when the slot holds no save.
bool ContinueGame(int slot);
