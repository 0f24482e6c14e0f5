#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/io/io_result.h"

class ContentRegistry;
class SaveContainer;
struct CharacterSaveState;
struct GlobalSaveState;

// The file side of saving a game. A full save writes the current zone's file and the slot's main file
// as one staged step, so a failure leaves both as they were. The quick save rewrites only GLOB and CHAR
// of the main file, keeping the stored day and weather and every other chunk as it is.

inline constexpr std::string_view kSaveVersion = "2.30";
inline constexpr std::string_view kModdingVersion = "1.0.1";

struct MainFileContents {
  const GlobalSaveState* global = nullptr;
  const CharacterSaveState* character = nullptr;
  // Each active mod's id and save-data text, in load order.
  std::vector<std::pair<std::string, std::string>> modData;
  std::string zoneCurrent;
  // The SaveID of every zone, by zone number.
  std::vector<std::string> zoneMapping;
  // The island of this game has not been laid yet: the slot holds a partner's character from others'
  // games only.
  bool islandNotLaid = false;
};

// What the loader takes from a main file besides GLOB and CHAR: the save version for the version
// patches, the zone to enter and the zone files' names, and each mod's save data.
struct MainFileHeader {
  std::string saveVersion;
  std::string zoneCurrent;
  std::vector<std::string> zoneMapping;
  std::vector<std::pair<std::string, std::string>> modData;
  bool islandNotLaid = false;
};
// Fails when INFO or ZONE is missing or damaged; a main file without MODS has no mod data.
IoResult<MainFileHeader> ReadMainFileHeader(const SaveContainer& main);

// The main file's container: INFO, GLOB, CHAR, MODS and ZONE in that order.
SaveContainer BuildMainFile(const MainFileContents& contents, const ContentRegistry& content);

// Writes a full save: the zone file, then the main file, both staged before either replaces its
// target. The error goes up so the player can be told the game was not saved.
IoStatus WriteGameSave(int slot, const std::string& zoneSaveId, const SaveContainer& zone,
                       const SaveContainer& main);

// A save the game was ended in the middle of, in this slot, finished when its main file reads whole
// and undone otherwise (see `FinishInterruptedSave`). Run before the slot is read or replaced: by the
// loader, and by the cloud before it compares or pulls the slot, since staged files left behind would
// later be moved over what came down.
IoStatus FinishInterruptedGameSave(int slot, const ContentRegistry& content);

// The quick save. Gives false, writing nothing, when the slot has no main file yet; an error, writing
// nothing, when the main file is damaged.
IoResult<bool> QuickSaveFile(int slot, const GlobalSaveState& global, const CharacterSaveState& character,
                             const ContentRegistry& content);

// The save of a partner playing in the host's world: only the character chunk of the partner's own main
// file is rewritten, since the world and the game-wide state are the host's. False, writing nothing,
// when the slot has no main file; an error, writing nothing, when it is damaged.
IoResult<bool> CharacterSaveFile(int slot, const CharacterSaveState& character,
                                 const ContentRegistry& content);

// The first save of a partner who joined with a new character into a free slot: a main file whose
// island has no file yet, since the partner never played one. False, writing nothing, when the slot
// already holds a main file.
IoResult<bool> NewPartnerSaveFile(int slot, const MainFileContents& contents, const ContentRegistry& content);
