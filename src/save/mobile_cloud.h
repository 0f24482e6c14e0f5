#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

class JsonValue;

// On the phones every file of every save slot, and the statistics file, is mirrored in the player's
// cloud store (platform/cloud_files.h). The controller signs in to the stores' game services once per
// process, synchronises when the sign-in succeeds (deciding for each slot whether the device's copy or
// the cloud's wins), sends the uploads and deletions that saving and deleting queue, and keeps the ones
// that failed in "cloudFiles.ini" until a later start sends them again. The player sees no dialog: what
// fails goes to the log and is retried. While the synchronisation and its downloads run, the save lists
// stay inert; while uploads run, the save icon keeps playing.
//
// A slot's local copy wins unless the cloud's was played more than 3 frames longer and none of the
// slot's own changes still waits to reach the cloud; a deletion in the cloud wins when it is at least as
// recent as the local save.

inline constexpr std::string_view kUserStatsFile = "userStats.ini";
inline constexpr std::string_view kCloudPendingFile = "cloudFiles.ini";

class MobileCloud : public Instance {
 public:
  // Set at the sign-in, also when it reports no player; gates every queued upload and deletion.
  bool connected = false;
  std::string username;
  // Best times of the timed modes in seconds; -1 for none.
  double userSingleIslandScore = -1;
  double userSpeedrunScore = -1;
  std::vector<std::string> filesToSendToCloud;
  std::vector<std::string> filesToRemoveFromCloud;
  // The synchronisation and the pulls still on their way; above 0 the save lists are inert.
  int cloudCountDownload = 0;
  // The uploads and deletions still on their way; above 0 the save icon plays.
  int cloudCountUpload = 0;
  int cloud_sync_id = -1;
  // What failed to reach the cloud and is sent again at the next sign-in.
  std::vector<std::string> pendingToSaveFiles;
  std::vector<std::string> pendingToDeleteFiles;
  // Android: the store listing's achievement id of each feat.
  std::map<int, std::string> andoridAchivements;

  void OnCreate() override;
  void OnStep() override;
  void OnAsync(const AsyncEvent& event) override;

  TILLWICK_FIELDS(MobileCloud, Instance, connected, username, userSingleIslandScore, userSpeedrunScore,
                  cloudCountDownload, cloudCountUpload, cloud_sync_id)

 private:
  void SignedIn(bool withPlayer);
  void Synchronise(const JsonValue& result);
};

// The process's controller; null before the first game start made it.
MobileCloud* TheMobileCloud();
// Made by the per-game reset when there is none; it lives for the whole run.
void MobileCloudCreate();

// Queues an upload or a cloud deletion; nothing unless the cloud is connected. Either stays marked
// pending until the cloud has taken it.
void UploadFileToMobileCloud(std::string_view path);
void RemoveFileFromMobileCloud(std::string_view path);
// What every save does with a file it wrote: on Android the save area is named, the played time is
// given, and the file is queued for upload.
void CloudSavedFile(std::string_view path);

// "userStats.ini", section "userStats": the two best times and the player's name.
void SaveStatsMobile();
void LoadStatsMobile();
// A timed game ended in `seconds`: kept (and uploaded) when it beats the stored best of its mode, 1 for
// single island, 2 for the speed run. True when it was a new best.
bool RecordBestTime(double gameMode, double seconds);

// The pending marks, kept in "cloudFiles.ini" while any exists: `save` true for an upload, false for a
// deletion. A path is never pending both ways.
void AddCloudFile(MobileCloud& cloud, std::string_view path, bool save);
void RemoveCloudFile(MobileCloud& cloud, std::string_view path, bool save);
// At a sign-in: the marks of earlier runs come back and are sent again. They stay marked until their
// operation succeeds, so a run that ends first forgets nothing.
void CheckPendingCloudFiles(MobileCloud& cloud);
// Whether a change of `name` (a path, or a slot folder and everything in it) still waits to reach the
// cloud. The mark stays until the change gets there.
bool ContainPendingCloudFile(const MobileCloud& cloud, std::string_view name);

// The conflict rule for one slot, given its local "Data.cin" (`loaded` false when it could not be read)
// and what the cloud holds of it. A local copy that is not a readable save is left alone.
void ResolveCloudSaveConflict(MobileCloud& cloud, std::span<const std::uint8_t> local, bool loaded,
                              std::string_view folder, bool deletedInCloud, double cloudModifiedAt,
                              double cloudPlayedTime);

// Whether the save lists must wait (downloads), and whether the save icon must keep playing (uploads).
bool CloudDownloadsRunning();
bool CloudUploadsRunning();
