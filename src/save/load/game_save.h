#pragma once

#include <string>

#include "engine/runtime/instance.h"

// Saving the running game into the slot TheGame().saveFile. A full save writes the current zone's file
// and the slot's main file together, so either both are the new ones or both stay as they were. The
// quick save rewrites only the game-wide and character chunks of the main file.
//
// Nothing is written while an error is pending, nor for a game whose slot could not be read (it would
// overwrite a save the player may still get back), and a failed write is told to the player.

enum class SaveOutcome {
  // Written.
  Saved,
  // Not the moment: outside the island room, on a no-save marker, asleep, or nothing to rewrite.
  Refused,
  // Held back (an error is pending, or this game may not write its slot), or the write failed.
  Failed,
};

SaveOutcome SaveGame();
// The quick save.
SaveOutcome SaveGameOptions();
// The save made as the player leaves the island room for a room or zone from which the way back reloads
// the slot. True when the game was kept, or when there is nothing to keep (outside the island room, or a
// partner in the host's world, whose way is the host's). Otherwise the player hears why and the caller
// stays where it is: going on would bring back the progress of an older save, or another game's.
bool SaveBeforeLeaving();

// While `holds` says so (an NPC's reward waits for its dialogue to end, with the items already taken),
// a save is put off rather than written; RunDeferredSaves then makes the saves that were put off.
void SetSaveHold(bool (*holds)());
void RunDeferredSaves();

// A new game never takes a slot that holds another game: it moves to the lowest free one. Without a
// free slot the new game is played but not saved. False in that case.
bool ClaimSlotForNewGame();

// The PlayStation 4, Xbox One and Switch, whose saves drop the old single-file save and carry no mods' data
// back into the mods.
bool SavesOnConsole();

// Set when the slot of this game could not be loaded: until a new game or load, nothing is written.
void SetSlotWritesRefused(bool refused);

// The marker that land templates place where no full save may happen. It covers six times its 16 pixels
// in both directions, centred on itself, and goes once the player touches it.
class objDontSaveHere : public Instance {
 public:
  static constexpr double kHalfSize = 48;

  void OnCreate() override;
  void OnStep() override;
  void OnDraw() override {}

  bool Covers(double pointX, double pointY) const;
};
