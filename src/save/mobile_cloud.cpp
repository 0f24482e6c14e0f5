/*
 * Keeps the device's save slot files and statistics file in step with the player's cloud storage.
 * Changed and deleted paths are queued, sent from OnStep, and noted in two pending lists that are
 * mirrored on disk, so that a change the cloud has not confirmed outlives the run. OnAsync takes
 * the answers: it strikes confirmed paths from the lists, counts transfers down, and hands the
 * cloud's listing to Synchronise, which settles each slot in turn. The pending lists must be read
 * back before a synchronisation starts, because the choice between two copies of a slot consults
 * them. Two counters tell whether downloads or uploads are still running.
 */
#include "save/mobile_cloud.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "content/content_registry.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/io/ini_file.h"
#include "engine/io/json.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/world.h"
#include "frontend/save_select.h"
#include "input/logical_input.h"
#include "platform/achievements.h"
#include "platform/cloud_files.h"
#include "save/game_save_files.h"
#include "save/save_container.h"
#include "save/save_files.h"
#include "save/save_slots.h"
#include "world/notices.h"
#include "world/world_control.h"

TILLWICK_KIND(MobileCloud, {.visible = false, .persistent = true});

namespace {

constexpr std::string_view kStatsSection = "userStats";
constexpr std::string_view kPendingSection = "Files";
constexpr std::string_view kMainFileSuffix = "/Data.cin";
// A cloud copy must have been played this many frames longer than the device's to win.
constexpr double kPlayedTimeSlack = 3;

// Only numbers of GLOB are read here, which need no content; the game's is used once it is built.
const ContentRegistry& ReadingContent() {
  // Static because the reference is handed out: a local registry would be gone by the time the
  // caller used it.
  static const ContentRegistry none;
  const ContentRegistry* content = GameContent();
  return content ? *content : none;
}

bool OnAndroid() { return GameInput().platform == Platform::Android; }

void NameSaveArea() {
  // Other platforms need no folder named, so callers use this without a platform check of their
  // own.
  if (OnAndroid()) CloudSetLocalFolder(DataFolder().string());
}

// What the cloud may name: the files of the slot folders and the statistics file, nothing else.
bool CloudPathAllowed(std::string_view path) { return path == kUserStatsFile || IsSlotFilePath(path); }

// The slot of a folder "saveDataN"; nothing for any other name.
std::optional<int> SlotOfFolder(std::string_view folder) {
  constexpr std::string_view kPrefix = "saveData";
  if (!folder.starts_with(kPrefix)) return std::nullopt;
  const std::string_view digits = folder.substr(kPrefix.size());
  // Each slot has one accepted spelling: "saveData07" is refused for its leading zero, while a
  // lone "0" goes on to the slot number check. Three digits at most also keep the number well
  // within an int.
  if (digits.empty() || digits.size() > 3 || (digits.size() > 1 && digits.front() == '0'))
    return std::nullopt;
  int slot = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), slot);
  // from_chars stops at the first character that is no digit and still reports success, so
  // "saveData1x" would pass as slot 1 if the end were not compared too.
  if (error != std::errc() || end != digits.data() + digits.size() || !IsSlotNumber(slot))
    return std::nullopt;
  return slot;
}

// Reads back what ListToText wrote. Empty text gives an empty list quietly; other text that is no
// JSON array gives an empty list and a warning.
std::vector<std::string> ListFromText(std::string_view text) {
  std::vector<std::string> list;
  const JsonParseResult parsed = JsonParse(text);
  if (!parsed || !parsed.value.IsArray()) {
    if (!text.empty()) LogWarning("A list of {} cannot be read and is passed over", kCloudPendingFile);
    return list;
  }
  for (const JsonValue& path : parsed.value.Items()) {
    // Entries are dropped one by one: a value that is no string or names a path outside the
    // allowed ones does not cost the rest of the list.
    if (path.IsString() && CloudPathAllowed(path.AsString())) list.push_back(path.AsString());
  }
  return list;
}

// An ini entry holds a single text, so the whole list is packed into it as a JSON array.
std::string ListToText(const std::vector<std::string>& list) {
  JsonValue array = JsonValue::MakeArray();
  for (const std::string& path : list) array.Push(path);
  return JsonWrite(array);
}

// Both lists as they stand; the file goes once nothing is pending.
void WritePending(const MobileCloud& cloud) {
  if (cloud.pendingToSaveFiles.empty() && cloud.pendingToDeleteFiles.empty()) {
    if (FileExists(kCloudPendingFile)) {
      // A failure leaves the old entries on disk, and they would be read and sent again at the
      // next start.
      if (IoStatus gone = FileDelete(kCloudPendingFile); !gone)
        LogWarning("{} could not be removed: {}", kCloudPendingFile, gone.error);
    }
    return;
  }
  // The file is built anew from both lists, so a path struck from memory disappears from the disk
  // as well.
  IniFile file;
  file.Set(kPendingSection, "Save", ListToText(cloud.pendingToSaveFiles));
  file.Set(kPendingSection, "Delete", ListToText(cloud.pendingToDeleteFiles));
  if (IoStatus written = file.Save(kCloudPendingFile); !written)
    LogWarning("The cloud's pending files could not be kept: {}", written.error);
}

bool Contains(const std::vector<std::string>& list, std::string_view path) {
  return std::find(list.begin(), list.end(), path) != list.end();
}

}  // namespace

// Does not touch the disk when the path is not listed. Erasing one match is enough, because
// AddCloudFile and ReadPending keep a path at most once in a list.
void RemoveCloudFile(MobileCloud& cloud, std::string_view path, bool save) {
  std::vector<std::string>& list = save ? cloud.pendingToSaveFiles : cloud.pendingToDeleteFiles;
  const auto found = std::find(list.begin(), list.end(), path);
  if (found == list.end()) return;
  list.erase(found);
  WritePending(cloud);
}

// Leaves the path in exactly one list, since the latest change is the one that counts: a file
// saved and then deleted is pending only as a deletion. The new entry is written before the
// opposite one is struck, so a run that ends in between finds the path in both lists and not in
// neither.
void AddCloudFile(MobileCloud& cloud, std::string_view path, bool save) {
  std::vector<std::string>& list = save ? cloud.pendingToSaveFiles : cloud.pendingToDeleteFiles;
  if (!Contains(list, path)) {
    list.emplace_back(path);
    WritePending(cloud);
  }
  RemoveCloudFile(cloud, path, !save);
}

namespace {

// Merges the file into the lists in memory and skips duplicates, so entries already noted in this
// run are kept.
void ReadPending(MobileCloud& cloud) {
  if (!FileExists(kCloudPendingFile)) return;
  auto file = IniFile::Load(kCloudPendingFile);
  if (!file) {
    LogWarning("{} cannot be read: {}", kCloudPendingFile, file.error);
    return;
  }
  for (const bool save : {true, false}) {
    std::vector<std::string>& list = save ? cloud.pendingToSaveFiles : cloud.pendingToDeleteFiles;
    for (std::string& path : ListFromText(file->Get(kPendingSection, save ? "Save" : "Delete", ""))) {
      if (!Contains(list, path)) list.push_back(std::move(path));
    }
  }
}

// The played time of the slot a file belongs to, as its main file keeps it; a file resent in a later
// run must not go up marked with that run's time.
double StoredPlayedTime(std::string_view path) {
  const std::size_t slash = path.find('/');
  const std::optional<int> slot =
      slash == std::string_view::npos ? std::nullopt : SlotOfFolder(path.substr(0, slash));
  // A path outside the slot folders, such as the statistics file, and a slot whose main file is
  // gone have no time of their own, so the running game's is used.
  if (!slot || !FileExists(MainFilePath(*slot))) return TheGame().playTime;
  const auto bytes = FileReadBytes(MainFilePath(*slot));
  const std::string_view wanted[] = {"GLOB"};
  // Each step turns into a failure when the one before it failed, so the single test of "played"
  // at the end covers an unreadable file, a missing chunk and a missing field alike.
  auto container =
      bytes ? SaveContainer::Load(*bytes, ReadingContent(), wanted) : IoResult<SaveContainer>::Fail("");
  const SaveChunk* glob = container ? container->Find("GLOB") : nullptr;
  const auto fields = glob ? glob->Parse() : IoResult<SaveFields>::Fail("");
  const double* played = fields ? fields->Number("Playtime") : nullptr;
  return played ? *played : TheGame().playTime;
}

// Sending does not shorten the lists; a path leaves them only when OnAsync hears that it arrived.
// The played time is set anew before each upload, because the pending files may belong to
// different slots.
void SendPendingAgain(MobileCloud& cloud) {
  for (const std::string& path : cloud.pendingToSaveFiles) {
    CloudSetPlayedTime(StoredPlayedTime(path));
    CloudUploadFileAgain(path);
    ++cloud.cloudCountUpload;
  }
  for (const std::string& path : cloud.pendingToDeleteFiles) {
    CloudDeleteFile(path);
    ++cloud.cloudCountUpload;
  }
}

}  // namespace

void CheckPendingCloudFiles(MobileCloud& cloud) {
  ReadPending(cloud);
  SendPendingAgain(cloud);
}

bool ContainPendingCloudFile(const MobileCloud& cloud, std::string_view name) {
  const auto within = [name](const std::string& path) {
    // The name matches a path itself or a folder above it. The slash keeps slots apart:
    // "saveData1" matches "saveData1/Data.cin" but not "saveData10/Data.cin". The length is tested
    // first so that the index stays inside the path.
    return path == name || (path.size() > name.size() && path.starts_with(name) && path[name.size()] == '/');
  };
  // A pending deletion counts as much as a pending upload, as both mean the cloud does not yet
  // know the device's state.
  return std::any_of(cloud.pendingToSaveFiles.begin(), cloud.pendingToSaveFiles.end(), within) ||
         std::any_of(cloud.pendingToDeleteFiles.begin(), cloud.pendingToDeleteFiles.end(), within);
}

namespace {

// Booleans read as 1 or 0, so a flag such as "isDeleted" may arrive as either type. A missing
// value or one of another type gives the fallback.
double NumberOf(const JsonValue& event, std::string_view key, double fallback = 0) {
  const JsonValue* value = event.Find(key);
  if (!value) return fallback;
  if (value->IsNumber()) return value->AsNumber();
  if (value->IsBool()) return value->AsBool() ? 1 : 0;
  return fallback;
}

std::string TextOf(const JsonValue& event, std::string_view key) {
  const JsonValue* value = event.Find(key);
  return value && value->IsString() ? value->AsString() : std::string();
}

void LoadStats(MobileCloud& cloud) {
  // Reset first, so that a missing or unreadable file leaves both scores at -1, which
  // RecordBestTime takes as no time yet.
  cloud.userSingleIslandScore = -1;
  cloud.userSpeedrunScore = -1;
  cloud.username.clear();
  if (!FileExists(kUserStatsFile)) return;
  auto file = IniFile::Load(kUserStatsFile);
  if (!file) {
    LogWarning("{} cannot be read: {}", kUserStatsFile, file.error);
    return;
  }
  const auto number = [&](std::string_view key) {
    const std::string text = file->Get(kStatsSection, key, "-1");
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The number must reach the end of the text, so "12abc" counts as no score. A NaN, the one
    // value unequal to itself, is turned into -1 as well.
    return end && *end == '\0' && value == value ? value : -1.0;
  };
  cloud.userSingleIslandScore = number("singleIslandScore");
  cloud.userSpeedrunScore = number("speedrunScore");
  cloud.username = file->Get(kStatsSection, "username", "");
}

void RefreshSaveLists() {
  // The lists rebuild their rows at the end of their step; no deletion of theirs runs again.
  TheWorld().ForEach<uiSaveSelect>([](uiSaveSelect& list) { list.saveDeleteDelayed = true; });
}

// Each pull counted here is matched by one answer in OnAsync, which lowers the count and refreshes
// the save lists when the last is in.
void PullFolder(MobileCloud& cloud, std::string_view folder) {
  NameSaveArea();
  CloudPullFolder(folder);
  ++cloud.cloudCountDownload;
}

}  // namespace

void ResolveCloudSaveConflict(MobileCloud& cloud, std::span<const std::uint8_t> local, bool loaded,
                              std::string_view folder, bool deletedInCloud, double cloudModifiedAt,
                              double cloudPlayedTime) {
  // A local file that could not be read is left as it is: without its times there is nothing to
  // compare.
  if (!loaded) return;
  const std::optional<int> slot = SlotOfFolder(folder);
  if (!slot) return;
  const std::string_view wanted[] = {"GLOB"};
  auto container = SaveContainer::Load(local, ReadingContent(), wanted);
  const SaveChunk* glob = container ? container->Find("GLOB") : nullptr;
  auto fields = glob ? glob->Parse() : IoResult<SaveFields>::Fail("no GLOB chunk");
  if (!container || !fields) {
    // Nothing says which copy is newer; the device's is never given up on a guess.
    LogWarning("{} on this device is not a readable save; the cloud's copy is not compared with it", folder);
    return;
  }
  // A missing "Playtime" counts as 0. A missing "Timestamp" takes the cloud's own time, and since
  // the test below accepts equal times, a deletion in the cloud is then carried out here.
  const double* played = fields->Number("Playtime");
  const double* stamp = fields->Number("Timestamp");
  const double localPlayed = played ? *played : 0;
  const double localTimestamp = stamp ? *stamp : cloudModifiedAt;
  LogDebug("cloud conflict {}: deleted {}, cloud time {}, local time {}, cloud played {}, local played {}",
           folder, deletedInCloud, cloudModifiedAt, localTimestamp, cloudPlayedTime, localPlayed);
  if (deletedInCloud) {
    // The deletion holds only if the device has not saved since: with a cloud time of 500, a save
    // stamped 450 is deleted and one stamped 600 stays.
    if (cloudModifiedAt >= localTimestamp) {
      if (IoStatus deleted = SaveDelete(*slot); !deleted)
        LogWarning("{} was deleted in the cloud but not here: {}", folder, deleted.error);
    }
    return;
  }
  // With 1000 played here, a cloud copy at 1003 is ignored and one at 1004 is pulled. A pending
  // change in the folder also keeps the device's copy, which would otherwise be overwritten before
  // the cloud had received it.
  if (cloudPlayedTime <= localPlayed + kPlayedTimeSlack || ContainPendingCloudFile(cloud, folder)) {
    LogDebug("used local file {}", folder);
    return;
  }
  PullFolder(cloud, folder);
}

// Gives the first instance found, or null when there is none, so callers must test the result.
MobileCloud* TheMobileCloud() {
  MobileCloud* found = nullptr;
  TheWorld().ForEach<MobileCloud>([&](MobileCloud& cloud) {
    if (!found) found = &cloud;
  });
  return found;
}

// Calling this again does nothing while an instance exists; a second one would hold its own lists
// and counters.
void MobileCloudCreate() {
  if (!TheMobileCloud()) Create<MobileCloud>(0, 0);
}

// A player already signed in gets the synchronisation at once. Otherwise the sign-in is only
// started here, and SignedIn goes through the same steps when OnAsync receives the answer.
void MobileCloud::OnCreate() {
  LoadStats(*this);
  if (GamesServicesAvailable()) {
    if (GamesServicesSignedIn()) {
      // The 1 stands for the synchronisation itself, so CloudDownloadsRunning is already true
      // while the listing is awaited. Synchronise sets the count back to 0 before it counts the
      // real pulls.
      cloudCountDownload = 1;
      NameSaveArea();
      CheckPendingCloudFiles(*this);
      cloud_sync_id = CloudStartSynchronise();
      connected = true;
    } else {
      GamesServicesStartSignIn();
    }
  }
  if (OnAndroid()) {
    // The key is the position in the list, so reordering the ids would change which feat number
    // each belongs to.
    const auto& ids = AndroidAchievementIds();
    for (std::size_t feat = 0; feat < ids.size(); ++feat)
      andoridAchivements[static_cast<int>(feat)] = ids[feat];
  }
}

void MobileCloud::SignedIn(bool withPlayer) {
  // Set even without a player: it records that the sign-in was answered. OnAsync then ignores
  // further answers, and changes are queued and noted as pending from here on.
  connected = true;
  if (!withPlayer) {
    LogDebug("Unable to log in to Google Play Games / Game Center");
    return;
  }
  cloudCountDownload = 1;
  NameSaveArea();
  CheckPendingCloudFiles(*this);
  cloud_sync_id = CloudStartSynchronise();
}

void MobileCloud::OnStep() {
  // Taken before the loops, which leave both queues empty.
  const bool sending = !filesToSendToCloud.empty() || !filesToRemoveFromCloud.empty();
  // The queue is emptied before it is walked, so a path queued during a send waits for the next
  // step and does not alter the list under the loop.
  for (const std::string& path : std::exchange(filesToSendToCloud, {})) {
    CloudUploadFile(path);
    ++cloudCountUpload;
  }
  for (const std::string& path : std::exchange(filesToRemoveFromCloud, {})) {
    CloudDeleteFile(path);
    ++cloudCountUpload;
  }
  // The save icon plays while anything is on its way, and starts again each time it has gone.
  if (cloudCountUpload > 0 && TheWorldControl()) {
    const SaveIcon& icon = TheSaveIcon();
    if (sending || (!icon.play && icon.flash <= 0 && icon.alpha <= 0)) SaveIconStart(true);
  }
}

void MobileCloud::OnAsync(const AsyncEvent& event) {
  const JsonValue* payload = event.Payload<JsonValue>();
  if (!payload || !payload->IsObject()) return;
  if (event.kind == AsyncKind::Social) {
    // The sign-in's answer; the game asks only once, and only while not connected.
    if (NumberOf(*payload, "id", -1) != kGamesSignInAnswer || connected) return;
    username = TextOf(*payload, "name");
    // A player id of "-1" is the answer of a sign-in that brought no player.
    SignedIn(TextOf(*payload, "playerid") != "-1");
    return;
  }
  if (event.kind != AsyncKind::Cloud) return;
  const std::string type = TextOf(*payload, "evenType");
  const double status = NumberOf(*payload, "status", -1);
  const std::string result = TextOf(*payload, "resultString");
  LogDebug("cloud {}: status {}, {}", type, status, result);
  // The synchronisation's result is walked once, however it is recognised.
  const bool hasId = payload->Find("id") != nullptr;
  if ((cloud_sync_id >= 0 && hasId && NumberOf(*payload, "id", -1) == cloud_sync_id) ||
      type == cloud_event::kSynchronise) {
    // Synchronise sets cloud_sync_id back to -1, so a second event for the same synchronisation
    // ends here without another walk.
    if (cloud_sync_id >= 0) Synchronise(*payload);
    return;
  }
  // The statistics file is pulled on its own in Synchronise and not counted there. The reload runs
  // after a failed fetch too, and then reads whatever file the device has.
  if (hasId && result == kUserStatsFile) {
    if (status < 0) LogWarning("The statistics could not be fetched from the cloud: status {}", status);
    LoadStatsMobile();
  }
  if (type == cloud_event::kDirectoryPull || type == cloud_event::kNoFiles) {
    if (status < 0) LogWarning("{} could not be fetched from the cloud: status {}", result, status);
    // Failed pulls and answers that there were no files count as finished too, or the wait would
    // never end. The floor of 0 absorbs an answer that was not counted.
    cloudCountDownload = std::max(0, cloudCountDownload - 1);
    if (cloudCountDownload < 1) RefreshSaveLists();
  } else if (type == cloud_event::kFileSave || type == cloud_event::kFileDelete) {
    const bool save = type == cloud_event::kFileSave;
    const std::string path = TextOf(*payload, "filePath");
    // A success strikes the path from its list and a failure makes sure it is there. A path that
    // is not allowed changes neither list, but its answer still lowers the upload count below.
    if (CloudPathAllowed(path)) {
      if (status < 0) {
        LogWarning("{} did not reach the cloud (status {}); it is sent again at the next start", path,
                   status);
        AddCloudFile(*this, path, save);
      } else {
        RemoveCloudFile(*this, path, save);
      }
    }
    cloudCountUpload = std::max(0, cloudCountUpload - 1);
  }
}

void MobileCloud::Synchronise(const JsonValue& result) {
  cloudCountDownload = 0;
  cloud_sync_id = -1;
  // An answer without a status reads as -1 and so counts as a failure.
  if (NumberOf(result, "status", -1) < 0) {
    LogWarning("The cloud saves could not be synchronised; the saves on this device are used");
    RefreshSaveLists();
    return;
  }
  // The bound keeps a wrong size from running the loop without end; a missing size gives 0 and no
  // item is looked at.
  const double size = std::clamp(NumberOf(result, "size"), 0.0, 100000.0);
  bool statsInCloud = false;
  for (int i = 0; i < static_cast<int>(size); ++i) {
    // The items lie flat in one object, so the first file's name is found under "item-0-name".
    const std::string item = Format("item-{}-", i);
    const std::string name = TextOf(result, item + "name");
    const bool deleted = NumberOf(result, item + "isDeleted") != 0;
    LogDebug("cloud file {}: deleted {}, modified {}, played {}, created {}", name, deleted,
             NumberOf(result, item + "modifiedAt"), NumberOf(result, item + "playedTime"),
             NumberOf(result, item + "creationTime"));
    if (name == kUserStatsFile) {
      statsInCloud = true;
      NameSaveArea();
      CloudPullFile(kUserStatsFile);
      continue;
    }
    // The main file stands for its whole slot: "saveData3/Data.cin" settles the folder
    // "saveData3", and the slot's other files are passed over, since a pull fetches the folder.
    if (!name.ends_with(kMainFileSuffix)) continue;
    // Only a slot's own main file names its folder; anything else the cloud lists is not taken.
    const std::string folder = name.substr(0, name.size() - kMainFileSuffix.size());
    if (!IsSlotFilePath(name) || !SlotOfFolder(folder)) {
      LogWarning("The cloud lists \"{}\", which is no save slot of this game; it is left alone", name);
      continue;
    }
    // A save the game was ended in the middle of is settled first: the copy compared is then the
    // device's last save, and no staged file is left to be moved over what comes down.
    if (const ContentRegistry* content = GameContent()) {
      // A failure is only logged, and the comparison goes on with the files as they stand.
      if (IoStatus finished = FinishInterruptedGameSave(*SlotOfFolder(folder), *content); !finished)
        LogWarning("A save cut off earlier in {} could not be finished: {}", folder, finished.error);
    }
    if (FileExists(name)) {
      // Read only now, because finishing the interrupted save may have replaced the file. If
      // reading fails, "loaded" is false and the device's copy stays.
      auto bytes = FileReadBytes(name);
      ResolveCloudSaveConflict(
          *this, bytes ? std::span<const std::uint8_t>(*bytes) : std::span<const std::uint8_t>(), bool(bytes),
          folder, deleted, NumberOf(result, item + "modifiedAt"), NumberOf(result, item + "playedTime"));
    } else if (!deleted) {
      // A slot deleted here whose deletion has not reached the cloud yet is not brought back.
      if (ContainPendingCloudFile(*this, folder)) continue;
      PullFolder(*this, folder);
    }
  }
  // The listing held no statistics, so the device's own are written and queued for the cloud.
  if (!statsInCloud) SaveStatsMobile();
  // With no pull started, no later answer would bring the count down to 0 and refresh the lists,
  // so it is done here.
  if (cloudCountDownload < 1) RefreshSaveLists();
}

// A change is marked pending from the moment it is queued until the cloud has it, so one that a run
// ends before sending is sent at the next start, and the synchronisation never takes it over.
void UploadFileToMobileCloud(std::string_view path) {
  MobileCloud* cloud = TheMobileCloud();
  // Until the sign-in has been answered a change is neither queued nor noted as pending.
  if (!cloud || !cloud->connected) return;
  cloud->filesToSendToCloud.emplace_back(path);
  // Other paths are still sent once, but not kept for a later start; ListFromText would drop them
  // on reading anyway.
  if (CloudPathAllowed(path)) AddCloudFile(*cloud, path, true);
}

void RemoveFileFromMobileCloud(std::string_view path) {
  MobileCloud* cloud = TheMobileCloud();
  if (!cloud || !cloud->connected) return;
  cloud->filesToRemoveFromCloud.emplace_back(path);
  if (CloudPathAllowed(path)) AddCloudFile(*cloud, path, false);
}

void CloudSavedFile(std::string_view path) {
  NameSaveArea();
  // The mark is set now, while the file itself leaves in a later OnStep.
  CloudSetPlayedTime(TheGame().playTime);
  UploadFileToMobileCloud(path);
}

void SaveStatsMobile() {
  MobileCloud* cloud = TheMobileCloud();
  if (!cloud) return;
  IniFile file;
  file.Set(kStatsSection, "singleIslandScore", Format("{}", cloud->userSingleIslandScore));
  file.Set(kStatsSection, "speedrunScore", Format("{}", cloud->userSpeedrunScore));
  file.Set(kStatsSection, "username", cloud->username);
  // The file must be on disk before it is queued, as the upload is given only its path; after a
  // failed write nothing is sent.
  if (IoStatus written = file.Save(kUserStatsFile); !written) {
    LogWarning("The statistics could not be kept: {}", written.error);
    return;
  }
  CloudSavedFile(kUserStatsFile);
}

void LoadStatsMobile() {
  if (MobileCloud* cloud = TheMobileCloud()) LoadStats(*cloud);
}

// Mode 1 keeps its time in userSingleIslandScore and mode 2 in userSpeedrunScore; other modes
// record nothing. Lower is better and a tie is no record: against a best of 300, a run of 300
// returns false, while 299.5 is stored, saved and returns true. A best of -1 gives way to the
// first time that comes.
bool RecordBestTime(double gameMode, double seconds) {
  MobileCloud* cloud = TheMobileCloud();
  if (!cloud || (gameMode != 1 && gameMode != 2)) return false;
  double& best = gameMode == 1 ? cloud->userSingleIslandScore : cloud->userSpeedrunScore;
  if (best != -1 && best <= seconds) return false;
  best = seconds;
  SaveStatsMobile();
  return true;
}

// Also true while the synchronisation's listing is awaited, and false when there is no
// MobileCloud.
bool CloudDownloadsRunning() {
  const MobileCloud* cloud = TheMobileCloud();
  return cloud && cloud->cloudCountDownload > 0;
}

// Counts what has been sent and not yet answered; a change still in the queue is counted only once
// OnStep sends it.
bool CloudUploadsRunning() {
  const MobileCloud* cloud = TheMobileCloud();
  return cloud && cloud->cloudCountUpload > 0;
}
