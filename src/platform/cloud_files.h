#pragma once

#include <string>
#include <string_view>

// The phones' cloud files and the stores' game services that sign the player in to them, served by this
// program itself. The store is a folder on this machine ("cloudFolder" of "services.json"), which holds
// one folder per game-services player with the files and an index of their times; two data folders
// that name the same store are two devices of one player. Nothing reaches an outside service.
//
// Every operation answers a few frames later with a cloud event (AsyncKind::Cloud) whose payload is a
// JsonValue object with the keys the cloud controller reads: "evenType", "status" (negative on failure),
// "resultString", "id", "filePath", and for the synchronisation "size" and the "item-I-..." keys. The
// sign-in answers with a social event (AsyncKind::Social) {"id": 1002, "name": ..., "playerid": ...}.
//
// Paths are relative to the game's save area, "/" between their parts, each part letters, digits, "."
// "_" or "-" and never "." or ".."; the store refuses any other path, so it never reads or writes outside
// its own folder or the save area.

inline constexpr int kGamesSignInAnswer = 1002;

namespace cloud_event {
inline constexpr std::string_view kSynchronise = "brenlo_cloud_synchronise";
inline constexpr std::string_view kDirectoryPull = "brenlo_cloud_directory_pull";
inline constexpr std::string_view kNoFiles = "brenlo_cloud_no_files";
inline constexpr std::string_view kFileSave = "brenlo_cloud_file_save";
inline constexpr std::string_view kFileDelete = "brenlo_cloud_file_delete";
inline constexpr std::string_view kFilePull = "brenlo_cloud_file_pull";
}  // namespace cloud_event

// --- The stores' game services (iOS and Android) ------------------------------------------------------

// Only on the phones, and not while "gameServices" fails.
bool GamesServicesAvailable();
// A player signed in on an earlier start stays signed in ("gameServices.json" of the data folder).
bool GamesServicesSignedIn();
// Starts a sign-in; the answer comes as the social event 1002.
void GamesServicesStartSignIn();
// The player signs out on the device: the cloud refuses the operations that follow.
void GamesServicesSignOut();

// --- The cloud files -----------------------------------------------------------------------------------

// Each returns the request's id, which its answer carries.
int CloudStartSynchronise();
// Android asks the game to say where its save area is before anything is pulled into it.
void CloudSetLocalFolder(std::string_view folder);
// The played time that the next uploads are marked with (frames played in the slot).
void CloudSetPlayedTime(double frames);
int CloudUploadFile(std::string_view path);
int CloudUploadFileAgain(std::string_view path);
int CloudDeleteFile(std::string_view path);
// Replaces the local copies of every file the store holds below `folder`; "brenlo_cloud_no_files" when
// it holds none.
int CloudPullFolder(std::string_view folder);
int CloudPullFile(std::string_view name);

// What the store holds for the signed-in player (tests and the drive tool): whether a path is there and
// not deleted, and the played time it was uploaded with (-1 when it is not there).
bool CloudHolds(std::string_view path);
double CloudPlayedTime(std::string_view path);

// Forgets the process's state of the services: the sign-in, the local folder and the played time (tests).
void CloudFilesReset();
