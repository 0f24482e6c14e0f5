#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/io_result.h"

// The game's files. Everything the game writes lives below the data folder; the assets folder beside
// the program is read-only. Every path that the game or a mod hands in is relative, uses "/" (a "\" counts
// as one), may not climb out with ".." and may not escape through a link; a path that breaks these rules
// is refused with a reason, never quietly bent into shape.
//
// Reads look in the data folder first and then in the assets folder, so a player's file of the same
// name wins. Writes, deletes, copies and new folders happen in the data folder only. Every write replaces
// the file whole and safely: a crash in the middle leaves either the old file or the new one.

// The folder the game writes to unless --data-dir says otherwise: $XDG_DATA_HOME/tillwick, or
// ~/.local/share/tillwick.
std::filesystem::path DefaultDataFolder();

// Makes the data folder if needed and proves that it can be written; the app calls this at start-up and
// stops with the error text when it fails. The assets folder may be empty (no bundled files).
IoStatus FilesOpen(const std::filesystem::path& dataFolder, const std::filesystem::path& assetsFolder);
const std::filesystem::path& DataFolder();
const std::filesystem::path& AssetsFolder();

enum class FileArea { Data, Assets };

// Where a relative path lands in one area, after every check. The file need not exist.
IoResult<std::filesystem::path> ResolvePath(std::string_view path, FileArea area);
// Where a read of `path` finds its file: in the data folder, else in the assets folder.
IoResult<std::filesystem::path> FindFile(std::string_view path);

bool FileExists(std::string_view path);
IoResult<std::string> FileReadText(std::string_view path);
IoResult<std::vector<std::uint8_t>> FileReadBytes(std::string_view path);
// Both make the missing folders on the way and replace the file whole.
IoStatus FileWriteText(std::string_view path, std::string_view text);
IoStatus FileWriteBytes(std::string_view path, std::span<const std::uint8_t> bytes);
// Deleting a file that is not there is no error.
IoStatus FileDelete(std::string_view path);
// Copies from either area into the data folder.
IoStatus FileCopy(std::string_view from, std::string_view to);
IoStatus DirectoryCreate(std::string_view path);
bool DirectoryExists(std::string_view path);
// Names of the entries of a folder of either area (both merged, no duplicates), sorted; folders end
// with "/". "" lists the top of the areas.
IoResult<std::vector<std::string>> DirectoryList(std::string_view path);
// Deletes a folder of the data folder with everything in it.
IoStatus DirectoryDelete(std::string_view path);

// The one way a file is written: a temporary beside it, flushed to the disk, renamed over the target,
// then the folder flushed so the rename itself survives a power cut. `target` is a real path that the
// caller has checked already.
IoStatus ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
