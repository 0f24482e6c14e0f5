#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/item_ids.h"
#include "engine/base/asset_ids.h"

class Instance;
class parEnemy;

// What the seven bosses share beyond the enemy frame: the announcement of an island boss, the extra
// bites that bosses take from the player's skills and skull tools, the rewards of a boss's death, and
// the island boss that gives up after the player has died five times since it came.

// The four bosses that sigils call up on the island, in the order the death screen lists them, with
// the key of their name and the feat their death completes.
struct IslandBoss {
  std::string_view kind;
  std::string_view nameKey;
  int feat;
};
inline constexpr IslandBoss kIslandBosses[] = {{"objSlimeKing", "bossName3", 92},
                                               {"objSkeletonKing", "bossName4", 93},
                                               {"objDarkBeet", "bossName5", 94},
                                               {"objToxicGuardian", "bossName6", 99}};

// The island boss record of a kind by name, or nullptr for any other kind.
const IslandBoss* IslandBossOf(std::string_view kind);

// An island boss's arrival outside the void: its name across the top of the screen and the boss tune.
// It also takes down the player's death count, from which its attempts are counted.
void AnnounceIslandBoss(Instance& boss, std::string_view nameKey);

// The rewards of an island boss, run by its destroy after the enemy frame's and its own clean-up.
struct IslandLoot {
  SoundId deathSound;
  double pitchLow = 0.7;
  double pitchHigh = 0.9;
  int countLow = 1;
  int countHigh = 2;
  double margin = 48;
  Item main = Item::Jelly;
  // The main item comes `mainPerCount` times the count; 0 for a fixed amount of `mainFixed`.
  int mainPerCount = 1;
  int mainFixed = 0;
  int legendaryGems = 0;
  // The toxic guardian drops where it fell and steps inside the margin only for its chests.
  bool clampAfterDrops = false;
};
void IslandBossDeath(parEnemy& boss, const IslandLoot& loot);

// The rewards of a dungeon boss after its own drops: feat 13 for an unscarred crossing, then, on the
// owning machine and inside a dungeon room, the seal chest and the room cleared of its enemies.
// `dungeonRoom` is the room under the boss, or nullptr.
void DungeonBossFeat();
void DungeonBossChest(parEnemy& boss, Instance* dungeonRoom, Item seal);

// The drop count of a boss that skips the lighthouses: the base through the amulet, Looting (1.5) and
// luck (1.8), rounded.
int BossLootCount(const parEnemy& boss, double base);

// Attempts left against an island boss that came at death count `deaths`.
int BossAttemptsLeft(double deaths);
// The death screen's lines, one for each living island boss (culled ones too), in the table's order.
std::vector<std::string> BossDeathLines();
// Applied to an island boss made again from a saved zone or from the host's data: when its attempts
// are used up it leaves at once without its destroy, takes every name banner with it and the island's
// tune starts. True when it left.
bool DespawnTiredBoss(Instance& boss);

// Whether this machine makes a boss's summons: offline or the host. A client's own summons would be
// unknown to the host and could never die, so the client sees the host's through the creation sync.
bool MakesSummons();

// Uses a sigil: in the island room the four boss sigils call up their boss at the player, with the low
// hum of the scroll. Outside the island room, and for the sigils that call nothing, nothing is used up.
bool UseSigil(int item);
