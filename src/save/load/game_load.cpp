#include "save/load/game_load.h"

#include <cstdint>
#include <span>
#include <vector>

#include "content/content_registry.h"
#include "content/zone.h"
#include "core/game_state.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "inventory/droids.h"
#include "inventory/toolbar.h"
#include "mods/mod_data.h"
#include "mods/mod_events.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "save/file_queue.h"
#include "save/game_save_files.h"
#include "save/legacy_zone.h"
#include "save/load/game_save.h"
#include "save/load/save_check.h"
#include "save/load/save_state.h"
#include "save/load/version_patches.h"
#include "save/load/zone_chunk.h"
#include "save/save_container.h"
#include "save/save_files.h"
#include "save/save_slots.h"

namespace {

constexpr int kPlayerRestoreEvent = 8;

LoadResult& Last() {
  static LoadResult last;
  return last;
}

// A main file that has been read whole and found sound.
struct MainFile {
  MainFileHeader header;
  SaveFields global;
  SaveFields character;
};

IoResult<SaveFields> ParsedChunk(const SaveContainer& container, std::string_view name) {
  const SaveChunk* chunk = container.Find(name);
  if (!chunk) return IoResult<SaveFields>::Fail(Format("the main file has no {} chunk", name));
  return chunk->Parse();
}

IoResult<MainFile> ReadMainFile(int slot, bool needHeader) {
  using Result = IoResult<MainFile>;
  const ContentRegistry* content = GameContent();
  if (!content) return Result::Fail("the game's content is not built");
  if (!IsSlotNumber(slot)) return Result::Fail(Format("{} is not a save slot", slot));
  const std::string path = MainFilePath(slot);
  if (!FileExists(path)) return Result::Fail(Format("{} is missing", path));
  auto bytes = LoadFileNow(path);
  if (!bytes) return Result::Fail(bytes.error);
  auto container = SaveContainer::Load(*bytes, *content);
  if (!container) return Result::Fail(Format("{}: {}", path, container.error));
  if (IoStatus valid = container->Validate(); !valid)
    return Result::Fail(Format("{}: {}", path, valid.error));
  MainFile main;
  if (needHeader) {
    auto header = ReadMainFileHeader(*container);
    if (!header) return Result::Fail(Format("{}: {}", path, header.error));
    main.header = std::move(*header);
  }
  auto global = ParsedChunk(*container, "GLOB");
  auto character = ParsedChunk(*container, "CHAR");
  if (!global) return Result::Fail(Format("{}: {}", path, global.error));
  if (!character) return Result::Fail(Format("{}: {}", path, character.error));
  main.global = std::move(*global);
  main.character = std::move(*character);
  return main;
}

void ApplyMainFile(const MainFile& main, bool inGameRoom) {
  ContentRegistry& content = *GameContent();
  GlobalSaveState global = GatherGlobalState();
  if (const int refused = ReadGlobalChunk(main.global, global))
    LogWarning("{} records of the saved game-wide state were of the wrong kind and were passed over",
               refused);
  ApplyGlobalState(global);
  CharacterSaveState character = GatherCharacterState();
  if (const int refused = ReadCharacterChunk(main.character, character, content))
    LogWarning("{} records of the saved character were of the wrong kind and were passed over", refused);
  ApplyCharacterState(character, inGameRoom);
}

LoadResult Refuse(std::string error) {
  LogWarning("The saved game could not be loaded: {}", error);
  SetSlotWritesRefused(true);
  return {LoadOutcome::Refused, std::move(error)};
}

}  // namespace

const LoadResult& LastLoad() { return Last(); }

LoadResult ZoneLoadInit() {
  const int slot = TheGame().saveFile;
  // A save cut off by the game's end is completed or undone first, so the files read belong together.
  if (const ContentRegistry* content = GameContent()) {
    if (IoStatus finished = FinishInterruptedGameSave(slot, *content); !finished)
      LogWarning("A save cut off earlier could not be finished: {}", finished.error);
  }
  // A slot that holds only a save of the old single-file kind becomes a chunked save once, here.
  if (IsSlotNumber(slot) && !FileExists(MainFilePath(slot)) && FileExists(OldSaveFilePath(slot))) {
    const LegacyMigrationResult migrated = MigrateLegacySlot(slot);
    if (!migrated.migrated) return Last() = Refuse(Format("{}: {}", OldSaveFilePath(slot), migrated.error));
    if (objPlayer* player = LocalPlayer()) TheWorld().RunUserEvent(*player, kPlayerRestoreEvent);
    ToolbarRefresh(true);
    return Last() = {LoadOutcome::Loaded, {}};
  }
  auto main = ReadMainFile(slot, true);
  if (!main) return Last() = Refuse(main.error);

  const ZoneRecord* current = GameZone(TheGame().zoneIndex);
  const bool island = !current || TheGame().zoneIndex == static_cast<int>(Zone::Main);
  const std::string zoneId = island ? std::string(kMainZoneSaveId) : current->saveId;
  TheGameEntry().zoneLoadTarget.clear();
  // The island is the game: a slot without its file is as damaged as one whose file does not read.
  // Another zone without a file is one visited for the first time, whose ground was just laid.
  const auto path = ZoneFilePath(slot, zoneId);
  if (!path) return Last() = Refuse(Format("\"{}\" names no zone file", zoneId));
  std::optional<SaveFields> zone;
  if (island || FileExists(*path)) {
    if (!FileExists(*path)) return Last() = Refuse(Format("{} is missing", *path));
    auto bytes = LoadFileNow(*path);
    if (!bytes) return Last() = Refuse(bytes.error);
    auto read = ReadZoneFile(*bytes, *GameContent());
    if (!read) return Last() = Refuse(Format("{}: {}", *path, read.error));
    zone = std::move(*read);
  }

  ApplyMainFile(*main, true);
  // The consoles' builds neither give the mods their save data back nor tell them of the load.
  if (!SavesOnConsole()) {
    ApplyModSaveEntries(main->header.modData);
    ModEventFire("OnLoad", {});
  }
  if (zone) {
    ApplyZoneChunk(*zone);
    ApplyPatches(main->header.saveVersion);
  }
  // Every placed thing works out its place again, and the player is never woken dead or exhausted.
  if (objPlayer* player = LocalPlayer()) TheWorld().RunUserEvent(*player, kPlayerRestoreEvent);
  ToolbarRefresh(true);
  ModEventFire("OnLoadEnd", {});
  return Last() = {LoadOutcome::Loaded, {}};
}

bool ZoneFileKept(std::string_view zoneSaveId) {
  const auto path = ZoneFilePath(TheGame().saveFile, zoneSaveId);
  return path && FileExists(*path);
}

std::optional<std::string> SavedZoneCurrent(int slot) {
  auto main = ReadMainFile(slot, true);
  if (!main) return std::nullopt;
  return main->header.zoneCurrent;
}

std::optional<std::string> SlotUnreadable(int slot) {
  auto main = ReadMainFile(slot, true);
  if (!main) return main.error;
  // A zone other than the island may have no file yet: it is laid out afresh when entered.
  const bool island = main->header.zoneCurrent == kMainZoneSaveId;
  const auto path = ZoneFilePath(slot, main->header.zoneCurrent);
  if (!path) return Format("\"{}\" names no zone file", main->header.zoneCurrent);
  if (!FileExists(*path)) {
    // A partner's character from others' games has no island yet.
    if (island && !main->header.islandNotLaid) return Format("{} is missing", *path);
    return std::nullopt;
  }
  auto bytes = LoadFileNow(*path);
  if (!bytes) return bytes.error;
  if (auto read = ReadZoneFile(*bytes, *GameContent()); !read) return Format("{}: {}", *path, read.error);
  return std::nullopt;
}

bool NewPartnerSlot(int slot) {
  auto main = ReadMainFile(slot, true);
  if (!main || !main->header.islandNotLaid || main->header.zoneCurrent != kMainZoneSaveId) return false;
  const auto island = ZoneFilePath(slot, kMainZoneSaveId);
  return island && !FileExists(*island);
}

bool LoadNewPartnerCharacter() {
  auto main = ReadMainFile(TheGame().saveFile, false);
  if (!main) {
    Last() = Refuse(main.error);
    return false;
  }
  GlobalSaveState global;
  global.player = PlayerGlobals{};
  ReadGlobalChunk(main->global, global);
  CharacterSaveState character = GatherCharacterState();
  ReadCharacterChunk(main->character, character, *GameContent());
  // The partner's own values stand in its character once a later session saved it; until then the
  // first save's game-wide state holds them.
  if (!character.partner) character.partner = global.player;
  ApplyCharacterState(character, false);
  ToolbarRefresh(true);
  Last() = {LoadOutcome::Loaded, {}};
  return true;
}

bool LoadPlayer(bool inGameRoom) {
  auto main = ReadMainFile(TheGame().saveFile, false);
  if (!main) {
    LogWarning("The saved character could not be loaded: {}", main.error);
    return false;
  }
  ApplyMainFile(*main, inGameRoom);
  // The toolbar is made from the worn gear and the flagged items just read; a room entered with the
  // sword worn shows the sword.
  ToolbarRefresh(true);
  return true;
}

bool ReloadGame() { return LoadPlayer(CurrentRoomName() == "rmGame"); }

bool ContinueGame(int slot) {
  if (!SaveFileExists(slot)) return false;
  ResetGameState();
  TheGame().saveFile = slot;
  TheGame().loadedGame = true;
  SkillsNewGame();
  ToolbarInit();
  FollowingDroids().clear();
  AssignedDroids() = 0;
  ThePlayerWorld().deathCount = 0;
  ResetKeptSaveState();
  SetSlotWritesRefused(false);
  if (CurrentRoomName() == "rmGame") {
    RoomRestart();
    return true;
  }
  return RoomGoto("rmGame");
}
