/*
 * Turns the state of the world into a weight for each spawn kind and draws one kind by those
 * weights. GatherSpawnFacts collects the facts, SpawnWeight sends an id either to the built-in
 * rules or to a mod's script, and GetRandomSpawn fills a pool from the weights and picks from it.
 * The built-in rules roll their chances while they are being asked, so two calls with the same
 * facts can answer differently. The nightfall mark lives both in the facts and in WorldControl,
 * and a draw clears both once its weights are known.
 */
#include "resources/spawn_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/content_registry.h"
#include "content/item_ids.h"
#include "content/skill_ids.h"
#include "core/game_state.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "inventory/inventory.h"
#include "mods/script_call.h"
#include "player/objPlayer.h"
#include "player/progress_queries.h"
#include "resources/yield.h"
#include "world/time_control.h"
#include "world/world_control.h"

namespace {

// Ids from 0 up to this bound are cast straight to Spawn, so the order of the enum is also the
// numbering of the built-in ids.
constexpr int kBuiltInKinds = static_cast<int>(Spawn::Count);

// Calling an empty std::function throws, so facts filled in by hand without a counter read as a
// room with none of the kind.
int Count(const SpawnFacts& facts, std::string_view kind) { return facts.count ? facts.count(kind) : 0; }

// The comparison is strict: with 3 lands a third creature can still come while 2 live, and none
// comes once 3 do.
bool FewerThanLands(const SpawnFacts& facts, std::string_view kind) {
  return Count(facts, kind) < facts.lands;
}

// Cotton and flowers: on grass once the island has grown, or anywhere for a forager.
bool WildFibre(const SpawnFacts& f) {
  // The second roll is made only when the first half fails. A forager on grown grass therefore
  // gets 1 - 0.75 * 0.70, or 47.5 percent.
  return (f.biome == Biome::Grass && (f.lands > 1 || f.singleIsland) && Chance(25)) ||
         (f.foraging && Chance(30));
}

// Cows and chickens share one pen's worth of room: fewer of both together than lands.
bool Livestock(const SpawnFacts& f) {
  // The pink bow replaces the 15 percent roll but not the coin toss before it, so the odds go from
  // 7.5 to 50 percent. Cow and chicken each call this for themselves and roll apart, so one draw
  // can hold both.
  return f.biome == Biome::Grass && Choose({false, true}) && (f.lands > 2 || f.singleIsland) &&
         (Chance(15) || f.pinkBow) && Count(f, "objCow") + Count(f, "objChicken") < f.lands;
}

int Bush(const SpawnFacts& f) {
  // Both tests below add to the weight independently, so a bush can weigh 2 and take two places in
  // the pool.
  if (f.biome != Biome::Grass) return 0;
  int weight = 0;
  // The berry limit closes only this half; a tired player with more than 20 berries can still get
  // the other point.
  if (f.berries <= 20 && Chance(50)) ++weight;
  // A tired player with few bushes about gets a better chance of food.
  if (f.playerExists && f.playerEnergy <= 0.2 * f.playerEnergyMax && Count(f, "objBush") < 4) ++weight;
  return weight;
}

// The two biomes exclude each other, so the weight is at most 1. The volcano limit is a fraction:
// with 3 lands it is 4.5, so a fifth demon can come while 4 live.
int Demon(const SpawnFacts& f) {
  int weight = 0;
  if (f.biome == Biome::Grass && f.singleIsland && f.night && f.playerLevel >= 15 && Chance(15)) ++weight;
  if (f.biome == Biome::Volcano && Chance(50) && Count(f, "objDemon") < 1.5 * f.lands) ++weight;
  return weight;
}

int Skeleton(const SpawnFacts& f) {
  int weight = 0;
  const bool grassNight = f.biome == Biome::Grass && f.night;
  // The roll grows with the level, to about 20 in 100 at level 20. Owning 6 lands opens the rule
  // below level 8, but the roll then stays as small as the level.
  if (grassNight && f.classic && (f.playerLevel >= 8 || f.lands >= 6) && Random(100) <= f.playerLevel)
    ++weight;
  if (grassNight && f.singleIsland && Chance(33)) ++weight;
  // No biome is asked here, so in hard mode a night adds this point on any ground, on top of what
  // the grass rules gave.
  if (f.night && f.hardMode && Chance(50)) ++weight;
  return weight;
}

bool Starfall(const SpawnFacts& f) {
  // The chance runs from 10 to 12 percent, one point for the skill and one for the medallion.
  const double percent = 10 + (f.astrology ? 1 : 0) + (f.lunarMedallion ? 1 : 0);
  return f.nightBegin && f.night && (f.lands >= 10 || f.singleIsland) && Chance(percent);
}

}  // namespace

SpawnFacts GatherSpawnFacts(const LandGrid& lands) {
  SpawnFacts facts;
  facts.biome = lands.GetBiome();
  facts.lands = lands.GetLandsOwned();
  facts.singleIsland = IsSingleIsland();
  facts.classic = IsClassic();
  facts.hardMode = IsHardMode();
  facts.foraging = HasSkill(Skill::Foraging);
  facts.astrology = HasSkill(Skill::Astrology);
  facts.pinkBow = HasGear(Item::PinkBow);
  facts.lunarMedallion = HasGear(Item::LunarMedallion);
  // The counter captures nothing and asks the world at each call, so counts follow creatures made
  // after the facts were gathered, while the other facts stay as they were read.
  facts.count = [](std::string_view kind) {
    const KindId id = FindKind(kind);
    return id ? TheWorld().Count(id) : 0;
  };
  // The hour: the night's creatures and the one star a night.
  facts.night = IsNight();
  // Without a WorldControl the mark keeps its default of false and no star can fall.
  if (const WorldControl* control = TheWorldControl()) facts.nightBegin = control->nightBegin;
  // The player: its level calls the skeletons, a tired player gets more berry bushes.
  if (const objPlayer* player = LocalPlayer()) {
    // With no local player the defaults stand. Bush needs this flag, because 0 energy out of 0
    // would otherwise pass as tired.
    facts.playerExists = true;
    facts.playerLevel = player->level;
    facts.playerEnergy = player->energy;
    facts.playerEnergyMax = player->energyMax;
    facts.berries = ItemCount(ToId(Item::Berry));
  }
  return facts;
}

int EligibleCheckFirstParty(Spawn spawn, const SpawnFacts& f) {
  const Biome b = f.biome;
  const auto one = [](bool holds) { return holds ? 1 : 0; };
  switch (spawn) {
    case Spawn::Tree: return one(b != Biome::Volcano);
    case Spawn::Rock: return one(b == Biome::Grass);
    case Spawn::Bush: return Bush(f);
    case Spawn::Cotton:
    case Spawn::Flower: return one(WildFibre(f));
    case Spawn::Beet:
    case Spawn::Wheat: return one(b == Biome::Grass && f.foraging && Chance(25));
    // The chance stands before the count, so the room is counted only after a roll that succeeds.
    case Spawn::Fairy: return one(b == Biome::Grass && Chance(5) && FewerThanLands(f, "objFairy"));
    case Spawn::Slime: return one(b == Biome::Grass && (f.lands > 1 || f.singleIsland) && Chance(40));
    case Spawn::Cow:
    case Spawn::Chicken: return one(Livestock(f));
    case Spawn::Boar: return one(b == Biome::Grass && (f.lands > 3 || f.singleIsland) && Chance(25));
    case Spawn::Demon: return Demon(f);
    case Spawn::Skeleton: return Skeleton(f);
    case Spawn::DesertRock: return one(b == Biome::Desert);
    case Spawn::Cactus: return one(b == Biome::Desert && Chance(50));
    case Spawn::HotPepper: return one(b == Biome::Desert && Chance(25));
    case Spawn::Beetle: return one(b == Biome::Desert && Chance(25) && FewerThanLands(f, "objBeetle"));
    case Spawn::Watcher: return one(b == Biome::Desert && f.lands > 5 && Chance(15));
    case Spawn::Grave: return one(b == Biome::Graveyard);
    case Spawn::Nightshade:
    case Spawn::Pumpkin: return one(b == Biome::Graveyard && Chance(25));
    case Spawn::Crystal: return one(b == Biome::Snow);
    case Spawn::Lavender: return one(b == Biome::Snow && Chance(25));
    case Spawn::Butterfly: return one(b == Biome::Snow && Chance(25) && FewerThanLands(f, "objButterfly"));
    case Spawn::Sheep:
      return one(b == Biome::Snow && (Chance(30) || f.pinkBow) && FewerThanLands(f, "objSheep"));
    case Spawn::Hexer: return one(b == Biome::Snow && f.lands > 5 && Chance(20));
    case Spawn::VolcanoRock:
    case Spawn::VolcanoRockBig:
    case Spawn::ObsidianRock: return one(b == Biome::Volcano);
    case Spawn::Rerudubloom: return one(b == Biome::Volcano && Chance(50));
    case Spawn::DeathMoth: return one(b == Biome::Volcano && Chance(25) && FewerThanLands(f, "objDeathMoth"));
    // Dividing by 2.0 keeps the half: 5 lands give 2.5, so a third spot can appear while 2 exist.
    case Spawn::DigSpot: return one(f.lands > 3 && Count(f, "objDigSpot") < f.lands / 2.0);
    case Spawn::TorchBug: return one(f.night && Count(f, "objTorchBug") < f.lands / 2.0);
    case Spawn::Starfall: return one(Starfall(f));
    case Spawn::UndeadBoar: return one(f.night && f.hardMode && Chance(50) && f.lands >= 5);
    case Spawn::SkeletonArcher: return one(f.night && f.hardMode && Chance(50) && f.lands >= 3);
    // The void's stock, its bosses and the night trader appear only where a caller names them.
    default: return 0;
  }
}

int SpawnWeight(int kind, const SpawnFacts& facts) {
  const ContentRegistry* content = GameContent();
  const SpawnRecord* record = content ? SpawnGet(*content, kind) : nullptr;
  // Without a table of kinds the game's own kinds still answer by their rules.
  if ((!content || content->spawns.empty()) && kind >= 0 && kind < kBuiltInKinds)
    return EligibleCheckFirstParty(Spawn(kind), facts);
  if (!record) return 0;
  // The rule is chosen by the record's own index, not by the id that was passed in.
  if (record->index < kBuiltInKinds) return EligibleCheckFirstParty(Spawn(record->index), facts);
  // A mod's rule: the game's own routine names no kind here and so weighs nothing.
  if (!record->eligibleCheck.IsMod()) return 0;
  const double weight = ScriptCall(record->eligibleCheck);
  // Written as a negation so that a script answering NaN also weighs nothing.
  if (!(weight > 0)) return 0;
  // The cap comes before the cast, which keeps a huge or infinite answer within int. 2.7 becomes
  // 2, 0.5 becomes 0 and 5000 becomes 1000.
  return static_cast<int>(std::min(std::floor(weight), double(kMaxSpawnWeight)));
}

std::optional<int> GetRandomSpawn(std::span<const int> zoneSpawns, SpawnFacts& facts) {
  std::vector<int> pool;
  for (int id : zoneSpawns) {
    // Each id goes in as many times as it weighs: weights 1, 2 and 0 give a pool of three in which
    // the second id has two chances of three. An id listed twice in the zone is weighed twice.
    pool.insert(pool.end(), SpawnWeight(id, facts), id);
  }
  // Whoever draws first after nightfall uses up the night's chance of a star.
  facts.nightBegin = false;
  // This comes after the weighing, which still needs the mark, and before the empty check, so a
  // draw that yields nothing uses up the night's star too.
  if (WorldControl* control = TheWorldControl()) control->nightBegin = false;
  if (pool.empty()) return std::nullopt;
  Shuffle(pool);
  return pool.front();
}

std::span<const int> MainZoneSpawns() {
  // Built on the first call and kept for the life of the program, so the returned span stays
  // valid.
  static const auto list = [] {
    std::array<int, kBuiltInKinds> ids{};
    for (int i = 0; i < kBuiltInKinds; ++i) ids[i] = i;
    return ids;
  }();
  return list;
}

std::vector<int> CurrentZoneSpawns() {
  if (!GameContent() || GameContent()->zones.empty())
    return {MainZoneSpawns().begin(), MainZoneSpawns().end()};
  const ZoneRecord* zone = GameZone(TheGame().zoneIndex);
  // An index without a zone record gives an empty list, from which GetRandomSpawn draws nothing.
  return zone ? zone->spawns : std::vector<int>{};
}
