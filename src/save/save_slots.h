#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/launch_options.h"
#include "engine/io/io_result.h"

class ContentRegistry;

// The data side of the save list: which slots hold a save, what each row shows, which slot a new game
// takes, and deleting a slot. A slot holds the chunked save (its "Data.cin") or an old single-file save;
// where both exist the chunked save counts.

// True when the slot has its "Data.cin" or an old save file.
bool SaveFileExists(int slot);

// What a row of the save list shows of one slot.
struct SlotSummary {
  int slot = 0;
  double gameMode = 0;
  double level = 0;
  double playTime = 0;
  // As stored: decimal text in the chunked save.
  std::string coins;
  // The SaveIDs of the worn cosmetics: head, body, back, wings. Empty for an old save.
  std::array<std::string, 4> cosmetics;
  bool cheats = false;
  bool pure = true;
  // The mods that were active at the save.
  std::vector<std::string> activeModIds;
  // The save's time in Unix seconds where it has one, else the slot number: the list's sort key.
  double timestamp = 0;
  bool old = false;
};

// The localisation key of a game mode's name.
std::string GameModeNameKey(double gameMode);

// Reads the row of one slot. Only GLOB and KEYS of a chunked save are unpacked. Fails for a slot without
// a save and for one that cannot be read (damaged container, no GLOB, an old file that does not decode).
IoResult<SlotSummary> ReadSlotSummary(int slot, const ContentRegistry& content, Platform platform);

struct SlotList {
  // Newest first; equal timestamps by the higher slot first.
  std::vector<SlotSummary> rows;
  // The lowest slot in which neither save file exists. A slot whose file exists but cannot be read is
  // never offered; without a free slot there is no new game.
  std::optional<int> freeSlot;
};

SlotList BuildSlotList(const ContentRegistry& content, Platform platform);

// Whether a slot may start a game with mods active without asking: only impure or cheat saves go
// straight in when the running game has mods.
bool SlotIsPure(const SlotSummary& summary);

// Deletes a slot's chunked save: every zone file, then the main file last, so a slot cut short by a
// crash still shows as used rather than handing stale zone files to a new game. Other files of the
// folders stay. A slot without "Data.cin" loses its old save file and picture instead. Each chunked file
// removed is queued for removal from the cloud store as well; `deleted` gets the paths removed.
IoStatus SaveDelete(int slot, std::vector<std::string>* deleted = nullptr);

// The deletion the list confirmed and runs at the end of its step. The request is taken when it runs,
// so a later refresh of the list cannot delete the slot again.
class PendingSlotDeletion {
 public:
  void Request(int slot) { slot_ = slot; }
  bool Pending() const { return slot_.has_value(); }
  // Deletes the requested slot, if any, and forgets it.
  IoStatus Run(std::vector<std::string>* deleted = nullptr);

 private:
  std::optional<int> slot_;
};

// Before a slot is played: its main file and the zone files it needs (the current zone and the main
// island) must read whole; a slot that holds only an old save file must decode. A damaged or missing file is
// an error with the reason, and the caller loads nothing, writes nothing, and never starts a fresh game in
// its place.
IoStatus ValidateSlotForLoad(int slot, const ContentRegistry& content);
