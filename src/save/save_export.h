#pragma once

#include <string>
#include <string_view>

#include "app/launch_options.h"
#include "engine/io/io_result.h"

class InputPlatform;

// A save slot as one line of text, so a player can carry it through the clipboard: the base64 of the
// slot's "Data.cin", the four characters "|++|", and the base64 of its main island's zone file. The
// slot's other zone files are not part of it.

inline constexpr std::string_view kExportSeparator = "|++|";

// The base64 of a whole file, or "" when there is no such file.
std::string FileBase64(const std::string& path);

// The export text of a slot; fails when the slot lacks either file.
IoResult<std::string> ExportSlotText(int slot);

// The press on a save row's game-mode label: on Android the slot's text goes to the clipboard;
// elsewhere, and for a slot without both files, nothing happens. Returns whether it was copied.
bool CopySlotToClipboard(int slot, Platform platform, InputPlatform& clipboard);
