#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "save/character_chunk.h"
#include "save/global_chunk.h"
#include "save/legacy_save.h"
#include "world/floors.h"

class ContentRegistry;

// The game-wide half of migrating an old save: the document's top-level lists and the player's fields,
// read into the same states a chunked save fills, so that the closing full save writes them as usual.
// The caller starts from the per-game reset (which is what anything the document lacks keeps), with a
// player, and afterwards runs the zone stage, the version patches and the full save.
//
// Most lists are read by presence: an element is taken only if it is there, and the first missing one
// ends the list, every later destination keeping its value.

inline constexpr int kLegacyGearKinds = 41;
inline constexpr int kLegacyGearKindsBefore23 = 36;
inline constexpr int kLegacySkills = 64;
inline constexpr int kLegacyFeats = 103;

struct LegacyMigration {
  GlobalSaveState global;
  // Holds a player throughout.
  CharacterSaveState character;
  // The worn cosmetics by their old numbers, head, body, back, wings; nothing where the list ended.
  std::array<std::optional<double>, 4> cosmetics;
  // Documents older than 2.10 have their skills reset: the points come back to be learned again,
  // learning charges faster for the rest of the game, and the inventory is refitted.
  bool skillReset = false;
  // Items that no longer fit the refitted inventory, to be dropped at the player's feet.
  std::vector<std::pair<int, double>> inventoryDrops;
  // The document owns no land: the player is told the save is corrupt, and the load goes on.
  bool noOwnedLands = false;
  // From 2.0 on the main island's zone map gives the player's position; the zone becomes the main island.
  bool fromZoneMap = false;
};

// Reads everything of the document but its zone data into `migration` and the registry (worn gear,
// item and structure unlocks). Ends with cheats off and the death count at 0, as every migrated save.
void MigrateLegacyGlobals(const LegacyDocument& document, LegacyMigration& migration,
                          ContentRegistry& content);

// The quest and state that an old NPC quest index stands for; nothing for a kind or index the table
// does not list. `state` is empty where the table names only the quest.
struct LegacyQuest {
  std::string quest;
  std::string state;
};
std::optional<LegacyQuest> LegacyNpcQuest(std::string_view npcKind, double index);

// One storage slot of a vault or market: item (-4 empty), count, and a third field (a market's price).
struct LegacyStorageSlot {
  double item = -4;
  double count = 0;
  double third = 0;
  friend bool operator==(const LegacyStorageSlot&, const LegacyStorageSlot&) = default;
};
inline constexpr int kLegacyStorageSlots = 9;

struct LegacyStorage {
  std::array<LegacyStorageSlot, kLegacyStorageSlots> slots;
  // Items of extra vault slots that a skill reset takes away, to be dropped below the vault.
  std::vector<std::pair<int, double>> drops;
};

// The storage of one row of an old "objects" grid. `slots` holds what the object's creation set;
// `extraSlots` says whether the player has the skill that opens slots 6 to 8. Old files kept some item
// and count columns the wrong way round, which the larger-than-any-item value gives away.
LegacyStorage MigrateLegacyStorage(const LegacyList& row, bool isMarket, const LegacyDocument& document,
                                   bool extraSlots, bool skillReset,
                                   const std::array<LegacyStorageSlot, kLegacyStorageSlots>& slots);

// The built floors of an old main island, one entry per floor kind in the order Road, Railroad, Brick,
// Cosmic, Electronic, Glass, Iron, Plastic, Royal, Slime, Steel, Stone, Void: each cell that holds a
// tile, as its packed position (column × 256 + row) and the tile. From 2.6 each kind has its own grid;
// before, only roads (from 1.1) and rails (from 2.2) existed.
struct FloorCell {
  int position = 0;
  int tile = 0;
  friend bool operator==(const FloorCell&, const FloorCell&) = default;
};
std::array<std::vector<FloorCell>, kFloorKinds> LegacyFloorCells(const LegacyDocument& document);

// The message shown when a migrated document owns no land.
inline constexpr std::string_view kNoOwnedLandsMessage = "Save file is corrupt -- no owned lands";
