/*
 * Builds, reads and rewrites the main save file of a slot. A full save is assembled by
 * BuildMainFile and written together with its zone file by WriteGameSave. The quick save and the
 * partner's character save instead load the stored container through MainFileToRewrite, swap
 * chunks in memory and pass the result to WriteBack. In these paths encoding comes before writing,
 * so a container that cannot be encoded leaves the disk untouched.
 */
#include "save/game_save_files.h"

#include <optional>

#include "engine/base/format.h"
#include "engine/io/files.h"
#include "save/character_chunk.h"
#include "save/file_queue.h"
#include "save/global_chunk.h"
#include "save/save_container.h"
#include "save/save_files.h"

SaveContainer BuildMainFile(const MainFileContents& contents, const ContentRegistry& content) {
  SaveContainer container(content);
  SaveChunk* info = container.CreateChunk("INFO", false);
  info->WriteText("GameVersion", "");
  info->WriteText("SaveVersion", kSaveVersion);
  info->WriteText("ModdingVersion", kModdingVersion);
  // A null global or character leaves its chunk out altogether. QuickSaveFile later refuses a file
  // without GLOB, while CharacterSaveFile accepts one without CHAR.
  if (contents.global) WriteGlobalChunk(*container.CreateChunk("GLOB", true), *contents.global);
  if (contents.character)
    WriteCharacterChunk(*container.CreateChunk("CHAR", true), *contents.character, content);
  SaveChunk* mods = container.CreateChunk("MODS", true);
  for (const auto& [id, data] : contents.modData) mods->WriteText(id, data);
  SaveChunk* zone = container.CreateChunk("ZONE", false);
  zone->WriteText("ZoneCurrent", contents.zoneCurrent);
  zone->WriteTextArray("ZoneMapping", contents.zoneMapping);
  // Written only when true; ReadMainFileHeader takes a missing key as false.
  if (contents.islandNotLaid) zone->Write("IslandNotLaid", SaveCode::Bool, 1);
  return container;
}

IoResult<MainFileHeader> ReadMainFileHeader(const SaveContainer& main) {
  using Result = IoResult<MainFileHeader>;
  const SaveChunk* info = main.Find("INFO");
  const SaveChunk* zone = main.Find("ZONE");
  // When both chunks are missing, the message names INFO.
  if (!info || !zone) return Result::Fail(Format("the main file has no {} chunk", info ? "ZONE" : "INFO"));
  auto infoFields = info->Parse();
  auto zoneFields = zone->Parse();
  if (!infoFields) return Result::Fail(infoFields.error);
  if (!zoneFields) return Result::Fail(zoneFields.error);
  MainFileHeader header;
  // A missing SaveVersion is no error and leaves the version empty, unlike ZoneCurrent below,
  // without which there is no zone to enter.
  if (const std::string* version = infoFields->Text("SaveVersion")) header.saveVersion = *version;
  const std::string* current = zoneFields->Text("ZoneCurrent");
  if (!current) return Result::Fail("the main file does not say which zone the game is in");
  header.zoneCurrent = *current;
  if (const auto* mapping = zoneFields->TextArray("ZoneMapping")) header.zoneMapping = *mapping;
  if (const double* notLaid = zoneFields->Number("IslandNotLaid")) header.islandNotLaid = *notLaid != 0;
  if (const SaveChunk* mods = main.Find("MODS")) {
    auto modFields = mods->Parse();
    if (!modFields) return Result::Fail(modFields.error);
    for (const auto& [id, value] : modFields->values) {
      // A value that is not text is skipped, and the other mods' data is still taken.
      if (const std::string* data = value.Text()) header.modData.emplace_back(id, *data);
    }
  }
  return header;
}

IoStatus FinishInterruptedGameSave(int slot, const ContentRegistry& content) {
  const auto whole = [&content](std::span<const std::uint8_t> bytes) {
    // A file counts as whole only if it both loads as a container and validates; failing either
    // makes the interrupted save one to undo.
    auto container = SaveContainer::Load(bytes, content);
    return container && container->Validate();
  };
  return FinishInterruptedSave(slot, whole);
}

IoStatus WriteGameSave(int slot, const std::string& zoneSaveId, const SaveContainer& zone,
                       const SaveContainer& main) {
  const auto zonePath = ZoneFilePath(slot, zoneSaveId);
  if (!zonePath)
    return IoStatus::Fail(Format("the zone \"{}\" of slot {} has no file name", zoneSaveId, slot));
  // Both containers are encoded before anything is staged, so a failure in the second cannot leave
  // the first one's file behind.
  auto zoneBytes = zone.Encode();
  if (!zoneBytes) return IoStatus::Fail(zoneBytes.error);
  auto mainBytes = main.Encode();
  if (!mainBytes) return IoStatus::Fail(mainBytes.error);
  const FileWrite files[] = {{*zonePath, std::move(*zoneBytes)}, {MainFilePath(slot), std::move(*mainBytes)}};
  return WriteFilesStaged(files);
}

namespace {

// Reads a slot's main file for a rewrite of some of its chunks; nothing when there is none.
IoResult<std::optional<SaveContainer>> MainFileToRewrite(int slot, const ContentRegistry& content) {
  using Result = IoResult<std::optional<SaveContainer>>;
  if (!IsSlotNumber(slot)) return Result::Fail(Format("{} is not a save slot", slot));
  const std::string path = MainFilePath(slot);
  // Success holding an empty optional means there is no file, as opposed to a failure, which means
  // an unreadable one. Callers therefore test twice: the result first, then the optional inside
  // it.
  if (!FileExists(path)) return std::optional<SaveContainer>();
  auto bytes = LoadFileNow(path);
  if (!bytes) return Result::Fail(bytes.error);
  auto container = SaveContainer::Load(*bytes, content);
  if (!container) return Result::Fail(Format("{}: {}; it was not overwritten", path, container.error));
  // Checked before the caller changes anything, because WriteBack replaces the entire file,
  // including the chunks the caller did not touch.
  if (IoStatus valid = container->Validate(); !valid) {
    return Result::Fail(Format("{}: {}; it was not overwritten", path, valid.error));
  }
  return std::optional<SaveContainer>(std::move(*container));
}

// Replaces the slot's main file with the container. True means written; false is left to the
// callers, for the cases where they chose to write nothing.
IoResult<bool> WriteBack(int slot, const SaveContainer& container) {
  auto encoded = container.Encode();
  if (!encoded) return IoResult<bool>::Fail(encoded.error);
  if (IoStatus written = SaveFileNow(MainFilePath(slot), *encoded); !written)
    return IoResult<bool>::Fail(written.error);
  return true;
}

}  // namespace

IoResult<bool> QuickSaveFile(int slot, const GlobalSaveState& global, const CharacterSaveState& character,
                             const ContentRegistry& content) {
  using Result = IoResult<bool>;
  auto container = MainFileToRewrite(slot, content);
  if (!container) return Result::Fail(container.error);
  if (!*container) return false;
  SaveContainer& main = **container;
  const SaveChunk* storedGlob = main.Find("GLOB");
  if (!storedGlob)
    return Result::Fail(Format("{} has no GLOB chunk; it was not overwritten", MainFilePath(slot)));
  // The day is copied out while the stored GLOB still exists, since the chunk is deleted just
  // below and the new one needs these values.
  const DayAndWeather day = ReadStoredDay(*storedGlob->Parse());

  main.DeleteChunk("GLOB");
  main.DeleteChunk("CHAR");
  WriteGlobalChunk(*main.CreateChunk("GLOB", true), global, day);
  WriteCharacterChunk(*main.CreateChunk("CHAR", true), character, content);
  return WriteBack(slot, main);
}

IoResult<bool> CharacterSaveFile(int slot, const CharacterSaveState& character,
                                 const ContentRegistry& content) {
  auto container = MainFileToRewrite(slot, content);
  if (!container) return IoResult<bool>::Fail(container.error);
  if (!*container) return false;
  SaveContainer& main = **container;
  // Where the partner stands is a place in the host's world: its own game goes on where it was left.
  CharacterSaveState kept = character;
  if (const SaveChunk* stored = main.Find("CHAR")) {
    // Without a stored CHAR, or when it does not parse or has no Position, the position handed in
    // is kept.
    if (auto fields = stored->Parse()) {
      if (const auto* position = fields->NumberArray("Position")) kept.position = *position;
    }
  }
  // The old chunk goes first, so the new CHAR holds nothing but the records written now.
  main.DeleteChunk("CHAR");
  WriteCharacterChunk(*main.CreateChunk("CHAR", true), kept, content);
  return WriteBack(slot, main);
}

IoResult<bool> NewPartnerSaveFile(int slot, const MainFileContents& contents,
                                  const ContentRegistry& content) {
  if (!IsSlotNumber(slot)) return IoResult<bool>::Fail(Format("{} is not a save slot", slot));
  // This check keeps an existing game from being overwritten, as WriteBack itself replaces
  // whatever is there.
  if (FileExists(MainFilePath(slot))) return false;
  return WriteBack(slot, BuildMainFile(contents, content));
}
