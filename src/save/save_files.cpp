/*
 * Builds and recognises the paths of a slot's files, writes several files as one step, and clears
 * up after a write that was cut short. While it works, WriteFilesStaged leaves ".staged" files
 * with new bytes and ".previous" files with old ones, and FinishInterruptedSave decides what to do
 * from which of them remain. That decision depends on the main file being the last one in the list
 * given to WriteFilesStaged. The write block, the fault settings and the operation count are plain
 * process-wide variables.
 */
#include "save/save_files.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/format.h"
#include "engine/io/files.h"

namespace {

bool saveWritesBlocked = false;
// Operations are numbered from 1; 0 never matches, because Faulted raises the count before
// comparing.
int faultAt = 0;
int killAt = 0;
int operations = 0;

// Counts one file operation of a staged write; true when it is the one that is to fail.
bool Faulted() {
  ++operations;
  if (operations == killAt) std::_Exit(kKilledExitCode);
  return operations == faultAt;
}
constexpr const char* kDiskFull = "no space left on the device";

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Asks for a point that is not first and letters everywhere else: "Tillwick.main" passes, while
// "..", "a/b.c" and "a.b.c" fail, so no folder separator or parent folder gets into a path.
bool IsPlainSaveId(std::string_view saveId) {
  const auto point = saveId.find('.');
  if (point == 0 || point == std::string_view::npos) return false;
  for (std::size_t i = 0; i < saveId.size(); ++i) {
    if (i != point && !IsLetter(saveId[i])) return false;
  }
  return true;
}

// A slot number written as decimal with no leading zeros.
std::optional<int> ParseSlot(std::string_view digits) {
  // Three digits at most keep the sum at 999 or less, so it cannot overflow; refusing "007" leaves
  // each slot one spelling.
  if (digits.empty() || digits.size() > 3 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
  int slot = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    slot = slot * 10 + (c - '0');
  }
  return IsSlotNumber(slot) ? std::optional(slot) : std::nullopt;
}

}  // namespace

bool IsSlotNumber(int slot) { return slot >= 0 && slot < kSaveSlots; }

std::string SlotFolder(int slot) { return Format("saveData{}", slot); }
std::string MainFilePath(int slot) { return SlotFolder(slot) + "/Data.cin"; }

std::optional<std::string> ZoneFilePath(int slot, std::string_view zoneSaveId) {
  if (!IsSlotNumber(slot) || !IsPlainSaveId(zoneSaveId)) return std::nullopt;
  return SlotFolder(slot) + "/Zones/" + std::string(zoneSaveId) + ".cin";
}

std::string OldSaveFilePath(int slot) { return Format("savefile{}.txt", slot); }
std::string OldSaveImagePath(int slot) { return Format("saveImage{}.png", slot); }

// Strips the path from both ends until the SaveID is left: "saveData12/Zones/Tillwick.main.cin"
// gives slot "12", then "Zones/Tillwick.main.cin", then "Tillwick.main".
bool IsSlotFilePath(std::string_view path) {
  constexpr std::string_view kPrefix = "saveData";
  if (!path.starts_with(kPrefix)) return false;
  path.remove_prefix(kPrefix.size());
  const auto slash = path.find('/');
  if (slash == std::string_view::npos || !ParseSlot(path.substr(0, slash))) return false;
  path.remove_prefix(slash + 1);
  if (path == "Data.cin") return true;
  constexpr std::string_view kZones = "Zones/";
  constexpr std::string_view kExtension = ".cin";
  if (!path.starts_with(kZones) || !path.ends_with(kExtension)) return false;
  path.remove_prefix(kZones.size());
  path.remove_suffix(kExtension.size());
  return IsPlainSaveId(path);
}

void SetStagedWriteFault(int failAt) {
  faultAt = failAt;
  operations = 0;
}
void SetStagedWriteKill(int at) {
  killAt = at;
  operations = 0;
}
int StagedWriteOperations() { return operations; }

void SetSaveWritesBlocked(bool blocked) { saveWritesBlocked = blocked; }
bool SaveWritesBlocked() { return saveWritesBlocked; }

// Works in three passes: stage, keep, move. With two files whose targets both exist, operations 1
// and 2 stage, 3 and 4 keep, 5 and 6 move; a target that does not exist yet takes no keeping
// operation.
IoStatus WriteFilesStaged(std::span<const FileWrite> files) {
  if (saveWritesBlocked) return IoStatus::Fail("saving is held back while an error is pending");
  struct Staged {
    std::filesystem::path from;
    std::filesystem::path to;
  };
  std::vector<Staged> staged;
  auto discard = [&staged] {
    std::error_code ignored;
    for (const Staged& file : staged) std::filesystem::remove(file.from, ignored);
  };
  for (const FileWrite& file : files) {
    const std::string stagePath = file.path + ".staged";
    auto target = ResolvePath(file.path, FileArea::Data);
    auto stage = ResolvePath(stagePath, FileArea::Data);
    if (!target || !stage) {
      discard();
      return IoStatus::Fail(Format("{}: {}", file.path, target ? stage.error : target.error));
    }
    IoStatus written = Faulted() ? IoStatus::Fail(kDiskFull) : FileWriteBytes(stagePath, file.bytes);
    if (!written) {
      discard();
      return IoStatus::Fail(Format("{}: {}", file.path, written.error));
    }
    staged.push_back({*stage, *target});
  }
  // Each target that exists keeps a second name until every move is done, so that a move that fails
  // halfway can put the earlier targets back.
  std::vector<std::filesystem::path> kept(staged.size());
  auto dropKept = [&kept] {
    std::error_code ignored;
    for (const auto& path : kept) {
      if (!path.empty()) std::filesystem::remove(path, ignored);
    }
  };
  for (std::size_t i = 0; i < staged.size(); ++i) {
    std::error_code error;
    // A new target has nothing to keep; its empty entry tells the undo loop below to delete it
    // rather than restore it.
    if (!std::filesystem::is_regular_file(staged[i].to, error)) continue;
    kept[i] = staged[i].to;
    kept[i] += ".previous";
    // A ".previous" name still there from before would make the hard link fail, since that call
    // does not replace an existing name.
    std::filesystem::remove(kept[i], error);
    std::filesystem::create_hard_link(staged[i].to, kept[i], error);
    // Some file systems have no hard links; a copy serves as well, and its result replaces the
    // link's error.
    if (error) std::filesystem::copy_file(staged[i].to, kept[i], error);
    if (Faulted()) error = std::make_error_code(std::errc::no_space_on_device);
    if (error) {
      std::error_code ignored;
      std::filesystem::remove(kept[i], ignored);
      kept[i].clear();
      dropKept();
      discard();
      return IoStatus::Fail(Format("{}: {}", files[i].path, error.message()));
    }
  }
  for (std::size_t i = 0; i < staged.size(); ++i) {
    std::error_code error;
    if (Faulted()) {
      error = std::make_error_code(std::errc::no_space_on_device);
    } else {
      // The rename replaces the target in one step, while the old bytes live on under the kept
      // name.
      std::filesystem::rename(staged[i].from, staged[i].to, error);
    }
    if (!error) continue;
    std::error_code ignored;
    // Undoes the moves before i; targets from i on were not touched yet, so they need only their
    // second names dropped.
    for (std::size_t done = 0; done < i; ++done) {
      if (kept[done].empty()) {
        std::filesystem::remove(staged[done].to, ignored);
      } else {
        std::filesystem::rename(kept[done], staged[done].to, ignored);
      }
    }
    // The first i staged files have already been moved, so only the rest are left for discard to
    // delete.
    staged.erase(staged.begin(), staged.begin() + static_cast<std::ptrdiff_t>(i));
    discard();
    dropKept();
    return IoStatus::Fail(Format("{}: {}", files[i].path, error.message()));
  }
  dropKept();
  return {};
}

IoStatus FinishInterruptedSave(int slot, const std::function<bool(std::span<const std::uint8_t>)>& whole) {
  if (!IsSlotNumber(slot)) return {};
  constexpr std::string_view kStaged = ".staged";
  constexpr std::string_view kKept = ".previous";
  const std::string mainPath = MainFilePath(slot);
  // The targets of the staged files, the main file last; the second names of targets.
  std::vector<std::string> staged;
  std::vector<std::string> kept;
  bool mainStaged = false;
  for (const std::string& folder : {SlotFolder(slot) + "/Zones", SlotFolder(slot)}) {
    auto names = DirectoryList(folder);
    if (!names) continue;
    for (const std::string& name : *names) {
      const std::string path = folder + "/" + name;
      if (name.ends_with(std::string(".cin") + std::string(kStaged))) {
        const std::string target = path.substr(0, path.size() - kStaged.size());
        if (target == mainPath) {
          mainStaged = true;
        } else {
          staged.push_back(target);
        }
      } else if (name.ends_with(std::string(".cin") + std::string(kKept))) {
        kept.push_back(path);
      }
    }
  }
  // With the main file moved last, a run cut off during the moves below still finds it staged next
  // time and goes forward again.
  if (mainStaged) staged.push_back(mainPath);
  if (staged.empty() && kept.empty()) return {};
  // Going forward takes a staged main file and the acceptance of every staged file; one that is
  // unreadable or refused ends the check and sends them all to deletion.
  bool forward = mainStaged;
  for (const std::string& target : staged) {
    if (!forward) break;
    auto bytes = FileReadBytes(target + std::string(kStaged));
    forward = bytes && whole(*bytes);
  }
  for (const std::string& target : staged) {
    const std::string from = target + std::string(kStaged);
    if (forward) {
      auto source = ResolvePath(from, FileArea::Data);
      auto destination = ResolvePath(target, FileArea::Data);
      std::error_code error;
      if (source && destination) std::filesystem::rename(*source, *destination, error);
      if (!source || !destination || error) {
        return IoStatus::Fail(Format("{} could not be moved into place: {}", target,
                                     !source        ? source.error
                                     : !destination ? destination.error
                                                    : error.message()));
      }
    } else if (IoStatus dropped = FileDelete(from); !dropped) {
      return dropped;
    }
  }
  // These hold older bytes that only WriteFilesStaged's own undoing uses. They can also be all
  // that remains, when the process ended after the last move.
  for (const std::string& path : kept) {
    if (IoStatus dropped = FileDelete(path); !dropped) return dropped;
  }
  return {};
}
