#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/io_result.h"

// Where a save slot's files live, and the one way the save system writes them.
//
// Slot N is the folder "saveDataN" with the main file "Data.cin" and one file per zone under "Zones/",
// named by the zone's SaveID. Earlier versions kept a whole slot in "savefileN.txt". Paths are built
// only from a slot number in range and from SaveIDs of the plain form "Source.name" (letters, one
// point), so nothing read from a file, a mod or the cloud can point a write outside the slot's folder.

inline constexpr int kSaveSlots = 200;

bool IsSlotNumber(int slot);
std::string SlotFolder(int slot);
std::string MainFilePath(int slot);
// Nothing for a zone SaveID that is not of the plain form.
std::optional<std::string> ZoneFilePath(int slot, std::string_view zoneSaveId);
inline constexpr std::string_view kMainZoneSaveId = "Tillwick.main";
std::string OldSaveFilePath(int slot);
std::string OldSaveImagePath(int slot);
// Whether a path has exactly the form the slot folders use ("saveDataN/Data.cin" or
// "saveDataN/Zones/Source.name.cin"), which is all that is taken from the cloud store.
bool IsSlotFilePath(std::string_view path);

// While the game has caught an error, or its error screen is up, nothing may be saved: the state being
// saved may be the broken one. The world loop holds this while an error is pending.
void SetSaveWritesBlocked(bool blocked);
bool SaveWritesBlocked();

struct FileWrite {
  std::string path;
  std::vector<std::uint8_t> bytes;
};

// Writes several files as one step: each is first staged whole beside its target, and only when every
// one is staged are they moved into place, in the order given. A move that fails puts the targets
// already moved back as they were, so a failure leaves every target unchanged; the error says which
// file and why.
IoStatus WriteFilesStaged(std::span<const FileWrite> files);

// A save the process was ended in the middle of, finished or undone before the slot is read. Once the
// main file is staged, every file of that save is (it is always the last one staged), so a staged main
// file that `whole` accepts, with the other staged files of the slot, is moved into place, the zone
// files first; without one, or when any staged file is not whole, the staged files are dropped and the
// slot keeps the save before. Either way the slot's files then come from one save, and the second
// names kept during the moves go.
IoStatus FinishInterruptedSave(int slot, const std::function<bool(std::span<const std::uint8_t>)>& whole);

// The disk failing under a staged write, on purpose: from now on the file operation numbered `failAt`
// (counted from 1 over every staged write, each staging, keeping and moving of a file) fails as a full
// disk would. 0 lets every operation through. Saving must survive a failure at any one of them.
void SetStagedWriteFault(int failAt);
// The process dying under a staged write: the operation numbered `killAt` (counted as above) ends the
// process with `kKilledExitCode` before it runs, so nothing of the write's own clearing up happens.
inline constexpr int kKilledExitCode = 86;
void SetStagedWriteKill(int killAt);
// The operations counted since the fault was last set.
int StagedWriteOperations();
