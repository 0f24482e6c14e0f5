/*
 * Reads what the slot list shows of each save, deletes slots, and checks a slot before it is
 * loaded. A slot comes in two forms, a folder with a main file or a single old file, and where
 * both exist the main file decides. BuildSlotList asks ReadSlotSummary about each occupied slot,
 * and that picks the reader for the slot's form. ValidateSlotForLoad goes further and parses every
 * chunk of the files it checks. Only PendingSlotDeletion remembers anything between calls: the
 * slot to delete, until Run.
 */
#include "save/save_slots.h"

#include <algorithm>
#include <cmath>

#include "content/content_registry.h"
#include "engine/base/format.h"
#include "engine/io/files.h"
#include "input/logical_input.h"
#include "save/game_save_files.h"
#include "save/legacy_save.h"
#include "save/mobile_cloud.h"
#include "save/save_container.h"
#include "save/save_files.h"

namespace {

IoResult<SlotSummary> ReadChunkedSummary(int slot, const ContentRegistry& content) {
  using Result = IoResult<SlotSummary>;
  auto bytes = FileReadBytes(MainFilePath(slot));
  if (!bytes) return Result::Fail(bytes.error);
  // Just GLOB is kept from this load, so a damaged record in another chunk does not cost the slot
  // its row.
  const std::string_view wanted[] = {"GLOB"};
  auto container = SaveContainer::Load(*bytes, content, wanted);
  if (!container) return Result::Fail(container.error);
  const SaveChunk* glob = container->Find("GLOB");
  if (!glob) return Result::Fail(Format("{} has no GLOB chunk", MainFilePath(slot)));
  auto fields = glob->Parse();
  if (!fields) return Result::Fail(fields.error);

  SlotSummary summary{.slot = slot};
  auto number = [&](std::string_view key, double fallback) {
    const double* value = fields->Number(key);
    return value ? *value : fallback;
  };
  summary.gameMode = number("GameMode", 0);
  summary.level = number("PlayerLevel", 0);
  summary.playTime = number("Playtime", 0);
  if (const std::string* coins = fields->Text("Coins")) summary.coins = *coins;
  auto wear = [&summary](const SaveValue::Texts* cosmetics) {
    if (!cosmetics) return;
    // Emptied first, so a partner with two cosmetics does not keep the third and fourth of the
    // game-wide state; entries past four are dropped.
    summary.cosmetics = {};
    for (std::size_t i = 0; i < std::min<std::size_t>(4, cosmetics->size()); ++i)
      summary.cosmetics[i] = (*cosmetics)[i];
  };
  wear(fields->TextArray("CosmeticData"));
  // A partner's save in another's game keeps the player's own values with its character. A character
  // that does not read leaves the row as the game-wide state gives it.
  summary.timestamp = number("Timestamp", slot);
  const std::string_view character[] = {"CHAR"};
  const auto withCharacter = SaveContainer::Load(*bytes, content, character);
  if (const SaveChunk* chunk = withCharacter ? withCharacter->Find("CHAR") : nullptr) {
    // PartnerLevel marks a partner's save; without it the other partner keys are not looked at.
    if (auto partner = chunk->Parse(); partner && partner->Number("PartnerLevel")) {
      summary.level = *partner->Number("PartnerLevel");
      if (const std::string* coins = partner->Text("PartnerCoins")) summary.coins = *coins;
      wear(partner->TextArray("PartnerCosmetics"));
      // A game played as a partner since counts by that save's time.
      if (const double* at = partner->Number("PartnerTimestamp"); at && std::isfinite(*at))
        summary.timestamp = std::max(summary.timestamp, *at);
    }
  }
  // A file without these keys counts as pure and played without cheats, because the fallbacks are
  // 0 and 1.
  summary.cheats = number("CheatsEnabled", 0) != 0;
  summary.pure = number("Pure", 1) != 0;
  if (const auto* ids = fields->TextArray("ActiveModIDs")) summary.activeModIds = *ids;
  return summary;
}

IoResult<SlotSummary> ReadOldSummary(int slot, Platform platform) {
  using Result = IoResult<SlotSummary>;
  auto bytes = FileReadBytes(OldSaveFilePath(slot));
  if (!bytes) return Result::Fail(bytes.error);
  auto document = DecodeLegacySave(*bytes, platform);
  if (!document) return Result::Fail(document.error);
  const LegacySummary old = SummarizeLegacySave(*document);
  // The slot number stands in for a timestamp: old saves in slots 3 and 8 get 3 and 8, so slot 8
  // is listed before slot 3.
  return SlotSummary{.slot = slot,
                     .gameMode = old.gameMode,
                     .level = old.level,
                     .playTime = old.playTime,
                     .coins = Format("{}", old.coins),
                     .timestamp = static_cast<double>(slot),
                     .old = true};
}

// Load checks the container's layout and Validate parses the records in its chunks; a file passes
// only when both succeed. Each failure carries the path, since a caller checks several files in a
// row.
IoStatus CheckFile(const std::string& path, const ContentRegistry& content) {
  if (!FileExists(path)) return IoStatus::Fail(Format("{} is missing", path));
  auto bytes = FileReadBytes(path);
  if (!bytes) return IoStatus::Fail(Format("{}: {}", path, bytes.error));
  auto container = SaveContainer::Load(*bytes, content);
  if (!container) return IoStatus::Fail(Format("{}: {}", path, container.error));
  if (IoStatus valid = container->Validate(); !valid)
    return IoStatus::Fail(Format("{}: {}", path, valid.error));
  return {};
}

}  // namespace

bool SaveFileExists(int slot) {
  return IsSlotNumber(slot) && (FileExists(MainFilePath(slot)) || FileExists(OldSaveFilePath(slot)));
}

// Anything but exactly 1, 2 or 3 gets the classic name, including the 0 that a summary uses for a
// missing mode.
std::string GameModeNameKey(double gameMode) {
  if (gameMode == 1) return "uiSingleIslandName";
  if (gameMode == 2) return "uiSpeedRunName";
  if (gameMode == 3) return "uiHardModeName";
  return "uiClassicName";
}

IoResult<SlotSummary> ReadSlotSummary(int slot, const ContentRegistry& content, Platform platform) {
  if (!IsSlotNumber(slot)) return IoResult<SlotSummary>::Fail(Format("{} is not a save slot", slot));
  if (FileExists(MainFilePath(slot))) return ReadChunkedSummary(slot, content);
  if (FileExists(OldSaveFilePath(slot))) return ReadOldSummary(slot, platform);
  return IoResult<SlotSummary>::Fail(Format("slot {} holds no save", slot));
}

SlotList BuildSlotList(const ContentRegistry& content, Platform platform) {
  SlotList list;
  for (int slot = 0; slot < kSaveSlots; ++slot) {
    if (!SaveFileExists(slot)) {
      // Later empty slots do not replace the lowest one.
      if (!list.freeSlot) list.freeSlot = slot;
      continue;
    }
    // A save that cannot be read gets no row, yet its slot is not offered as free either: with
    // slot 0 damaged and slot 1 empty, the free slot is 1.
    if (auto summary = ReadSlotSummary(slot, content, platform)) list.rows.push_back(std::move(*summary));
  }
  // Newest first; equal times put the higher slot first.
  std::stable_sort(list.rows.begin(), list.rows.end(), [](const SlotSummary& a, const SlotSummary& b) {
    return a.timestamp != b.timestamp ? a.timestamp > b.timestamp : a.slot > b.slot;
  });
  return list;
}

bool SlotIsPure(const SlotSummary& summary) { return !summary.cheats && summary.pure; }

// Stops at the first failure; `deleted`, when given, then lists just the files that had gone by
// that point. A slot number out of range, or a file that is not there, counts as done.
IoStatus SaveDelete(int slot, std::vector<std::string>* deleted) {
  if (!IsSlotNumber(slot)) return {};
  auto remove = [&](const std::string& path) -> IoStatus {
    if (!FileExists(path)) return {};
    if (IoStatus done = FileDelete(path); !done) return IoStatus::Fail(Format("{}: {}", path, done.error));
    if (deleted) deleted->push_back(path);
    return {};
  };
  const std::string mainPath = MainFilePath(slot);
  if (!FileExists(mainPath)) {
    if (IoStatus done = remove(OldSaveFilePath(slot)); !done) return done;
    return remove(OldSaveImagePath(slot));
  }
  const std::string folder = SlotFolder(slot);
  std::vector<std::string> files;
  // What a save cut off by the game's end left beside its files goes first; the cloud never had it.
  std::vector<std::string> leftovers;
  for (const std::string& sub : {folder, folder + "/Zones"}) {
    auto names = DirectoryList(sub);
    if (!names) continue;
    for (const std::string& name : *names) {
      if (name.ends_with(".cin") && sub + "/" + name != mainPath) files.push_back(sub + "/" + name);
      if (name.ends_with(".cin.staged") || name.ends_with(".cin.previous"))
        leftovers.push_back(sub + "/" + name);
    }
  }
  // Left behind, a whole staged main file would let FinishInterruptedSave bring the slot back
  // after its deletion.
  for (const std::string& path : leftovers) {
    if (IoStatus done = remove(path); !done) return done;
  }
  // The main file goes last: while it stands the slot still counts as taken, so a deletion that
  // failed halfway can be run again and takes this same branch.
  files.push_back(mainPath);
  for (const std::string& path : files) {
    if (IoStatus done = remove(path); !done) return done;
    // Gone here, it goes from the cloud too; an old save file was never sent there.
    RemoveFileFromMobileCloud(path);
  }
  return {};
}

IoStatus PendingSlotDeletion::Run(std::vector<std::string>* deleted) {
  if (!slot_) return {};
  const int slot = *slot_;
  // Cleared before the deletion, so one request runs once, whether it succeeds or fails.
  slot_.reset();
  return SaveDelete(slot, deleted);
}

IoStatus ValidateSlotForLoad(int slot, const ContentRegistry& content) {
  if (!IsSlotNumber(slot)) return IoStatus::Fail(Format("{} is not a save slot", slot));
  const std::string mainPath = MainFilePath(slot);
  // An old save is read whole before its migration starts.
  if (!FileExists(mainPath) && FileExists(OldSaveFilePath(slot))) {
    auto document = LoadLegacySlot(slot, GameInput().platform);
    return document ? IoStatus{} : IoStatus::Fail(Format("{}: {}", OldSaveFilePath(slot), document.error));
  }
  if (IoStatus main = CheckFile(mainPath, content); !main) return main;
  auto container = SaveContainer::Load(*FileReadBytes(mainPath), content);
  // CheckFile looks at the chunks a file has, not at which it lacks, so these two are asked for by
  // name.
  for (const char* chunk : {"GLOB", "CHAR"}) {
    if (!container->Find(chunk)) return IoStatus::Fail(Format("{} has no {} chunk", mainPath, chunk));
  }
  auto header = ReadMainFileHeader(*container);
  if (!header) return IoStatus::Fail(Format("{}: {}", mainPath, header.error));
  // The zone's SaveID comes out of the file, so ZoneFilePath checks its form before it becomes
  // part of a path.
  const auto currentPath = ZoneFilePath(slot, header->zoneCurrent);
  if (!currentPath) {
    return IoStatus::Fail(
        Format("{} names the zone \"{}\", which is no zone", mainPath, header->zoneCurrent));
  }
  if (IoStatus checked = CheckFile(*currentPath, content); !checked) return checked;
  // The main zone's file is needed even when zoneCurrent names another zone; when it names the
  // main zone, the same file is checked twice. Other zone files are not looked at.
  return CheckFile(*ZoneFilePath(slot, kMainZoneSaveId), content);
}
