#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "mods/script_ref.h"

class Instance;

// The enemy table: one row of combat numbers for each kind of hostile creature, boss and trap, and for
// the training dummy. An enemy reads its row once, when it is made; the numbers it then carries are its
// own. Rows are addressed by the enemy's number, which saves keep.

enum class Enemy : int {
  Slime = 0,
  SlimeKing = 1,
  Boar = 2,
  UndeadBoar = 3,
  Skeleton = 4,
  SkeletonArcher = 5,
  SkeletonKing = 6,
  Demon = 7,
  DemonBoss = 8,
  ThunderSpirit = 9,
  ThunderSpiritBoss = 10,
  Watcher = 11,
  ElectricSpikes = 12,
  Spikes = 13,
  Hexer = 14,
  HexerBoss = 15,
  DarkBeet = 16,
  FloatingSkull = 17,
  Dummy = 18,
  ToxicGuardian = 19,
};

// A plain enemy fights its own way; a raider wanders slowly and swings a drawn weapon.
enum class EnemyType : int { Base = 0, Raider = 1 };

struct EnemyRecord {
  std::string_view name;
  // Hearts taken from a player by one attack.
  double damage = 0;
  double hp = 3;
  // The attack cooldown is drawn from this range of frames.
  double attackSpeedMin = 180;
  double attackSpeedMax = 180;
  // The experience of a kill is drawn between these multiples of the hit points.
  double xpMin = 1;
  double xpMax = 2;
  EnemyType type = EnemyType::Base;
};

// The row of `enemy`; a number with no row of its own answers the defaults.
const EnemyRecord& EnemyGet(Enemy enemy);

// Rows that mods add after the game's own, numbered from 20, with the mod that made each and what
// runs when one of its creatures takes the row. They go when the mods are shut down.
inline constexpr int kGameEnemies = 20;
struct AddedEnemy {
  EnemyRecord record;
  std::string name;
  std::string source;
  // What saves hold for the row: the mod's ID, a point and the letters of the name.
  std::string saveId;
  // What runs as the creature once it has its numbers; empty for none.
  ScriptRef<void(Instance&)> initCallback;
};
// The new row's number; `index` (20 or more) replaces a row added before or makes one at that number.
// A row whose SaveID another row already holds is reported: saves then find only the newer one.
int EnemyAdd(AddedEnemy row, std::optional<int> index = std::nullopt);
// A row that mods added, or nullptr for the game's own and for numbers without one.
AddedEnemy* EnemyAdded(int enemy);
void EnemyClearAdded();
int EnemyCount();

// The text by which saves hold a row, "" for a number without one. The game's own rows take theirs from
// the English item names of the same numbers (enemy 0 from item 0), which saved games already hold.
std::string EnemySaveId(int enemy);
// The row that holds `saveId`; when two hold it, the one that mods added last.
std::optional<int> EnemyOfSaveId(std::string_view saveId);
