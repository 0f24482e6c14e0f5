#include "save/load/game_save.h"

#include <vector>

#include "content/content_registry.h"
#include "content/zone.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "core/platform.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "input/logical_input.h"
#include "mods/mod_data.h"
#include "mods/mod_events.h"
#include "objects/creatures/parEntity.h"
#include "objects/player_find.h"
#include "player/objPlayer.h"
#include "save/game_save_files.h"
#include "save/load/save_check.h"
#include "save/load/save_state.h"
#include "save/load/zone_chunk.h"
#include "save/mobile_cloud.h"
#include "save/save_container.h"
#include "save/save_files.h"
#include "save/save_slots.h"
#include "ui/draw_message.h"
#include "world/instance_registry.h"
#include "world/notices.h"
#include "world/world_control.h"

TILLWICK_KIND(objDontSaveHere, {.visible = false});

namespace {

bool& SlotRefused() {
  static bool refused = false;
  return refused;
}

// The SaveIDs of every zone the game knows, by zone number; a hole keeps its place with an empty id.
std::vector<std::string> ZoneMapping(const ContentRegistry& content) {
  std::vector<std::string> zones;
  for (const auto& zone : content.zones) zones.push_back(zone ? zone->saveId : std::string());
  return zones;
}

// The file the current zone is kept in: the island's own, or the zone's SaveID. Nothing when the zone
// being played is no longer the one of that number (its mod was switched off or changed while the player
// stood in it): its ground must never be written over another zone's file.
std::optional<std::string> CurrentZoneSaveId() {
  const int index = TheGame().zoneIndex;
  if (index == static_cast<int>(Zone::Main)) return std::string(kMainZoneSaveId);
  const ZoneRecord* zone = GameZone(index);
  if (!zone || zone->name != TheGame().zoneCurrent) return std::nullopt;
  return zone->saveId;
}

bool WritesHeld() {
  // Until a game has been loaded from its slot or written into it, a file there is another game's.
  const int slot = TheGame().saveFile;
  if (!TheGame().loadedGame && IsSlotNumber(slot) && SaveFileExists(slot)) {
    LogWarning("Slot {} holds another game, which this one does not write over", slot);
    return true;
  }
  if (SlotRefused()) {
    LogWarning("Slot {} could not be loaded, so this game does not write over it", TheGame().saveFile);
    return true;
  }
  // The state that a caught error or the error screen stands over may be the broken one.
  const KindId errorScreen = FindKind("objErrorHandler");
  return TheWorld().Errors().Pending() || SaveWritesBlocked() || (errorScreen && TheWorld().Any(errorScreen));
}

void TellFailure(const std::string& why) {
  LogWarning("The game was not saved: {}", why);
  DrawMessage(Localize("saveFailed"));
}

bool OnNoSaveMarker() {
  const parEntity* player = PlayerFind(0);
  const KindId marker = KindOf<objDontSaveHere>();
  if (!player || !marker) return false;
  bool covered = false;
  TheWorld().ForEach<objDontSaveHere>(
      [&](objDontSaveHere& here) { covered = covered || here.Covers(player->x, player->y); });
  return covered;
}

}  // namespace

bool ClaimSlotForNewGame() {
  GameState& game = TheGame();
  if (IsSlotNumber(game.saveFile) && !SaveFileExists(game.saveFile)) return true;
  for (int slot = 0; slot < kSaveSlots; ++slot) {
    if (SaveFileExists(slot)) continue;
    game.saveFile = slot;
    return true;
  }
  LogWarning("Every save slot holds a game, so this new game is not saved");
  SetSlotWritesRefused(true);
  return false;
}

void SetSlotWritesRefused(bool refused) { SlotRefused() = refused; }

bool SavesOnConsole() { return IsConsole(GameInput().platform); }

void objDontSaveHere::OnCreate() {
  xscale = 6;
  yscale = 6;
}

bool objDontSaveHere::Covers(double pointX, double pointY) const {
  return pointX >= x - kHalfSize && pointX < x + kHalfSize && pointY >= y - kHalfSize &&
         pointY < y + kHalfSize;
}

void objDontSaveHere::OnStep() {
  const parEntity* player = PlayerFind(0);
  if (!player) return;
  const Box box = player->BoundingBox();
  const bool touches = box.Empty() ? Covers(player->x, player->y)
                                   : box.right >= x - kHalfSize && box.left < x + kHalfSize &&
                                         box.bottom >= y - kHalfSize && box.top < y + kHalfSize;
  if (!touches) return;
  if (WorldControl* control = TheWorldControl()) control->killSpikes = true;
  DestroyInstance(*this);
}

namespace {

// How near the player stands to a spike trap for a save to be about it.
constexpr double kSpikeSaveReach = 16;

// A player saved standing on spikes would load onto them: a natural trap holds the save back, and the
// player's own trap is picked up first (it drops as its item).
bool SpikeTrapUnderfoot() {
  const parEntity* player = PlayerFind(0);
  const KindId spikes = FindKind("objSpikes");
  if (!player || !spikes) return false;
  Instance* trap = InstanceNearest(player->x, player->y, spikes);
  if (!trap || PointDistance(player->x, player->y, trap->x, trap->y) > kSpikeSaveReach) return false;
  if (FindField(*trap, "spikeType").GetNumber().value_or(0) == 0) return true;
  DestroyInstance(*trap);
  return false;
}

bool (*saveHold)() = nullptr;
bool fullSaveDeferred = false;
bool quickSaveDeferred = false;

bool SaveHeldBack() { return saveHold && saveHold(); }

int savesWritten = 0;

// A partner in the host's world keeps only its character: the world and the game-wide state are the
// host's. One who joined with a new character gives the free slot it chose its first file, a game of
// its own not begun, whose island is laid when the slot is first played alone.
IoResult<bool> PartnerSave(const ContentRegistry& content) {
  const int slot = TheGame().saveFile;
  // The kept character carries the player's own game-wide values along.
  CharacterSaveState character = KeptPartnerCharacter() ? *KeptPartnerCharacter() : GatherCharacterState();
  auto written = CharacterSaveFile(slot, character, content);
  if (!written || *written || TheGame().loadedGame || !KeptPartnerCharacter()) return written;
  // Where it stands is a place on the host's island; its own starts where every new game does.
  character.position = CharacterSaveState{}.position;
  const GlobalSaveState global = NewPartnerGlobalState(character);
  MainFileContents contents{.global = &global, .character = &character};
  contents.zoneCurrent = std::string(kMainZoneSaveId);
  contents.zoneMapping = ZoneMapping(content);
  contents.islandNotLaid = true;
  written = NewPartnerSaveFile(slot, contents, content);
  if (written && *written) TheGame().loadedGame = true;
  return written;
}

}  // namespace

void SetSaveHold(bool (*holds)()) { saveHold = holds; }

void RunDeferredSaves() {
  if (SaveHeldBack()) return;
  const bool full = fullSaveDeferred;
  const bool quick = quickSaveDeferred;
  fullSaveDeferred = quickSaveDeferred = false;
  if (full) {
    SaveGame();
  } else if (quick) {
    SaveGameOptions();
  }
}

SaveOutcome SaveGame() {
  if (CurrentRoomName() != "rmGame" || OnNoSaveMarker()) return SaveOutcome::Refused;
  if (SaveHeldBack()) {
    fullSaveDeferred = true;
    return SaveOutcome::Refused;
  }
  // The void is never kept: a save there writes the game-wide state and the character only.
  if (TheGameEntry().doNotSave || IsVoidZone()) return SaveGameOptions();
  if (const WorldControl* control = TheWorldControl(); control && control->sleeping)
    return SaveOutcome::Refused;
  if (SpikeTrapUnderfoot()) return SaveOutcome::Refused;
  const ContentRegistry* content = GameContent();
  if (!content) return SaveOutcome::Refused;
  const std::optional<std::string> zoneId = CurrentZoneSaveId();
  if (!zoneId) {
    LogWarning("The zone \"{}\" is gone from the game, so it is not saved", TheGame().zoneCurrent);
    return SaveOutcome::Refused;
  }
  if (WritesHeld()) return SaveOutcome::Failed;
  const int slot = TheGame().saveFile;
  if (!IsSlotNumber(slot)) {
    TellFailure(Format("{} is not a save slot", slot));
    return SaveOutcome::Failed;
  }
  if (SavesOnConsole() && FileExists(OldSaveFilePath(slot))) FileDelete(OldSaveFilePath(slot));

  const GlobalSaveState global = GatherGlobalState();
  const CharacterSaveState character = GatherCharacterState();
  ModEventFire("OnSave", {});
  MainFileContents contents{.global = &global, .character = &character};
  // What the mods submitted up to and in their OnSave goes into this save.
  contents.modData = ModSaveEntries();
  contents.zoneCurrent = *zoneId;
  contents.zoneMapping = ZoneMapping(*content);
  const SaveContainer main = BuildMainFile(contents, *content);

  SaveContainer zone(*content);
  WriteZoneChunk(*zone.CreateChunk("DATA", true));
  // Reading the zone woke what culling had put aside; it goes back out of play.
  ResleepCulled();

  const IoStatus written = WriteGameSave(slot, contents.zoneCurrent, zone, main);
  ModEventFire("OnSaveEnd", {});
  if (!written) {
    TellFailure(written.error);
    return SaveOutcome::Failed;
  }
  // The zone's file, then the main file, go to the cloud as they were written.
  if (const auto zonePath = ZoneFilePath(slot, contents.zoneCurrent)) CloudSavedFile(*zonePath);
  CloudSavedFile(MainFilePath(slot));
  SaveIconStart(false);
  ++savesWritten;
  return SaveOutcome::Saved;
}

SaveOutcome SaveGameOptions() {
  const ContentRegistry* content = GameContent();
  if (!content) return SaveOutcome::Refused;
  // A partner's character goes from room to room in memory, since a partner who joined without a
  // slot of its own has no file to carry it.
  if (TheGameEntry().doNotSave && LocalPlayer()) KeptPartnerCharacter() = GatherPartnerCharacter();
  if (SaveHeldBack()) {
    quickSaveDeferred = true;
    return SaveOutcome::Refused;
  }
  if (WritesHeld()) return SaveOutcome::Failed;
  const auto written = TheGameEntry().doNotSave ? PartnerSave(*content)
                                                : QuickSaveFile(TheGame().saveFile, GatherGlobalState(),
                                                                GatherCharacterState(), *content);
  if (!written) {
    TellFailure(written.error);
    return SaveOutcome::Failed;
  }
  if (!*written) return SaveOutcome::Refused;
  CloudSavedFile(MainFilePath(TheGame().saveFile));
  SaveIconStart(true);
  ++savesWritten;
  return SaveOutcome::Saved;
}

bool SaveBeforeLeaving() {
  if (CurrentRoomName() != "rmGame") return true;
  if (SaveGame() == SaveOutcome::Saved || TheGameEntry().doNotSave) return true;
  DrawMessage(Localize("leaveNotSaved"));
  return false;
}

int SavesWritten() { return savesWritten; }
