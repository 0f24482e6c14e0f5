#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "inventory/holdings.h"
#include "save/global_chunk.h"

class ContentRegistry;
class SaveChunk;
struct SaveFields;

// The chunk CHAR of the main save file: the local player's character, its toolbar and worn gear, the
// unlock state of items and structures, and the structures' price growth. The player code fills
// CharacterSaveState before a save and applies it after a load; the unlock flags and the gear
// categories' toolbar flags go straight to and from the content registry.

inline constexpr int kSavedBuffs = 21;
inline constexpr int kGameStructures = 92;

// The fields of the player instance, written and read only while it exists.
struct PlayerCharacter {
  double facing = 0;
  double hp = 0;
  double hpMax = 0;
  double energy = 0;
  double energyMax = 0;
  double energyDrain = 0;
  double eat = 0;
  double xp = 0;
  double xpToGain = 0;
  double xpCap = 0;
  double attackSpeed = 0;
  double friction = 0;
  double acceleration = 0;
  double maxSpeed = 0;
  double wrath = 0;
  // Gear category of each shortcut, -4 when unset, and its tool index, -1 when unset.
  std::array<int, 3> shortcutGear{-4, -4, -4};
  std::array<int, 3> shortcutToolIndex{-1, -1, -1};
  // Frames left of each buff, in buff order.
  std::vector<double> buffs = std::vector<double>(kSavedBuffs);
  bool toolbarLocked = false;
  std::vector<double> toolbarGearWhitelist;
  double toolSelected = 0;
  double inventorySize = 16;
  // Item (-4 empty) and count of each inventory slot.
  std::array<int, kInventorySlots> inventoryItems{};
  std::array<double, kInventorySlots> inventoryCounts{};
};

struct StructureProgress {
  bool unlocked = false;
  // The price growth factor; never below 1.
  double scaling = 1;
};

struct CharacterSaveState {
  // Where the player stands: the live position in the game room, the one cached by the last save made
  // there anywhere else. The loader applies it only in the game room.
  std::vector<double> position{624, 624};
  std::optional<PlayerCharacter> player;
  // The items flagged for the toolbar, in order.
  std::vector<double> toolbar;
  // The item worn in each gear category, by category number; -4 for none.
  std::vector<int> gearCurrent;
  std::vector<StructureProgress> structures = std::vector<StructureProgress>(kGameStructures);
  // The player's own values among the game-wide ones (level, skill points, coins, worn cosmetics), as
  // a save made while partnering in another's game left them: that save keeps the slot's game-wide
  // state as it was, so they stand here, over it, until the slot's own game saves again.
  std::optional<PlayerGlobals> partner;
};

void WriteCharacterChunk(SaveChunk& chunk, const CharacterSaveState& state, const ContentRegistry& content);
// Applies CHAR over `state` and the registry; returns how many records were of the wrong kind.
int ReadCharacterChunk(const SaveFields& fields, CharacterSaveState& state, ContentRegistry& content);
