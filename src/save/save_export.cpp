/*
 * Turns a slot's two files into one line of text and puts it on the clipboard; CopySlotToClipboard
 * calls ExportSlotText, which calls FileBase64 once per file.
 */
#include "save/save_export.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/input/input_platform.h"
#include "engine/io/base64.h"
#include "engine/io/files.h"
#include "save/save_files.h"

std::string FileBase64(const std::string& path) {
  if (!FileExists(path)) return "";
  auto bytes = FileReadBytes(path);
  return bytes ? Base64Encode(*bytes) : "";
}

IoResult<std::string> ExportSlotText(int slot) {
  if (!IsSlotNumber(slot)) return IoResult<std::string>::Fail(Format("{} is not a save slot", slot));
  const std::string mainPath = MainFilePath(slot);
  // Dereferencing holds because the slot was checked above and the constant SaveID has the plain
  // form that ZoneFilePath asks for.
  const std::string zonePath = *ZoneFilePath(slot, kMainZoneSaveId);
  const bool hasMain = FileExists(mainPath);
  const bool hasZone = FileExists(zonePath);
  if (!hasMain && !hasZone) LogDebug("FileCopy:{} and {} is null", mainPath, zonePath);
  if (!hasMain || !hasZone) {
    return IoResult<std::string>::Fail(Format("{} is missing", hasMain ? zonePath : mainPath));
  }
  // The base64 alphabet has no '|', so the separator cannot turn up inside either half.
  return FileBase64(mainPath) + std::string(kExportSeparator) + FileBase64(zonePath);
}

bool CopySlotToClipboard(int slot, Platform platform, InputPlatform& clipboard) {
  if (platform != Platform::Android) return false;
  auto text = ExportSlotText(slot);
  if (!text) return false;
  clipboard.SetClipboardText(*text);
  return true;
}
