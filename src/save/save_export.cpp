#include "save/save_export.h"

#include "content/content_registry.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/input/input_platform.h"
#include "engine/io/base64.h"
#include "engine/io/files.h"
#include "save/save_container.h"
#include "save/save_files.h"
#include "save/save_slots.h"

namespace {

IoStatus CheckSaveFile(std::string_view what, const std::vector<std::uint8_t>& bytes,
                       const ContentRegistry& content) {
  auto container = SaveContainer::Load(bytes, content);
  if (!container) return IoStatus::Fail(Format("the {} is damaged: {}", what, container.error));
  if (IoStatus valid = container->Validate(); !valid) {
    return IoStatus::Fail(Format("the {} is damaged: {}", what, valid.error));
  }
  return {};
}

}  // namespace

std::string FileBase64(const std::string& path) {
  if (!FileExists(path)) return "";
  auto bytes = FileReadBytes(path);
  return bytes ? Base64Encode(*bytes) : "";
}

IoResult<std::string> ExportSlotText(int slot) {
  if (!IsSlotNumber(slot)) return IoResult<std::string>::Fail(Format("{} is not a save slot", slot));
  const std::string mainPath = MainFilePath(slot);
  const std::string zonePath = *ZoneFilePath(slot, kMainZoneSaveId);
  const bool hasMain = FileExists(mainPath);
  const bool hasZone = FileExists(zonePath);
  if (!hasMain && !hasZone) LogDebug("FileCopy:{} and {} is null", mainPath, zonePath);
  if (!hasMain || !hasZone) {
    return IoResult<std::string>::Fail(Format("{} is missing", hasMain ? zonePath : mainPath));
  }
  return FileBase64(mainPath) + std::string(kExportSeparator) + FileBase64(zonePath);
}

bool CopySlotToClipboard(int slot, Platform platform, InputPlatform& clipboard) {
  if (platform != Platform::Android) return false;
  auto text = ExportSlotText(slot);
  if (!text) return false;
  clipboard.SetClipboardText(*text);
  return true;
}

IoStatus ImportSlotText(std::string_view text, int slot, const ContentRegistry& content) {
  if (!IsSlotNumber(slot)) return IoStatus::Fail(Format("{} is not a save slot", slot));
  if (SaveFileExists(slot)) return IoStatus::Fail(Format("slot {} holds a save already", slot));
  const auto separator = text.find(kExportSeparator);
  if (separator == std::string_view::npos ||
      text.find(kExportSeparator, separator + 1) != std::string_view::npos) {
    return IoStatus::Fail("the text is not an exported save (it needs exactly one \"|++|\")");
  }
  auto mainBytes = Base64Decode(text.substr(0, separator));
  auto zoneBytes = Base64Decode(text.substr(separator + kExportSeparator.size()));
  if (!mainBytes) return IoStatus::Fail("the main file's part is not base64: " + mainBytes.error);
  if (!zoneBytes) return IoStatus::Fail("the zone file's part is not base64: " + zoneBytes.error);
  if (IoStatus checked = CheckSaveFile("main file", *mainBytes, content); !checked) return checked;
  if (IoStatus checked = CheckSaveFile("zone file", *zoneBytes, content); !checked) return checked;
  // The zone goes first, so a slot never holds a main file without its island.
  const FileWrite files[] = {{*ZoneFilePath(slot, kMainZoneSaveId), std::move(*zoneBytes)},
                             {MainFilePath(slot), std::move(*mainBytes)}};
  return WriteFilesStaged(files);
}
