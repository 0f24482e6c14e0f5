/*
 * Plays the part of a phone store's cloud with plain folders on disk. A cloud operation takes a
 * request id at once and queues a callback; when that runs, it asks Refusal() whether the store
 * answers, works on the player's folder and its index, and posts one event carrying the id. The
 * index says what the store holds, while the bytes lie beside it under "files". The folder to pull
 * into and the played time are shared in-process state, so they must be set before the operations
 * that depend on them. Sign-in lives in its own file, which is read afresh at each check.
 */
#include "platform/cloud_files.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "core/game_time.h"
#include "core/platform.h"
#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/io/json.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "platform/platform_services.h"
#include "save/save_files.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSignInFile = "gameServices.json";
constexpr std::string_view kIndexFile = "index.json";
// The store and the game services take this long to answer, unless "cloudLatency" (frames) of
// "services.json" makes the store slower, as a poor connection would.
constexpr int kAnswerFrames = 10;
constexpr int kSignInFrames = 30;

// Read at each request, so a changed setting affects the next one. The value is held between 1 and
// 36000 and then cut to a whole number: 0 gives 1 frame, 90.7 gives 90. Sign-in does not use it
// and waits kSignInFrames.
int AnswerFrames() {
  if (const JsonValue* latency = ServiceSetting("cloudLatency"); latency && latency->IsNumber())
    return static_cast<int>(std::clamp(latency->AsNumber(), 1.0, 36000.0));
  return kAnswerFrames;
}

// The failure codes an event's "status" can carry. They are all negative because Refusal() and the
// callbacks use 0 to mean "carry on", and the reader takes a negative status as failure.
constexpr double kUnreachable = -1;
constexpr double kSignedOut = -2;
constexpr double kNoSuchFile = -3;
constexpr double kBadPath = -4;

// In-process state only: it starts afresh with the program, unlike the sign-in file and the
// store's index.
struct CloudState {
  int nextRequest = 1;
  std::string localFolder;
  double playedTime = 0;
};

CloudState& TheCloud() {
  static CloudState state;
  return state;
}

bool IsPhone() {
  const Platform platform = GameInput().platform;
  return platform == Platform::Ios || platform == Platform::Android;
}

// One part of a path. Dots are allowed inside a name, so "Data.cin" passes, but "." and ".." alone
// are refused because they would step to another folder. The ranges are spelled out, so the locale
// has no say in what counts as a letter.
bool PlainPart(std::string_view part) {
  if (part.empty() || part == "." || part == ".." || part.size() > 128) return false;
  return std::all_of(part.begin(), part.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
  });
}

// Checks the parts between slashes one by one. "a/b" is split into "a" and "b" and passes; "/a",
// "a//b" and "a/" each yield an empty part and fail, which also rules out absolute paths.
bool PlainPath(std::string_view path) {
  if (path.empty() || path.size() > 512) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    if (!PlainPart(
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start)))
      return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

struct GamesPlayer {
  std::string name = "Islander";
  std::string id = "islander";
};

// Name and id fall back separately: a setting with only a good name keeps the default id. The id
// must be a plain part because StoreFolder() uses it as a folder name; the name is only passed on
// in the sign-in answer.
GamesPlayer ThePlayer() {
  GamesPlayer player;
  if (const JsonValue* setting = ServiceSetting("gamesPlayer"); setting && setting->IsObject()) {
    if (const JsonValue* name = setting->Find("name"); name && name->IsString())
      player.name = name->AsString();
    if (const JsonValue* id = setting->Find("id"); id && id->IsString() && PlainPart(id->AsString()))
      player.id = id->AsString();
  }
  return player;
}

// Failure is only logged. GamesServicesSignedIn() then goes on reading whatever the file held
// before.
void WriteSignedIn(bool signedIn) {
  JsonValue state = JsonValue::MakeObject();
  state.Set("signedIn", signedIn);
  if (const IoStatus written = JsonWriteFile(kSignInFile, state, 1); !written)
    LogWarning("The game services could not keep the sign-in: {}", written.error);
}

// A relative "cloudFolder" is taken below the data folder, so two data folders share a store only
// through a setting that leads both to the same place, such as one absolute path. The player's id
// comes last, which keeps the players' files and indexes apart.
fs::path StoreFolder() {
  fs::path root = "cloud";
  if (const JsonValue* setting = ServiceSetting("cloudFolder");
      setting && setting->IsString() && !setting->AsString().empty())
    root = setting->AsString();
  if (root.is_relative()) root = DataFolder() / root;
  return root / ThePlayer().id;
}

// Returns a copy; a change reaches the store only through WriteIndex(). A missing index is the
// normal state of a new store and gives an empty one without a warning.
JsonValue ReadIndex() {
  std::ifstream in(StoreFolder() / kIndexFile, std::ios::binary);
  if (in) {
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (JsonParseResult parsed = JsonParse(text); parsed && parsed.value.IsObject()) return parsed.value;
    LogWarning("The cloud's index cannot be read; the cloud starts empty");
  }
  JsonValue index = JsonValue::MakeObject();
  index.Set("files", JsonValue::MakeObject());
  return index;
}

// Creates the parent folders first, since a path such as "slot/zone" may be the first one below
// "slot".
IoStatus WriteBytes(const fs::path& target, std::span<const std::uint8_t> bytes) {
  std::error_code error;
  fs::create_directories(target.parent_path(), error);
  if (error) return IoStatus::Fail(error.message());
  return ReplaceFile(target, bytes);
}

IoStatus WriteIndex(const JsonValue& index) {
  const std::string text = JsonWrite(index, 1);
  return WriteBytes(StoreFolder() / kIndexFile,
                    std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Hands out a reference into `index`, so the caller edits in place and must then write the same
// `index`. A missing or mistyped "files" member is replaced by an empty object.
JsonValue& IndexFiles(JsonValue& index) {
  JsonValue* files = index.Find("files");
  if (!files || !files->IsObject()) files = &index.Set("files", JsonValue::MakeObject());
  return *files;
}

// No value means the file could not be opened. An empty file gives an empty vector, which still
// counts as a file, so Store() uploads it.
std::optional<std::vector<std::uint8_t>> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

JsonValue MakeEvent(std::string_view type, int id, double status, std::string_view result) {
  JsonValue event = JsonValue::MakeObject();
  // The key is "evenType", the spelling that the header gives for the cloud controller; another
  // spelling would go unread.
  event.Set("evenType", type);
  event.Set("id", id);
  event.Set("status", status);
  event.Set("resultString", result);
  return event;
}

void Answer(JsonValue event) {
  TheWorld().PostAsync(
      AsyncEvent{.kind = AsyncKind::Cloud,
                 .request = static_cast<int>(event.Find("id") ? event.Find("id")->AsNumber() : -1),
                 .payload = std::move(event)});
}

// Why the store would refuse anything now; 0 when it takes the operation.
double Refusal() {
  if (ServiceFailing(service::kCloudFiles)) return kUnreachable;
  if (!GamesServicesSignedIn()) return kSignedOut;
  return 0;
}

int NextRequest() { return TheCloud().nextRequest++; }

// The folder that pulls write into: the one Android was told, the data folder on iOS.
std::optional<fs::path> LocalFolder() {
  // Android has no folder until CloudSetLocalFolder() names one; until then uploads find no file
  // and pulls are refused.
  if (GameInput().platform == Platform::Android) {
    if (TheCloud().localFolder.empty()) return std::nullopt;
    return fs::path(TheCloud().localFolder);
  }
  return DataFolder();
}

// Both upload calls end here. The file and the played time are taken now and carried in the
// callback, so the game may overwrite the file or change slots before the answer without altering
// this upload.
int Store(std::string_view path) {
  const int id = NextRequest();
  std::optional<std::vector<std::uint8_t>> bytes;
  const bool plain = PlainPath(path);
  // The store takes the file as it stands when asked.
  if (plain) {
    // Only a plain path is opened, so a refused one never touches the disk; its error is reported
    // later, in the answer.
    if (const auto local = LocalFolder()) bytes = ReadBytes(*local / std::string(path));
  }
  const double played = TheCloud().playedTime;
  ServiceAnswerLater(AnswerFrames(), [id, path = std::string(path), plain, played, bytes = std::move(bytes)] {
    double status = Refusal();
    std::string result = path;
    // The first failure wins: a refusal of the store, then a bad path, then a missing file.
    // Without the test for 0, a signed-out player with a bad path would be told about the path.
    if (status == 0 && !plain) status = kBadPath, result = "not a path of the save area";
    if (status == 0 && !bytes) status = kNoSuchFile, result = "no such file";
    if (status == 0) {
      // The bytes go in before the index entry, so a failed write leaves the index as it was and
      // does not list a file that never arrived.
      if (IoStatus written = WriteBytes(StoreFolder() / "files" / path, *bytes); !written) {
        status = kUnreachable;
        result = written.error;
      } else {
        JsonValue index = ReadIndex();
        JsonValue& files = IndexFiles(index);
        const double now = static_cast<double>(UnixTimestamp());
        const JsonValue* before = files.Find(path);
        JsonValue entry = JsonValue::MakeObject();
        entry.Set("modifiedAt", now);
        entry.Set("playedTime", played);
        // Keeps the time of the first upload. A deleted file still has its entry, so uploading it
        // again keeps the old creation time as well. The value is copied before Set() below
        // replaces the entry.
        entry.Set("creationTime",
                  before && before->Find("creationTime") ? *before->Find("creationTime") : now);
        entry.Set("deleted", false);
        files.Set(path, std::move(entry));
        if (IoStatus kept = WriteIndex(index); !kept) status = kUnreachable, result = kept.error;
      }
    }
    JsonValue event = MakeEvent(cloud_event::kFileSave, id, status, result);
    event.Set("filePath", path);
    Answer(std::move(event));
  });
  return id;
}

}  // namespace

bool GamesServicesAvailable() { return IsPhone() && !ServiceFailing(service::kGameServices); }

// A missing, unreadable or incomplete sign-in file counts as signed out. Failing game services do
// too, though the file keeps its value for when they return.
bool GamesServicesSignedIn() {
  if (!GamesServicesAvailable() || !FileExists(kSignInFile)) return false;
  const auto state = JsonReadFile(kSignInFile);
  const JsonValue* signedIn = state ? state->Find("signedIn") : nullptr;
  return signedIn && signedIn->AsBool();
}

// A refusal still posts an answer, with an empty name and the player id "-1", so the caller is not
// left waiting. The sign-in is written before the event goes out, so a handler can start cloud
// operations straight away.
void GamesServicesStartSignIn() {
  ServiceAnswerLater(kSignInFrames, [] {
    JsonValue answer = JsonValue::MakeObject();
    answer.Set("id", kGamesSignInAnswer);
    const bool refused = !GamesServicesAvailable() || ServiceFailing(service::kGameServicesSignIn);
    const GamesPlayer player = ThePlayer();
    answer.Set("name", refused ? std::string() : player.name);
    answer.Set("playerid", refused ? std::string("-1") : player.id);
    if (!refused) WriteSignedIn(true);
    TheWorld().PostAsync(AsyncEvent{.kind = AsyncKind::Social, .payload = std::move(answer)});
  });
}

void GamesServicesSignOut() {
  // Without a file nobody has signed in here, so there is nothing to withdraw and no file is made.
  if (FileExists(kSignInFile)) WriteSignedIn(false);
}

int CloudStartSynchronise() {
  const int id = NextRequest();
  ServiceAnswerLater(AnswerFrames(), [id] {
    const double status = Refusal();
    JsonValue event = MakeEvent(cloud_event::kSynchronise, id, status, "");
    int size = 0;
    if (status == 0) {
      const JsonValue index = ReadIndex();
      if (const JsonValue* files = index.Find("files"); files && files->IsObject()) {
        for (const auto& member : files->Members()) {
          const std::string& path = member.first;
          const JsonValue& entry = member.second;
          // Entries are numbered from 0 in index order: the first gives "item-0-name",
          // "item-0-isDeleted" and so on, and two entries make "size" 2. On a refusal the size
          // stays 0 and the reason is in "status".
          const std::string item = "item-" + std::to_string(size) + "-";
          const auto number = [&entry](std::string_view key) {
            const JsonValue* value = entry.Find(key);
            return value && value->IsNumber() ? value->AsNumber() : 0.0;
          };
          const JsonValue* deleted = entry.Find("deleted");
          event.Set(item + "name", path);
          // Deleted files are listed too, so another device can learn of the deletion instead of
          // merely missing the file.
          event.Set(item + "isDeleted", deleted && deleted->AsBool() ? 1 : 0);
          event.Set(item + "modifiedAt", number("modifiedAt"));
          event.Set(item + "playedTime", number("playedTime"));
          event.Set(item + "creationTime", number("creationTime"));
          ++size;
        }
      }
    }
    event.Set("size", size);
    Answer(std::move(event));
  });
  return id;
}

void CloudSetLocalFolder(std::string_view folder) { TheCloud().localFolder = std::string(folder); }

void CloudSetPlayedTime(double frames) { TheCloud().playedTime = frames; }

int CloudUploadFile(std::string_view path) { return Store(path); }

// The store does not tell a first upload from a retry.
int CloudUploadFileAgain(std::string_view path) { return Store(path); }

int CloudDeleteFile(std::string_view path) {
  const int id = NextRequest();
  ServiceAnswerLater(AnswerFrames(), [id, path = std::string(path)] {
    double status = Refusal();
    std::string result = path;
    if (status == 0 && !PlainPath(path)) status = kBadPath, result = "not a path of the save area";
    if (status == 0) {
      JsonValue index = ReadIndex();
      JsonValue& files = IndexFiles(index);
      if (JsonValue* entry = files.Find(path)) {
        // The entry stays as a marker with a new time, which CloudStartSynchronise() passes on. A
        // path the index does not know changes nothing and still answers with status 0.
        entry->Set("deleted", true);
        entry->Set("modifiedAt", static_cast<double>(UnixTimestamp()));
        std::error_code ignored;
        fs::remove(StoreFolder() / "files" / path, ignored);
        if (IoStatus kept = WriteIndex(index); !kept) status = kUnreachable, result = kept.error;
      }
    }
    JsonValue event = MakeEvent(cloud_event::kFileDelete, id, status, result);
    event.Set("filePath", path);
    Answer(std::move(event));
  });
  return id;
}

// The answer has two forms: kNoFiles when the store was asked and had nothing to give, and
// kDirectoryPull for a finished pull or any failure, told apart by the status.
int CloudPullFolder(std::string_view folder) {
  const int id = NextRequest();
  ServiceAnswerLater(AnswerFrames(), [id, folder = std::string(folder)] {
    double status = Refusal();
    std::string result = folder;
    const auto local = LocalFolder();
    if (status == 0 && !PlainPath(folder)) status = kBadPath, result = "not a folder of the save area";
    if (status == 0 && !local) status = kUnreachable, result = "the game has not named its save area";
    std::vector<std::string> paths;
    if (status == 0) {
      const JsonValue index = ReadIndex();
      if (const JsonValue* files = index.Find("files"); files && files->IsObject()) {
        for (const auto& [path, entry] : files->Members()) {
          // The slash added to the folder stops "slot1" from also matching "slot10/Data.cin".
          const JsonValue* deleted = entry.Find("deleted");
          // Only the slot's own files come down: its main file and its zones.
          if (path.starts_with(folder + "/") && IsSlotFilePath(path) && !(deleted && deleted->AsBool()))
            paths.push_back(path);
        }
      }
      // The main file last, as the game writes a slot, so a pull cut short leaves the old main file.
      std::stable_partition(paths.begin(), paths.end(),
                            [](const std::string& path) { return !path.ends_with("/Data.cin"); });
      // Stops at the first file that fails. Those already written stay, and the result names the
      // failing path.
      for (const std::string& path : paths) {
        const auto bytes = ReadBytes(StoreFolder() / "files" / path);
        IoStatus written = bytes ? WriteBytes(*local / path, *bytes) : IoStatus::Fail("missing in the cloud");
        if (!written) {
          status = kUnreachable;
          result = path + ": " + written.error;
          break;
        }
      }
    }
    const bool none = status == 0 && paths.empty();
    Answer(MakeEvent(none ? cloud_event::kNoFiles : cloud_event::kDirectoryPull, id, status, result));
  });
  return id;
}

int CloudPullFile(std::string_view name) {
  const int id = NextRequest();
  ServiceAnswerLater(AnswerFrames(), [id, name = std::string(name)] {
    double status = Refusal();
    const auto local = LocalFolder();
    // A missing local folder shares kBadPath with a bad name here, whereas CloudPullFolder()
    // answers kUnreachable for it. The result string is the name in every case.
    if (status == 0 && (!PlainPath(name) || !local)) status = kBadPath;
    if (status == 0) {
      const auto bytes = ReadBytes(StoreFolder() / "files" / name);
      if (!bytes) {
        status = kNoSuchFile;
      } else if (!WriteBytes(*local / name, *bytes)) {
        status = kUnreachable;
      }
    }
    Answer(MakeEvent(cloud_event::kFilePull, id, status, name));
  });
  return id;
}

// Looks straight into the index without Refusal(), so it answers even while the player is signed
// out or the store is failing.
bool CloudHolds(std::string_view path) {
  const JsonValue index = ReadIndex();
  const JsonValue* files = index.Find("files");
  const JsonValue* entry = files ? files->Find(path) : nullptr;
  const JsonValue* deleted = entry ? entry->Find("deleted") : nullptr;
  return entry && !(deleted && deleted->AsBool());
}

double CloudPlayedTime(std::string_view path) {
  if (!CloudHolds(path)) return -1;
  const JsonValue index = ReadIndex();
  // CloudHolds() has just found the entry, which is why the chained lookups are not checked one by
  // one.
  const JsonValue* played = index.Find("files")->Find(path)->Find("playedTime");
  return played ? played->AsNumber() : -1;
}

// Request ids start again at 1. Nothing on disk changes: the sign-in file, the index and the
// stored files stay.
void CloudFilesReset() { TheCloud() = CloudState{}; }
