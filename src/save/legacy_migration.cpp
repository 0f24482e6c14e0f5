/*
 * Converts a save in the older document form into the state structures used by the current save
 * code. MigrateLegacyGlobals fills a LegacyMigration from positional lists and named values,
 * choosing the layout by the document's version; fields the document does not give mostly keep
 * what the state already held. The remaining functions translate single pieces: an NPC's quest, a
 * row of storage and the floor tiles. Order matters throughout, because the lists carry no keys,
 * and because the skill reset decides how the inventory and storage are read.
 */
#include "save/legacy_migration.h"

#include <algorithm>
#include <cmath>

#include "content/content_registry.h"
#include "content/gear.h"
#include "content/item_ids.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "save/legacy_save.h"

namespace {

constexpr int kGameItems = ToId(Item::Count);
// The number of item unlock flags at the end of inventoryAndGear. It also bounds the item ids
// accepted in the skull sockets.
constexpr int kStoredItemUnlocks = 319;
constexpr int kStoredCosmeticUnlocks = 123;
// After a skill reset these skills are set to 1, while the others get -1.
constexpr int kLearnableAfterReset[] = {0, 16, 32, 48};

// Reads a list element by element from a running position.
class ListCursor {
 public:
  // A missing list is treated as an empty one: the first Next fails and the destinations keep
  // their values.
  explicit ListCursor(std::optional<LegacyList> list) : list_(std::move(list).value_or(LegacyList{})) {}

  // Takes the next element when it is a number, advancing; the first one missing ends the list.
  template <class T>
  bool Next(T& destination) {
    // The end is final. Were a later call allowed to go on past a gap, the values after it would
    // land in the wrong fields.
    if (ended_) return false;
    const auto value = list_.Number(position_);
    if (!value) {
      ended_ = true;
      return false;
    }
    ++position_;
    if constexpr (std::is_same_v<T, bool>) {
      destination = *value != 0;
    } else {
      destination = static_cast<T>(*value);
    }
    return true;
  }
  // Grows the flags only once a value has been read, so a short list neither adds entries nor
  // changes those beyond its end. The result doubles as the loop condition of the callers.
  bool NextBit(std::vector<bool>& flags, std::size_t index) {
    bool value = false;
    if (!Next(value)) return false;
    if (flags.size() <= index) flags.resize(index + 1);
    flags[index] = value;
    return true;
  }
  // The same as NextBit for numbers. Entries skipped over by growing are 0.
  bool NextInto(std::vector<double>& values, std::size_t index) {
    double value = 0;
    if (!Next(value)) return false;
    if (values.size() <= index) values.resize(index + 1);
    values[index] = value;
    return true;
  }

 private:
  LegacyList list_;
  std::size_t position_ = 0;
  bool ended_ = false;
};

// An element that is not a number becomes 0 instead of ending the list, so the others keep their
// positions: 3, text, 5 gives 3, 0, 5. Size and order are thus those of the document.
std::vector<double> WholeList(const std::optional<LegacyList>& list) {
  std::vector<double> values;
  if (!list) return values;
  for (std::size_t i = 0; i < list->Size(); ++i) values.push_back(list->Number(i).value_or(0));
  return values;
}

// The extra slots a backpack gives on top of the base 16; anything else, including an empty gear
// slot, gives none.
int BackpackBonus(int backpack) {
  switch (backpack) {
    case ToId(Item::SmallBackpack): return 4;
    case ToId(Item::MediumBackpack): return 8;
    case ToId(Item::BigBackpack): return 12;
    case ToId(Item::HugeBackpack): return 16;
    case ToId(Item::TycoonBackpack): return 20;
    default: return 0;
  }
}

void ReadGlobalVariables(const LegacyDocument& document, LegacyMigration& m) {
  GlobalSaveState& g = m.global;
  // Relies on MigrateLegacyGlobals having created the player beforehand.
  PlayerGlobals& player = *g.player;
  ListCursor list(document.List("globalVariables"));
  // Read only to move the cursor past the first element; the version tests ask the document
  // itself.
  double version = 0;
  list.Next(version);
  list.Next(g.uiScale);
  list.Next(g.playTime);
  list.Next(player.level);
  list.Next(player.skillPoints);
  list.Next(player.coins);
  list.Next(g.chestsOpened);
  g.spawnPosition.resize(2);
  list.Next(g.spawnPosition[0]);
  list.Next(g.spawnPosition[1]);
  list.Next(g.freeScrollTimer);
  // Sockets the state did not have yet start out empty, as -4, rather than as item 0.
  g.skullGalaxy.resize(4, -4);
  for (int i = 0; i < 4; ++i) {
    double socket = -4;
    if (!list.Next(socket)) break;
    // Ids from 319 up and fractional ones are replaced by the empty mark: 318 stays, while 319 and
    // 12.5 become -4.
    if (socket >= kStoredItemUnlocks || socket != std::trunc(socket)) {
      LogDebug("global.skullGalaxySocket[{}] has an invalid item ID ({}), setting to noone", i, socket);
      socket = -4;
    }
    g.skullGalaxy[i] = socket;
  }
  list.Next(g.marketRestock);
  list.Next(g.slimeRitual);
  list.Next(g.snailRitual);
  list.Next(g.assignedDroids);
  list.Next(g.petType);
}

void ReadSkills(const LegacyDocument& document, LegacyMigration& m) {
  GlobalSaveState& g = m.global;
  // From 2.10 on the list holds the learned count followed by one state per skill. Older saves get
  // a reset instead, with the points handed back by level.
  if (document.AtLeast("2.10")) {
    ListCursor list(document.List("skills"));
    list.Next(g.learnedSkills);
    for (int i = 0; i < kLegacySkills; ++i) {
      if (!list.NextInto(g.skillUnlocked, i)) break;
    }
    return;
  }
  m.skillReset = true;
  g.learnedSkills = 0;
  // One point for each level after the first: level 10 gives 9. The lower bound keeps a level of 0
  // from giving -1.
  g.player->skillPoints = std::max(0.0, g.player->level - 1);
  g.skillUnlocked.assign(kLegacySkills, -1);
  for (const int skill : kLearnableAfterReset) g.skillUnlocked[skill] = 1;
}

void ReadInventoryAndGear(const LegacyDocument& document, LegacyMigration& m, ContentRegistry& content) {
  CharacterSaveState& c = m.character;
  PlayerCharacter& player = *c.player;
  ListCursor list(document.List("inventoryAndGear"));
  // The gear count has to match the version exactly, because the inventory size and slots follow
  // directly; one kind too many would shift everything after it.
  const int gearKinds = document.AtLeast("2.3") ? kLegacyGearKinds : kLegacyGearKindsBefore23;
  for (int kind = 0; kind < gearKinds; ++kind) {
    double item = -4;
    if (!list.Next(item)) break;
    // Grows one entry at a time as items are read, so a list that ends early leaves the remaining
    // gear as it was.
    if (static_cast<int>(c.gearCurrent.size()) <= kind) c.gearCurrent.resize(kind + 1, kNoItem);
    c.gearCurrent[kind] = ToInt(item);
  }
  // A stored size is capped at 40; when it is missing, the current size stays and no cap is
  // applied.
  if (list.Next(player.inventorySize)) player.inventorySize = std::min(player.inventorySize, 40.0);
  if (m.skillReset) {
    // The backpack comes from the gear read just above, so the gear has to be taken first. A
    // medium one gives 16 + 8 = 24 slots, replacing the stored size.
    const int backpack = ToId(Gear::Backpack) < static_cast<int>(c.gearCurrent.size())
                             ? c.gearCurrent[ToId(Gear::Backpack)]
                             : kNoItem;
    player.inventorySize = 16 + BackpackBonus(backpack);
  }
  // Goes through every stored slot, not just those within the inventory size, since the unlock
  // flags come after the last pair.
  for (int slot = 0; slot < kInventorySlots; ++slot) {
    double item = -4;
    double count = 0;
    if (!list.Next(item) || !list.Next(count)) break;
    // With 24 slots left after a reset, items in slots 24 and up are collected as drops so they
    // are not lost. The loop continues rather than stops, to keep the cursor in step.
    if (m.skillReset && slot >= player.inventorySize) {
      if (item != kNoItem) m.inventoryDrops.push_back({ToInt(item), count});
      continue;
    }
    player.inventoryItems[slot] = ToInt(item);
    player.inventoryCounts[slot] = count;
  }
  for (int item = 0; item < kStoredItemUnlocks; ++item) {
    bool unlocked = false;
    if (!list.Next(unlocked)) break;
    // The unlock goes straight into the content's item records, not into the migration. Flags past
    // the game's own items are still consumed but have nowhere to go.
    if (ItemRecord* record = item < kGameItems ? ItemEdit(content, item) : nullptr)
      record->unlocked = unlocked;
  }
}

void ReadPlayerData(const LegacyDocument& document, LegacyMigration& m, bool zoneHadX, bool zoneHadY) {
  // Not read by presence: a short list leaves the rest as the room start made them.
  ListCursor list(document.List("playerData"));
  PlayerCharacter& p = *m.character.player;
  std::vector<double>& position = m.character.position;
  position.resize(2);
  double skipped = 0;
  // The zone's coordinate wins over the one in this list, which is used only when fromZoneMap is
  // set and the zone lacked that axis. Either way the element is taken, into skipped if need be,
  // because facing and the rest follow it. The two axes are decided separately.
  list.Next(m.fromZoneMap && !zoneHadX ? position[0] : skipped);
  list.Next(m.fromZoneMap && !zoneHadY ? position[1] : skipped);
  // This is the order of the stored list, so the fields cannot be rearranged or added to in the
  // middle.
  for (double* field :
       {&p.facing, &p.hp, &p.hpMax, &p.energy, &p.energyMax, &p.energyDrain, &p.xp, &p.xpToGain, &p.xpCap,
        &p.attackSpeed, &p.friction, &p.acceleration, &p.maxSpeed, &p.wrath}) {
    list.Next(*field);
  }
  p.buffs.resize(kSavedBuffs);
  for (int buff = 0; buff < kSavedBuffs; ++buff) list.Next(p.buffs[buff]);
  // Stands at the end of the list, so leaving it out for versions before 1.2 shifts nothing.
  if (document.AtLeast("1.2")) list.Next(p.eat);
}

}  // namespace

void MigrateLegacyGlobals(const LegacyDocument& document, LegacyMigration& m, ContentRegistry& content) {
  GlobalSaveState& g = m.global;
  // The helpers below dereference both players without a test, so they must exist before the first
  // call.
  if (!g.player) g.player = PlayerGlobals{};
  if (!m.character.player) m.character.player = PlayerCharacter{};

  ReadGlobalVariables(document, m);
  // Versions before 1.1 get fixed starting values here, not the ones the state came with.
  if (document.AtLeast("1.1")) {
    g.gameMode = document.Number("gameMode").value_or(g.gameMode);
    g.speedTime = document.Number("speedTime").value_or(g.speedTime);
    g.speedRunComplete = document.Number("speedRunComplete").value_or(g.speedRunComplete) != 0;
    g.day.lightState = document.Number("lightState").value_or(g.day.lightState);
    g.day.timer = document.Number("timer").value_or(g.day.timer);
  } else {
    g.gameMode = 0;
    g.speedTime = 0;
    g.speedRunComplete = false;
    g.day.lightState = 1;
    g.day.timer = 0;
  }
  if (document.AtLeast("2.11")) {
    if (const JsonValue* type = document.Root().Find("pinnedRecipeType"); type && type->IsString()) {
      g.pinnedRecipeType = type->AsString();
    }
  }
  // A missing recipe becomes -4, nothing pinned, whereas the values around it fall back to what
  // the state holds.
  if (document.AtLeast("2.5")) g.pinnedRecipe = ToInt(document.Number("pinnedRecipe").value_or(-4));
  if (document.AtLeast("2.9")) g.bankCoins = document.Number("bankCoins").value_or(g.bankCoins);
  if (document.AtLeast("2.13")) g.deathCount = document.Number("deathCount").value_or(g.deathCount);

  ListCursor hints(document.List("tutorialHints"));
  // The condition does the reading, so the body is empty; the loop ends after four hints or at the
  // first missing element.
  for (int i = 0; i < 4 && hints.NextInto(g.hints, i); ++i) {
  }
  ListCursor puzzles(document.List("puzzles"));
  for (int i = 0; i < 7 && puzzles.NextInto(g.puzzles, i); ++i) {
  }
  // Must come before ReadInventoryAndGear, which looks at skillReset to decide the inventory size
  // and what is dropped.
  ReadSkills(document, m);
  ListCursor feats(document.List("featsUnlocked"));
  // The completed count leads the list, and the flags follow from the next position.
  feats.Next(g.completedFeats);
  for (int i = 0; i < kLegacyFeats && feats.NextBit(g.featUnlocked, i); ++i) {
  }
  ListCursor progress(document.List("featsProgress"));
  for (int i = 0; i < kLegacyFeats && progress.NextInto(g.featProgress, i); ++i) {
  }
  ReadInventoryAndGear(document, m, content);

  // The worn cosmetics, then the unlock flags of the game's own cosmetics, which are carried over too.
  ListCursor cosmetics(document.List("cosmeticItems"));
  // The flags share this cursor and begin right after the worn entries. A list that ends among
  // these leaves the flags unread as well.
  for (auto& worn : m.cosmetics) {
    double id = 0;
    if (!cosmetics.Next(id)) break;
    worn = id;
  }
  for (int i = 0; i < kStoredCosmeticUnlocks && cosmetics.NextBit(g.cosmeticUnlocks, i); ++i) {
  }

  ListCursor structures(document.List("structureUnlocked"));
  for (std::size_t i = 0; i < m.character.structures.size(); ++i) {
    if (!structures.Next(m.character.structures[i].unlocked)) break;
  }
  ListCursor lands(document.List("ownedLands"));
  g.landsOwned.resize(49);
  for (int i = 0; i < 49 && lands.NextBit(g.landsOwned, i); ++i) {
  }
  // Looks at the final flags, so lands the state already had count too when the list is short or
  // missing.
  m.noOwnedLands = std::none_of(g.landsOwned.begin(), g.landsOwned.end(), [](bool owned) { return owned; });

  g.landPools.resize(5);
  for (int pool = 0; pool < 5; ++pool) {
    // A pool whose list is missing keeps its contents, while one with an empty list is emptied.
    if (auto list = document.List("landPool" + std::to_string(pool))) g.landPools[pool] = WholeList(list);
  }
  if (auto grid = document.Grid("museumBundles")) {
    // Bundle i is column i: ten counts, then the complete and collected rows.
    g.bundles.assign(grid->Columns(), MuseumBundle{});
    for (std::size_t bundle = 0; bundle < grid->Columns(); ++bundle) {
      MuseumBundle& b = g.bundles[bundle];
      b.counts.assign(10, 0);
      for (std::size_t row = 0; row < 10; ++row) b.counts[row] = grid->Number(bundle, row).value_or(0);
      b.complete = grid->Number(bundle, 10).value_or(0) != 0;
      b.collected = grid->Number(bundle, 11).value_or(0) != 0;
    }
  }
  if (auto list = document.List("smallChests")) g.smallChests = WholeList(list);
  if (auto list = document.List("secretRooms")) g.secretRooms = WholeList(list);
  if (auto list = document.List("droids")) g.droids = WholeList(list);

  bool zoneHadX = false;
  bool zoneHadY = false;
  // Has to run before ReadPlayerData, which fills in only the coordinates not found here.
  if (document.AtLeast("2.0")) {
    m.fromZoneMap = true;
    if (const JsonValue* zone = document.MainZone()) {
      m.character.position.resize(2);
      if (const JsonValue* x = zone->Find("playerX"); x && x->IsNumber()) {
        m.character.position[0] = x->AsNumber();
        zoneHadX = true;
      }
      if (const JsonValue* y = zone->Find("playerY"); y && y->IsNumber()) {
        m.character.position[1] = y->AsNumber();
        zoneHadY = true;
      }
    }
  }
  if (document.AtLeast("2.1")) {
    if (auto list = document.List("toolbar")) m.character.toolbar = WholeList(list);
  }
  // The rule that reading a GLOB chunk applies too: rooms not in secretCompare are dropped,
  // whether they came from the document or were already in the state.
  std::erase_if(g.secretRooms, [&](double room) {
    return std::find(g.secretCompare.begin(), g.secretCompare.end(), room) == g.secretCompare.end();
  });
  ReadPlayerData(document, m, zoneHadX, zoneHadY);
  g.cheatsEnabled = false;
  g.deathCount = 0;
}

// Turns the quest number an NPC stored into a quest name and state by looking it up in the row of
// its kind. For objWizard, 2 gives star with Give, and 7 is past its seven entries and gives
// nothing. An unknown kind gives nothing either.
std::optional<LegacyQuest> LegacyNpcQuest(std::string_view npcKind, double index) {
  struct Row {
    std::string_view kind;
    // An empty state: the kind's creation set it, and it is kept.
    std::vector<LegacyQuest> quests;
  };
  // A quest's place in its row is the stored number, so entries must not be reordered or removed.
  // Repeated ones, such as bone twice, keep the later numbers right.
  static const Row kRows[] = {
      {"objGoblin", {{"bone", ""}, {"bone", ""}, {"funny", ""}}},
      {"objPrincess", {{"flower", ""}, {"flower", ""}, {"royal", ""}, {"royal", ""}, {"funny", ""}}},
      {"objOldMan", {{"poop", ""}, {"egg", ""}, {"egg", ""}, {"funny", ""}}},
      {"objEngineer", {{"factory", "Give"}, {"factory", "started"}, {"funny", "talk"}}},
      {"objWizard",
       {{"rerudu", "Give"},
        {"rerudu", "started"},
        {"star", "Give"},
        {"star", "started"},
        {"void", "Give"},
        {"void", "started"},
        {"funny", "talk"}}},
      {"objGhost",
       {{"horn", "Give"}, {"horn", "started"}, {"kapala", "Give"}, {"kapala", "started"}, {"funny", "talk"}}},
      {"objFoxmage", {{"poop", "Give"}, {"poop", "started"}, {"brick", "Give"}, {"funny", "talk"}}},
      {"objFairyQueen", {{"coin", "Give"}, {"coin", "started"}, {"funny", "talk"}}},
      {"objDruid",
       {{"torchbug", "Give"},
        {"torchbug", "started"},
        {"seed", "Give"},
        {"seed", "started"},
        {"dino egg", "Give"},
        {"dino egg", "started"},
        {"funny", "talk"}}},
  };
  // Whatever they stored, these two have only one quest.
  if (npcKind == "objGrumpy") return LegacyQuest{"funny", ""};
  if (npcKind == "objHexerChallenge") return LegacyQuest{"challenge", ""};
  for (const Row& row : kRows) {
    if (row.kind != npcKind) continue;
    // The index comes from the save as a double, so it is checked before the cast. A fraction such
    // as 1.5 is turned down, and so is NaN, which never equals its own truncation.
    if (index < 0 || index != std::trunc(index) || index >= static_cast<double>(row.quests.size()))
      return std::nullopt;
    return row.quests[static_cast<std::size_t>(index)];
  }
  return std::nullopt;
}

// Reads the slots of one storage from fixed columns of its row. The slots passed in are the
// starting values, and a column without a number leaves its field as it was.
LegacyStorage MigrateLegacyStorage(const LegacyList& row, bool isMarket, const LegacyDocument& document,
                                   bool extraSlots, bool skillReset,
                                   const std::array<LegacyStorageSlot, kLegacyStorageSlots>& slots) {
  LegacyStorage storage{.slots = slots};
  auto take = [&row](double& field, std::size_t column) {
    if (const auto value = row.Number(column)) field = *value;
  };
  const bool thirdFields = document.AtLeast("2.4");
  for (std::size_t k = 0; k < 6; ++k) {
    // Item and count lie three columns apart per slot, with the third value in a block of its own:
    // slot 2 uses columns 29 and 30, and 55 for the third.
    take(storage.slots[k].item, 23 + 3 * k);
    take(storage.slots[k].count, 24 + 3 * k);
    if (thirdFields) take(storage.slots[k].third, 53 + k);
  }
  // A skill reset reads the extra slots even when extraSlots is false, since the step below has to
  // know what was in them to drop it. Here the step is two columns: slot 7 uses 47 and 48, and 60
  // for the third.
  if (extraSlots || skillReset) {
    for (std::size_t m = 0; m < 3; ++m) {
      take(storage.slots[6 + m].item, 45 + 2 * m);
      take(storage.slots[6 + m].count, 46 + 2 * m);
      if (thirdFields) take(storage.slots[6 + m].third, 59 + m);
    }
  }
  // The swapped columns are put right before anything is dropped, so a drop is of the real item.
  for (LegacyStorageSlot& slot : storage.slots) {
    // A number above the game's item count cannot be an item id, so it is taken to be the count.
    if (slot.item > kGameItems) std::swap(slot.item, slot.count);
  }
  // The extra slots are lost with the skills: their items go to the drops and the slots are
  // emptied. Markets are exempt and keep theirs.
  if (skillReset && !isMarket) {
    for (std::size_t slot = 6; slot < kLegacyStorageSlots; ++slot) {
      LegacyStorageSlot& extra = storage.slots[slot];
      if (extra.item != kNoItem) storage.drops.push_back({ToInt(extra.item), extra.count});
      extra.item = kNoItem;
      extra.count = 0;
    }
  }
  // Markets have their third value in the column right after the count, 31 for slot 2. Read last,
  // it takes precedence over the one from column 53 on.
  if (isMarket) {
    for (std::size_t k = 0; k < 6; ++k) take(storage.slots[k].third, 25 + 3 * k);
  }
  return storage;
}

// Gathers the floor tiles of the main zone, one list per kind. Without a main zone, or for a kind
// whose grid is missing, the list stays empty.
std::array<std::vector<FloorCell>, kFloorKinds> LegacyFloorCells(const LegacyDocument& document) {
  // The order fixes the kind numbers of the result, and the names complete the tilemap_ keys, so
  // both must stay as they are.
  static constexpr std::string_view kKinds[kFloorKinds] = {
      "Road",    "Railroad", "Brick", "Cosmic", "Electronic", "Glass", "Iron",
      "Plastic", "Royal",    "Slime", "Steel",  "Stone",      "Void"};
  std::array<std::vector<FloorCell>, kFloorKinds> cells;
  const JsonValue* zone = document.MainZone();
  if (!zone) return cells;
  // Wraps the zone so that its grids can be looked up by key; the version is still asked of the
  // outer document below.
  const LegacyDocument zoneMap(*zone);
  auto collect = [&](int kind, std::string_view key) {
    const auto grid = zoneMap.Grid(key);
    if (!grid) return;
    // Columns and rows past the packing's 8 bits lie outside any room the game makes.
    for (std::size_t column = 0; column < std::min<std::size_t>(grid->Columns(), 256); ++column) {
      for (std::size_t row = 0; row < std::min<std::size_t>(grid->Rows(), 256); ++row) {
        const int tile = ToInt(grid->Number(column, row).value_or(0));
        // Column and row are packed into one number, so column 3, row 5 becomes 773. Cells with a
        // tile of 0 or less count as bare and are left out.
        if (tile > 0) cells[kind].push_back({static_cast<int>(column * 256 + row), tile});
      }
    }
  };
  if (document.AtLeast("2.6")) {
    for (int kind = 0; kind < kFloorKinds; ++kind) collect(kind, "tilemap_" + std::string(kKinds[kind]));
  } else {
    // Before 2.6 there were grids for kinds 0 and 1 at most, under keys of their own. A save older
    // than 1.1 yields no floor at all.
    if (document.AtLeast("1.1")) collect(0, "roads");
    if (document.AtLeast("2.2")) collect(1, "railroads");
  }
  return cells;
}
