/*
 * Copies values between the running game and the two records a save is made of, in both
 * directions. A gather starts from the record kept from the last gather or apply, overwrites what
 * it can read from the live game, and keeps the result; an apply replaces the kept record first
 * and then writes it into the game. Fields that neither side touches therefore pass from load to
 * save unchanged. The local player and the content registry may be absent, and then the values
 * they own stay as kept. A partner's character is gathered like any other, with the player's own
 * level, coins and cosmetics added to the returned copy.
 */
#include "save/load/save_state.h"

#include <algorithm>
#include <chrono>

#include "content/content_registry.h"
#include "core/game_state.h"
#include "crafting/museum/museum_state.h"
#include "engine/base/math.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "inventory/droids.h"
#include "inventory/toolbar.h"
#include "mods/mod_data.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "world/day_weather_state.h"
#include "world/game_world.h"

namespace {

// The base the next gather builds on, so it must be replaced as a whole when another game begins
// or loads.
struct KeptState {
  GlobalSaveState global;
  CharacterSaveState character;
};

// A function-local static is built at the first call, so it does not depend on the order in which
// globals are initialised.
KeptState& Kept() {
  static KeptState kept;
  return kept;
}

// Whole seconds of the wall clock, with the fraction cut off. Setting the system clock back makes
// a later save carry a smaller stamp.
double UnixSeconds() {
  using namespace std::chrono;
  return static_cast<double>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

// The records hold number lists as doubles; every 32-bit int fits in a double exactly, so nothing
// is lost on the way out.
template <class Number>
std::vector<double> AsDoubles(const std::vector<Number>& values) {
  return {values.begin(), values.end()};
}

std::vector<int> AsInts(const std::vector<double>& values) {
  std::vector<int> out;
  out.reserve(values.size());
  for (const double value : values) out.push_back(ToInt(value));
  return out;
}

// The worn cosmetics by SaveID; "." for a slot that holds none.
std::vector<std::string> WornCosmeticIds(const objPlayer& player) {
  std::vector<std::string> ids;
  const ContentRegistry* content = GameContent();
  // One entry is pushed for each slot even when no record is found, because WearStoredCosmetics
  // matches entries to slots by position. Skipping one would move all later cosmetics up a slot.
  for (const int id : player.cosmetic) {
    const CosmeticRecord* record = content ? CosmeticGet(*content, id) : nullptr;
    ids.push_back(record ? record->saveId : ".");
  }
  return ids;
}

// A stored SaveID that this game knows is worn; an unknown one (a mod taken away) leaves the slot.
void WearStoredCosmetics(objPlayer& player, const std::vector<std::string>& ids) {
  const ContentRegistry* content = GameContent();
  if (!content) return;
  // Bounded by both lists: with a shorter stored list the slots past its end keep what the player
  // wears.
  for (std::size_t slot = 0; slot < player.cosmetic.size() && slot < ids.size(); ++slot) {
    if (const std::optional<int> id = content->cosmeticIDTranslations.Find(ids[slot]))
      player.cosmetic[slot] = *id;
  }
}

void GatherCosmeticUnlocks(GlobalSaveState& s) {
  const ContentRegistry* content = GameContent();
  if (!content) return;
  // Both lists are rebuilt because `s` began as a copy of the kept state; without the clear, mod
  // entries would be added again at each save. Without a registry the early return leaves the kept
  // lists whole.
  s.cosmeticUnlocks.assign(kGameCosmetics, false);
  s.modCosmeticUnlocks.clear();
  for (int id = 0; id < static_cast<int>(content->cosmetics.size()); ++id) {
    const CosmeticRecord* record = CosmeticGet(*content, id);
    if (!record) continue;
    if (id < kGameCosmetics) {
      s.cosmeticUnlocks[static_cast<std::size_t>(id)] = record->unlocked;
    } else {
      s.modCosmeticUnlocks.push_back({record->saveId, record->unlocked});
    }
  }
}

// The game's own cosmetics take their stored flags by number, the mods' theirs by SaveID; a mod's
// cosmetic that the save does not name (its mod is new, or gone) keeps what it has.
void ApplyCosmeticUnlocks(const GlobalSaveState& s) {
  ContentRegistry* content = GameContent();
  if (!content) return;
  // A save with fewer flags than the game has cosmetics leaves the later ones as they are.
  const int stored = std::min(kGameCosmetics, static_cast<int>(s.cosmeticUnlocks.size()));
  for (int id = 0; id < stored; ++id) {
    if (CosmeticRecord* record = CosmeticEdit(*content, id))
      record->unlocked = s.cosmeticUnlocks[static_cast<std::size_t>(id)];
  }
  for (const ModCosmeticUnlock& unlock : s.modCosmeticUnlocks) {
    const std::optional<int> id = content->cosmeticIDTranslations.Find(unlock.saveId);
    // A stored name that now belongs to one of the game's own cosmetics is passed over, since the
    // numbered flags above have already decided that one.
    if (!id || *id < kGameCosmetics) continue;
    if (CosmeticRecord* record = CosmeticEdit(*content, *id)) record->unlocked = unlock.unlocked;
  }
}

}  // namespace

// Both gathers build on the kept records, so without this a new game's first save would carry over
// values of the last game that nothing live overwrites. The globals and the player are not touched
// here.
void ResetKeptSaveState() {
  Kept() = KeptState{};
  ResetFeats();
}

GlobalSaveState GatherGlobalState() {
  GlobalSaveState s = Kept().global;
  const GameState& game = TheGame();
  s.gameMode = game.gameMode;
  s.day = CurrentDayAndWeather(s.day);
  s.speedTime = game.speedTime;
  s.speedRunComplete = game.speedRunComplete;
  s.pinnedRecipe = game.pinnedRecipe;
  s.pinnedRecipeType = game.pinnedRecipeType;
  s.bankCoins = game.bankCoins;
  // The player counts its deaths on its side of the world; the game's count follows it.
  s.deathCount = ThePlayerWorld().deathCount;
  s.uiScale = game.uiScale;
  s.playTime = game.playTime;
  s.timestamp = UnixSeconds();
  if (const objPlayer* player = LocalPlayer()) {
    // Starting from the kept values preserves the fields not set below, such as savedAt.
    PlayerGlobals globals = s.player.value_or(PlayerGlobals{});
    globals.level = player->level;
    globals.skillPoints = player->skills;
    globals.coins = player->coins;
    globals.cosmetics = WornCosmeticIds(*player);
    s.player = globals;
  }
  GatherCosmeticUnlocks(s);
  // Stored as x, then y; ApplyGlobalState takes the pair only when the list has exactly two
  // entries.
  s.spawnPosition = {game.spawnPlayerX, game.spawnPlayerY};
  s.secretRooms = AsDoubles(game.secretRooms);
  s.secretCompare = AsDoubles(game.secretCompare);
  s.chestsOpened = game.treasureChestsOpened;
  s.freeScrollTimer = game.freeScrollTimer;
  s.hints = AsDoubles(std::vector<int>(game.hints.begin(), game.hints.end()));
  s.skullGalaxy = AsDoubles(std::vector<int>(game.skullGalaxySocket.begin(), game.skullGalaxySocket.end()));
  s.puzzles.assign(game.puzzle.begin(), game.puzzle.end());
  s.marketRestock = game.marketRestock;
  s.smallChests = AsDoubles(game.smallChests);
  // Cleared first, as the kept copy already holds the bundles of the last gather and they would be
  // doubled.
  s.bundles.clear();
  for (const MuseumSaved& bundle : MuseumToSave(game.museumBundles))
    s.bundles.push_back({bundle.counts, bundle.complete, bundle.collected});
  s.slimeRitual = game.slimeRitual;
  s.snailRitual = game.snailRitual;
  s.assignedDroids = AssignedDroids();
  s.petType = game.petType;
  s.cheatsEnabled = TheGameEntry().cheatsEnabled;
  // A game that ever ran with mods stays impure; the mods active now are named for the next load.
  s.pure = s.pure && TheGameEntry().isPure;
  s.activeModIds = ActiveModIds();
  const SkillTree& skills = Skills();
  s.learnedSkills = skills.learnedSkills;
  s.skillUnlocked.clear();
  // The enum's own numbers go into the save, and ApplyGlobalState reads 2 as Learned and 1 as
  // Available. Renumbering SkillState would change what existing saves mean.
  for (const SkillState state : skills.unlocked) s.skillUnlocked.push_back(static_cast<int>(state));
  const GameWorld& world = TheGameWorld();
  // One flat list, column by column: column 2, row 3 is at 2 * kLandsAcross + 3. ApplyGlobalState
  // uses the same formula, so the two must change together.
  s.landsOwned.assign(kLandsAcross * kLandsAcross, false);
  for (int column = 0; column < kLandsAcross; ++column) {
    for (int row = 0; row < kLandsAcross; ++row)
      s.landsOwned[column * kLandsAcross + row] = world.terrain.lands.HasIsland(column, row);
  }
  s.landPools.clear();
  for (const std::vector<int>& pool : world.pools) s.landPools.push_back(AsDoubles(pool));
  s.droids = AsDoubles(FollowingDroids());
  const FeatTable& feats = Feats();
  s.completedFeats = feats.completedFeats;
  s.featUnlocked.assign(feats.unlocked.begin(), feats.unlocked.end());
  s.featProgress.assign(feats.progress.begin(), feats.progress.end());
  // A save made while the player is away (a room change, a death) writes what was last known of it.
  Kept().global = s;
  return s;
}

CharacterSaveState GatherPartnerCharacter() {
  // GatherCharacterState clears `partner` and keeps its result before returning, so the values
  // added here live only in the returned copy and do not reach a later ordinary save. Without a
  // local player `partner` stays empty.
  CharacterSaveState kept = GatherCharacterState();
  if (const objPlayer* player = LocalPlayer()) {
    kept.partner = PlayerGlobals{.level = static_cast<double>(player->level),
                                 .skillPoints = static_cast<double>(player->skills),
                                 .coins = player->coins,
                                 .cosmetics = WornCosmeticIds(*player),
                                 .savedAt = UnixSeconds()};
  }
  return kept;
}

GlobalSaveState NewPartnerGlobalState(const CharacterSaveState& partner) {
  // Built from a fresh record and not from Kept(), so that nothing of the host's world gets into
  // the partner's own slot.
  GlobalSaveState s;
  const GameState& game = TheGame();
  s.uiScale = game.uiScale;
  s.playTime = game.playTime;
  s.timestamp = UnixSeconds();
  s.player = partner.partner;
  s.cheatsEnabled = TheGameEntry().cheatsEnabled;
  s.pure = TheGameEntry().isPure;
  s.activeModIds = ActiveModIds();
  return s;
}

std::optional<CharacterSaveState>& KeptPartnerCharacter() {
  // Held apart from Kept(), so ResetKeptSaveState leaves it alone; callers fill or empty it
  // through the returned reference.
  static std::optional<CharacterSaveState> kept;
  return kept;
}

void ApplyGlobalState(const GlobalSaveState& s) {
  // Kept before anything is applied, so that values without a live owner are there for the next
  // gather.
  Kept().global = s;
  GameState& game = TheGame();
  game.gameMode = ToInt(s.gameMode);
  RestoreDayAndWeather(s.day);
  game.speedTime = s.speedTime;
  game.speedRunComplete = s.speedRunComplete;
  game.pinnedRecipe = s.pinnedRecipe;
  game.pinnedRecipeType = s.pinnedRecipeType;
  game.bankCoins = s.bankCoins;
  game.deathCount = ToInt(s.deathCount);
  // Both counters are set because GatherGlobalState reads the one of the player's world; setting
  // only the game's would lose the loaded count at the next save.
  ThePlayerWorld().deathCount = game.deathCount;
  game.uiScale = s.uiScale;
  game.playTime = s.playTime;
  // The player should exist by now for these to take effect. Otherwise they stay in the kept
  // record only, and the next gather that finds a player replaces them with that player's own.
  if (objPlayer* player = LocalPlayer(); player && s.player) {
    player->level = ToInt(s.player->level);
    player->skills = ToInt(s.player->skillPoints);
    player->coins = s.player->coins;
    WearStoredCosmetics(*player, s.player->cosmetics);
  }
  ApplyCosmeticUnlocks(s);
  if (s.spawnPosition.size() == 2) {
    game.spawnPlayerX = s.spawnPosition[0];
    game.spawnPlayerY = s.spawnPosition[1];
    TheGameWorld().spawnPlayerX = game.spawnPlayerX;
    TheGameWorld().spawnPlayerY = game.spawnPlayerY;
  }
  // Ids this game does not know count as found.
  game.secretRooms.clear();
  // Checked against the running game's secretCompare, which must be filled beforehand; the list in
  // the save is not read back. With {1, 2, 3} there, a stored {2, 9} leaves {2}.
  for (const double id : s.secretRooms) {
    if (std::find(game.secretCompare.begin(), game.secretCompare.end(), ToInt(id)) !=
        game.secretCompare.end())
      game.secretRooms.push_back(ToInt(id));
  }
  game.treasureChestsOpened = ToInt(s.chestsOpened);
  game.freeScrollTimer = s.freeScrollTimer;
  // Entries missing from a shorter save are reset here, hints to false and sockets to kNoItem,
  // unlike the puzzles below.
  for (std::size_t i = 0; i < game.hints.size(); ++i) game.hints[i] = i < s.hints.size() && s.hints[i] != 0;
  for (std::size_t i = 0; i < game.skullGalaxySocket.size(); ++i)
    game.skullGalaxySocket[i] = i < s.skullGalaxy.size() ? ToInt(s.skullGalaxy[i]) : kNoItem;
  // A save from before a slot existed keeps the new game's value there.
  for (std::size_t i = 0; i < game.puzzle.size() && i < s.puzzles.size(); ++i) game.puzzle[i] = s.puzzles[i];
  game.marketRestock = s.marketRestock;
  game.smallChests = AsInts(s.smallChests);
  std::vector<MuseumSaved> bundles;
  for (const MuseumBundle& bundle : s.bundles)
    bundles.push_back({bundle.counts, bundle.complete, bundle.collected});
  game.museumBundles = MuseumFromSave(bundles);
  game.slimeRitual = s.slimeRitual;
  game.snailRitual = s.snailRitual;
  AssignedDroids() = ToInt(s.assignedDroids);
  game.assignedDroids = AssignedDroids();
  game.petType = ToInt(s.petType);
  TheGameEntry().cheatsEnabled = s.cheatsEnabled;
  // Loading can make a pure game impure, never the reverse.
  if (!s.pure) TheGameEntry().isPure = false;
  SkillTree& skills = Skills();
  skills.learnedSkills = ToInt(s.learnedSkills);
  // Skills past the end of a shorter list keep their present state, while any stored number other
  // than 1 or 2 becomes Hidden.
  for (std::size_t i = 0; i < skills.unlocked.size() && i < s.skillUnlocked.size(); ++i) {
    const int state = ToInt(s.skillUnlocked[i]);
    skills.unlocked[i] = state == 2   ? SkillState::Learned
                         : state == 1 ? SkillState::Available
                                      : SkillState::Hidden;
  }
  GameWorld& world = TheGameWorld();
  for (int column = 0; column < kLandsAcross; ++column) {
    for (int row = 0; row < kLandsAcross; ++row) {
      const std::size_t flag =
          static_cast<std::size_t>(column) * kLandsAcross + static_cast<std::size_t>(row);
      // Every cell is written, so land owned before the load is cleared too; a flag past the end
      // of the list counts as not owned.
      world.terrain.lands.owned.Set(column, row, flag < s.landsOwned.size() && s.landsOwned[flag]);
    }
  }
  for (std::size_t i = 0; i < world.pools.size() && i < s.landPools.size(); ++i)
    world.pools[i] = AsInts(s.landPools[i]);
  FollowingDroids() = AsInts(s.droids);
  FeatTable& feats = Feats();
  for (int i = 0; i < kFeatCount; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    // A feat the save has no entry for becomes locked with no progress, so nothing of the last
    // game's feats stays. The total below is taken as stored, not counted from these flags.
    feats.unlocked[at] = at < s.featUnlocked.size() && s.featUnlocked[at];
    feats.progress[at] = at < s.featProgress.size() ? s.featProgress[at] : 0;
  }
  feats.completedFeats = ToInt(s.completedFeats);
}

CharacterSaveState GatherCharacterState() {
  CharacterSaveState s = Kept().character;
  // Only a partner's save writes the player's own game-wide values here.
  s.partner.reset();
  const ContentRegistry* content = GameContent();
  if (objPlayer* player = LocalPlayer()) {
    // The place kept is on the island: a save in the void keeps the last one there, so that a game left
    // in the void goes on where the player stepped through the portal.
    if (CurrentRoomName() == "rmGame" && !IsVoidZone()) s.position = {player->x, player->y};
    // Fields of the kept record that are not set below stay as they were, and without a player the
    // whole record does.
    PlayerCharacter p = s.player.value_or(PlayerCharacter{});
    p.facing = player->facing;
    p.hp = player->hp;
    p.hpMax = player->hpMax;
    p.energy = player->energy;
    p.energyMax = player->energyMax;
    p.energyDrain = player->energyDmg;
    p.eat = player->eat;
    p.xp = player->xp;
    p.xpToGain = player->xpToGain;
    p.xpCap = player->xpCap;
    p.attackSpeed = player->atkSpd;
    p.friction = player->fric;
    p.acceleration = player->accel;
    p.maxSpeed = player->maxSpd;
    p.wrath = player->wrath;
    p.buffs.assign(player->buff.begin(), player->buff.end());
    p.toolbarLocked = player->items.toolbarLocked;
    p.toolbarGearWhitelist = AsDoubles(player->items.toolbarGearWhitelist);
    p.toolSelected = player->toolSelected;
    p.inventorySize = player->inventorySize;
    // All kInventorySlots are stored, including those past inventorySize, so the fixed-size arrays
    // hold nothing stale.
    for (int i = 0; i < kInventorySlots; ++i) {
      p.inventoryItems[i] = player->items.inventory[i].item;
      p.inventoryCounts[i] = player->items.inventory[i].count;
    }
    s.player = p;
    s.gearCurrent = player->gearCurrent;
  }
  s.toolbar = AsDoubles(ToolbarWhitelist());
  if (content) {
    // Grows the list to the game's own structures but never shortens it: a loaded list with three
    // more entries keeps those three, as the loop below writes only the first kGameStructures.
    s.structures.resize(std::max<std::size_t>(s.structures.size(), kGameStructures));
    for (int i = 0; i < kGameStructures; ++i) {
      if (const StructureRecord* record = StructureGet(*content, i)) {
        s.structures[i].unlocked = record->unlocked;
        s.structures[i].scaling = record->scaling;
      }
    }
  }
  Kept().character = s;
  return s;
}

void ApplyCharacterState(const CharacterSaveState& s, bool inGameRoom) {
  // This, the toolbar and the structures are applied even without a local player; everything after
  // the player check needs one.
  Kept().character = s;
  ToolbarWhitelist() = AsInts(s.toolbar);
  if (ContentRegistry* content = GameContent()) {
    for (int i = 0; i < kGameStructures && i < static_cast<int>(s.structures.size()); ++i) {
      if (StructureRecord* record = StructureEdit(*content, i)) {
        record->unlocked = s.structures[i].unlocked;
        record->scaling = s.structures[i].scaling;
      }
    }
  }
  objPlayer* player = LocalPlayer();
  if (!player) return;
  if (inGameRoom && s.position.size() == 2) {
    player->x = s.position[0];
    player->y = s.position[1];
  }
  // An empty list leaves the worn gear as it stands instead of taking it off.
  if (!s.gearCurrent.empty()) {
    // Categories the save does not know (a mod's, added since) stay empty.
    std::vector<int> worn = s.gearCurrent;
    // Sized to the longer of the two lists: 20 stored categories against the player's 23 get three
    // kNoItem at the end, and a longer stored list keeps its extra entries.
    worn.resize(std::max(worn.size(), player->gearCurrent.size()), kNoItem);
    player->gearCurrent = std::move(worn);
  }
  // Must come before the return below, since a record can carry partner values without a
  // character. An ordinary save has none, and these values then stay untouched.
  if (s.partner) {
    player->level = ToInt(s.partner->level);
    player->skills = ToInt(s.partner->skillPoints);
    player->coins = s.partner->coins;
    WearStoredCosmetics(*player, s.partner->cosmetics);
  }
  if (!s.player) return;
  const PlayerCharacter& p = *s.player;
  player->facing = p.facing;
  player->hp = p.hp;
  player->hpMax = p.hpMax;
  player->energy = p.energy;
  player->energyMax = p.energyMax;
  player->energyDmg = p.energyDrain;
  player->eat = p.eat;
  player->xp = p.xp;
  player->xpToGain = p.xpToGain;
  player->xpCap = p.xpCap;
  player->atkSpd = p.attackSpeed;
  player->fric = p.friction;
  player->accel = p.acceleration;
  player->maxSpd = p.maxSpeed;
  player->wrath = p.wrath;
  // Every buff is written, so none runs on from before the load: with five buffs, a stored {3, -1}
  // gives {3, 0, 0, 0, 0}.
  for (std::size_t i = 0; i < player->buff.size(); ++i)
    player->buff[i] = i < p.buffs.size() ? std::max(0.0, p.buffs[i]) : 0;
  player->items.toolbarLocked = p.toolbarLocked;
  player->items.toolbarGearWhitelist = AsInts(p.toolbarGearWhitelist);
  player->toolSelected = ToInt(p.toolSelected);
  // Keeps the bag within the slots that exist: a stored kInventorySlots + 4 becomes
  // kInventorySlots, and a negative size becomes 0.
  player->inventorySize = std::clamp(ToInt(p.inventorySize), 0, kInventorySlots);
  for (int i = 0; i < kInventorySlots; ++i) {
    const int item = p.inventoryItems[i];
    const double count = p.inventoryCounts[i];
    // A slot that holds nothing or no count is empty, whatever the other half says.
    const bool empty = item == kNoItem || !GameItem(item) || count <= 0;
    // The count is capped before the cast because converting a double too large for int is
    // undefined: 3000000000 becomes 2147483647. Empty slots are written as well, so nothing the
    // player held before the load remains.
    player->items.inventory[i] =
        empty ? InventorySlot{} : InventorySlot{item, static_cast<int>(std::min(count, 2147483647.0))};
  }
}
