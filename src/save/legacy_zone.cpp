/*
 * Rebuilds the things and the ground of an old save's main island in the running game, and drives
 * the one-time migration of a slot. Most grid rows become a record of named fields, handed to the
 * same makers and zone loader that read saved records. Order matters: the global and character
 * states are applied first, because reading the objects asks for the player's skills; then come
 * things, tiles, version patches and the full save. Two pieces of shared state change on the way:
 * the world's loading flag is raised around objects and entities, and the death count is swapped
 * while entities are made.
 */
#include "save/legacy_zone.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/content_registry.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "enemies/boss_frame.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "inventory/drop_item.h"
#include "inventory/storage.h"
#include "objects/creatures/parNPC.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parStructure.h"
#include "objects/world_flags.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "quests/npcs/npc_records.h"
#include "save/legacy_migration.h"
#include "save/legacy_save.h"
#include "save/load/game_save.h"
#include "save/load/save_state.h"
#include "save/load/version_patches.h"
#include "save/load/zone_chunk.h"
#include "save/save_record.h"
#include "ui/common_dialog.h"
#include "world/floors.h"
#include "world/game_world.h"
#include "world/land_grid.h"
#include "world/world_control.h"

namespace {

// One row of an old grid, read cell by cell.
class Row {
 public:
  Row(const LegacyGrid& grid, std::size_t row) : grid_(grid), row_(row) {}
  std::optional<double> Number(std::size_t column) const { return grid_.Number(column, row_); }
  std::string Text(std::size_t column) const {
    const JsonValue* cell = grid_.At(column, row_);
    return cell && cell->IsString() ? cell->AsString() : std::string();
  }
  // True for a present cell of any type, where Text gives the same empty string for a missing
  // cell, an empty text and a number.
  bool Has(std::size_t column) const { return grid_.At(column, row_) != nullptr; }
  const LegacyList& List() const { return grid_.Row(row_); }

 private:
  // A reference, so the grid must outlive the row; the loops below keep it in a local and stay
  // under Rows(), which List() relies on.
  const LegacyGrid& grid_;
  std::size_t row_;
};

void SetNumber(SaveFields& f, std::string_view key, double value) { f.values[std::string(key)] = {value}; }
void SetText(SaveFields& f, std::string_view key, std::string text) {
  f.values[std::string(key)] = {std::move(text)};
}
// An absent or non-numeric cell leaves the key out instead of storing 0, so the maker can tell
// "not saved" from a saved zero.
void Take(SaveFields& f, std::string_view key, const Row& row, std::size_t column) {
  if (const auto value = row.Number(column)) SetNumber(f, key, *value);
}

// The record every row starts as: its kind and its place.
std::optional<SaveFields> Placed(const Row& row, std::size_t nameColumn = 2) {
  const auto x = row.Number(0);
  const auto y = row.Number(1);
  const std::string name = row.Text(nameColumn);
  // Without both coordinates and a name there is nothing to build, and the callers skip such a
  // row. A row starting [64, 128, "objDirt"] gives that name at position (64, 128).
  if (!x || !y || name.empty()) return std::nullopt;
  SaveFields f;
  SetText(f, "Name", name);
  f.values["Position"] = {SaveValue::Numbers{*x, *y}};
  return f;
}

std::optional<LegacyGrid> ZoneGrid(const LegacyDocument& document, std::string_view key) {
  const JsonValue* zone = document.MainZone();
  if (!zone) return std::nullopt;
  // The zone map is copied into a document of its own so that Grid can search it. That wrapper
  // looks for "mvc" inside the zone map, so version checks must be asked of the whole document, as
  // the functions below do.
  return LegacyDocument(*zone).Grid(key);
}

void MakeNamedSprite(Instance& instance, const std::string& sprite) {
  // An empty or unknown sprite name leaves the sprite the instance was created with.
  if (sprite.empty()) return;
  if (const SpriteId found = FindSprite(sprite)) instance.SetSprite(found);
}

// A row's structure materials: the list of column 51, item and count after each other.
void ReadMaterials(parStructure& structure, const Row& row) {
  const auto list = ParseLegacyList(row.Text(51));
  // Text that is no list keeps the materials the structure was created with; a readable list
  // replaces them all, even when it is empty.
  if (!list) return;
  structure.myMaterials.clear();
  // Steps by pairs and ignores a last item without a count: "[5, 10, 7]" gives 10 of item 5, if
  // the game knows that item, and nothing for 7.
  for (std::size_t i = 0; i + 1 < list->Size(); i += 2) {
    const auto item = list->Number(i);
    const auto count = list->Number(i + 1);
    const ContentRegistry* content = GameContent();
    if (!item || !count || *item == kNoItem || (content && !ItemGet(*content, ToInt(*item)))) continue;
    // Clamped as a double before the conversion, so a negative count becomes 0 and a huge one
    // stops at the largest int.
    structure.myMaterials.push_back({ToInt(*item), ToInt(std::clamp(*count, 0.0, 2147483647.0))});
  }
}

void StoreRow(StorageOwner& store, parObject& object, const Row& row, const LegacyDocument& document,
              bool extraSlots, bool skillReset) {
  // The slots as creation left them go in as the starting values, so whatever the row does not
  // supply can keep them.
  std::array<LegacyStorageSlot, kLegacyStorageSlots> slots{};
  for (std::size_t k = 0; k < slots.size(); ++k) {
    slots[k] = {static_cast<double>(store.slot[k].item), static_cast<double>(store.slot[k].count),
                static_cast<double>(store.slot[k].lock)};
  }
  const bool market = object.KindName() == "objMarket";
  const LegacyStorage migrated =
      MigrateLegacyStorage(row.List(), market, document, extraSlots, skillReset, slots);
  const ContentRegistry* content = GameContent();
  // The finite test comes before the conversion to an item number. Without a registry, any finite
  // number but the empty one passes.
  const auto known = [content](double item) {
    return item != kNoItem && std::isfinite(item) && (!content || ItemGet(*content, ToInt(item)));
  };
  for (std::size_t k = 0; k < slots.size(); ++k) {
    const LegacyStorageSlot& from = migrated.slots[k];
    StorageSlot& to = store.slot[k];
    to.item = known(from.item) ? ToInt(from.item) : kNoItem;
    // An item the game does not know empties the slot, and the count goes with it, so no empty
    // slot is left holding an amount.
    to.count = to.item == kNoItem ? 0 : ToInt(std::clamp(from.count, 0.0, 2147483647.0));
    // The third field has two meanings. In a vault it is an item number, checked like the slot's
    // own item; in a market it is a price, kept as an amount from 0 up.
    if (store.IsVault()) {
      to.lock = known(from.third) ? ToInt(from.third) : kNoItem;
    } else {
      to.lock = ToInt(std::clamp(from.third, 0.0, 2147483647.0));
    }
  }
  // What the reset takes back from the extra slots falls at the vault's foot.
  const Box box = object.BoundingBox();
  // The middle is measured from the box's left edge by half the sprite's width, not half the
  // box's. An object without a box uses its own position.
  const double footX = box.Empty() ? object.x.Get() : box.left + GetSprite(object.Sprite()).width / 2.0;
  const double footY = box.Empty() ? object.y.Get() : box.bottom;
  for (const auto& [item, count] : migrated.drops) {
    if (known(item) && count > 0)
      DropItem(object, static_cast<Item>(item), ToInt(count), {.forced = true, .at = Vec2{footX, footY}});
  }
}

void MigrateObjects(const LegacyDocument& document, const LegacyMigration& m) {
  const auto grid = ZoneGrid(document, "objects");
  if (!grid) return;
  // Asked of the live player, so the migrated character must have been applied before this runs.
  const bool extraSlots = HasSkill(Skill::Architecture);
  for (std::size_t r = 0; r < grid->Rows(); ++r) {
    const Row row(*grid, r);
    auto f = Placed(row);
    if (!f) continue;
    const std::string name = *f->Text("Name");
    // These two kinds are created from their position alone; none of the row's other columns are
    // read and no saved-object record is made.
    if (name == "objBomb" || name == "objDontSaveHere") {
      if (const KindId kind = FindKind(name))
        TheWorld().Create(kind, (*f->NumberArray("Position"))[0], (*f->NumberArray("Position"))[1]);
      continue;
    }
    Take(*f, "Image", row, 4);
    Take(*f, "Speed", row, 5);
    Take(*f, "Rainbow", row, 6);
    Take(*f, "HP", row, 7);
    Take(*f, "MaxHP", row, 8);
    Take(*f, "Experience", row, 9);
    Take(*f, "Killed", row, 10);
    Take(*f, "CraftItem", row, 11);
    if (const auto count = row.Number(12)) SetText(*f, "CraftCount", DecimalToText(*count));
    Take(*f, "CraftTime", row, 13);
    Take(*f, "Scroll", row, 14);
    Take(*f, "Solved", row, 15);
    Take(*f, "Socket", row, 16);
    Take(*f, "Cooldown", row, 17);
    // The droid at work in a building; grids of fewer columns had none.
    Take(*f, "Droid", row, 44);
    Take(*f, "Spawn", row, 21);
    Take(*f, "Reward", row, 22);
    if (name == "objSignpost") {
      // Has is asked first so that an empty message is still stored as a message, while a missing
      // column leaves the key out.
      if (row.Has(41)) SetText(*f, "Message", row.Text(41));
      if (document.AtLeast("2.2")) Take(*f, "Placed", row, 52);
    }
    Take(*f, "Down", row, 42);
    Take(*f, "Melt", row, 43);
    // The gates go by version, not by column order: column 67 counts from 2.14, column 62 already
    // from 2.4. For an older document the key stays out of the record.
    if (document.AtLeast("2.14")) Take(*f, "Boss", row, 67);
    if (document.AtLeast("2.4")) Take(*f, "Dye", row, 62);
    if (document.AtLeast("2.7")) Take(*f, "CraftInf", row, 63);
    if (document.AtLeast("2.10")) {
      Take(*f, "Type", row, 64);
      Take(*f, "Face", row, 65);
    }
    if (document.AtLeast("2.11")) Take(*f, "CraftOrig", row, 66);
    parObject* made = MakeSavedObject(*f);
    // One unknown kind costs only its own row; the rest of the grid is still read.
    if (!made) {
      LogWarning("The old save's object \"{}\" is no object of this game and is left out", name);
      continue;
    }
    MakeNamedSprite(*made, row.Text(3));
    if (auto* structure = dynamic_cast<parStructure*>(made)) {
      // The displayed timer starts level with the timer just restored from the record.
      structure->craftingTimerVisual = structure->craftingTimer;
      if (document.AtLeast("1.1")) ReadMaterials(*structure, row);
    }
    if (name == "objFishTrap") {
      if (const auto fishing = row.Number(18)) FindField(*made, "fishing").SetNumber(*fishing);
      if (const auto caught = row.Number(19)) {
        // This field is an array, and the old save's single value fills its first element.
        if (const FieldSlot slot = FindField(*made, "caught")) slot.SetElement(0, *caught);
      }
    }
    if (name == "objQuarry") {
      if (const auto count = row.Number(20)) FindField(*made, "spawnCount").SetNumber(*count);
    }
    // Both tests are needed: the cast reaches the slots, and the names limit this to the two kinds
    // whose row layout MigrateLegacyStorage reads.
    if (auto* store = dynamic_cast<StorageOwner*>(made); store && (name == "objVault" || name == "objMarket"))
      StoreRow(*store, *made, row, document, extraSlots, m.skillReset);
  }
}

void MigrateHerbs(const LegacyDocument& document) {
  const auto grid = ZoneGrid(document, "herbs");
  if (!grid) return;
  SaveFields data;
  SaveValue::List herbs;
  for (std::size_t r = 0; r < grid->Rows(); ++r) {
    const Row row(*grid, r);
    auto f = Placed(row);
    if (!f) continue;
    Take(*f, "Image", row, 3);
    herbs.push_back(std::move(*f));
  }
  // The herbs are collected first and applied as one chunk. A grid whose rows were all skipped
  // still hands over an empty list, while a missing grid applies nothing.
  data.values["Herbs"] = {std::move(herbs)};
  ApplyZoneChunk(data);
}

void MigrateDirt(const LegacyDocument& document) {
  const auto grid = ZoneGrid(document, "dirt");
  if (!grid) return;
  SaveFields data;
  SaveValue::List dirt;
  SaveValue::List spots;
  // Column 5 holds the sprite name, so a grid whose widest row has five cells or fewer has none to
  // apply.
  const bool withSprites = grid->Columns() > 5;
  for (std::size_t r = 0; r < grid->Rows(); ++r) {
    const Row row(*grid, r);
    auto f = Placed(row);
    if (!f) continue;
    const std::string name = *f->Text("Name");
    if (name == "objDirt") {
      // Any text but the irrigated sprite's name, including a missing cell, gives plain dirt.
      SetText(*f, "Sprite", row.Text(5) == "sprDirtIrrigated" ? "sprDirtIrrigated" : "sprDirt");
      Take(*f, "Image", row, 3);
      dirt.push_back(std::move(*f));
    } else if (name == "objDigSpot") {
      Take(*f, "Puzzle", row, 4);
      spots.push_back(std::move(*f));
    } else if (parObject* made = MakeSavedObject(*f)) {
      if (withSprites) MakeNamedSprite(*made, row.Text(5));
    }
  }
  data.values["Dirt"] = {std::move(dirt)};
  data.values["DigSpots"] = {std::move(spots)};
  ApplyZoneChunk(data);
}

// Makes the entities while the player's death count is replaced by the old game's, then puts the
// count back and sets the surviving bosses to it. The return for a missing grid comes before the
// swap, so the count is never left replaced.
void MigrateEntities(const LegacyDocument& document, double deathCount) {
  const auto grid = ZoneGrid(document, "entities");
  if (!grid) return;
  // The bosses' attempts are counted against the death count the old game had reached.
  PlayerWorld& player = ThePlayerWorld();
  const int deathsNow = player.deathCount;
  // The old file's number may be anything: out of range it saturates rather than wrap.
  player.deathCount = ToInt(deathCount);
  std::vector<Ref<Instance>> bosses;
  for (std::size_t r = 0; r < grid->Rows(); ++r) {
    const Row row(*grid, r);
    auto f = Placed(row);
    if (!f) continue;
    const std::string name = *f->Text("Name");
    // Droids are not made from this grid; one working in a building comes from column 44 of that
    // building's row in the objects grid.
    if (name == "objDroid") continue;
    Take(*f, "Image", row, 3);
    Take(*f, "Rainbow", row, 4);
    Take(*f, "Experience", row, 5);
    Take(*f, "Pet", row, 6);
    if (document.AtLeast("2.4")) Take(*f, "Dye", row, 18);
    if (name == "objSkeleton") {
      Take(*f, "SurvivesDay", row, 7);
      Take(*f, "DropsChest", row, 8);
      Take(*f, "BigSkeleton", row, 9);
    }
    if (document.AtLeast("2.3")) {
      if (name == "objTrader") {
        SaveValue::Numbers items;
        SaveValue::Numbers prices;
        // Three offers, items in columns 11 to 13 and prices in 14 to 16, so offer 1 pairs column
        // 12 with 15. A missing cell becomes no item or price 0, which keeps both lists at three
        // entries and in step.
        for (std::size_t k = 0; k < 3; ++k) {
          items.push_back(row.Number(11 + k).value_or(kNoItem));
          prices.push_back(row.Number(14 + k).value_or(0));
        }
        f->values["Items"] = {std::move(items)};
        f->values["Values"] = {std::move(prices)};
      }
      if (name == "objSpikes") Take(*f, "SpikeType", row, 17);
    }
    if (document.AtLeast("2.13")) {
      // Column 17 is shared: for spikes it is their type, for a pet whether it sits. Only the name
      // tells which, so the name test must stay with the read.
      if (name == "objPet") Take(*f, "Sitting", row, 17);
      if (IslandBossOf(name)) Take(*f, "Deaths", row, 19);
    }
    parEntity* made = MakeSavedEntity(*f);
    if (!made) continue;
    if (name == "objHexer" && document.AtLeast("2.12")) {
      if (const auto drops = row.Number(8)) FindField(*made, "dropsChest").SetBool(*drops != 0);
    }
    if (auto* npc = dynamic_cast<parNPC*>(made)) ApplyNPCMap(*npc, row.Number(10).value_or(-1));
    // Held as a reference that can come back empty, since the pass below must skip a boss that is
    // gone by then.
    if (IslandBossOf(name)) bosses.emplace_back(*made);
  }
  player.deathCount = deathsNow;
  // The migrated game's death count starts again at 0, below what any stored boss came at: a boss that
  // stays is counted from the new count, so it has the game's full attempts and never more.
  for (Ref<Instance>& boss : bosses) {
    if (Instance* alive = boss.Get()) {
      if (const FieldSlot slot = FindField(*alive, "deaths")) slot.SetNumber(std::clamp(deathsNow, 0, 65535));
    }
  }
}

void MigrateResources(const LegacyDocument& document) {
  const auto grid = ZoneGrid(document, "resources");
  if (!grid) return;
  SaveFields data;
  SaveValue::List resources;
  for (std::size_t r = 0; r < grid->Rows(); ++r) {
    const Row row(*grid, r);
    const auto x = row.Number(0);
    const auto y = row.Number(1);
    const auto item = row.Number(2);
    const auto stack = row.Number(3);
    // Position, item and stack are all required; only the collect value in column 4 may be
    // missing.
    if (!x || !y || !item || !stack) continue;
    SaveFields f;
    f.values["Position"] = {SaveValue::Numbers{*x, *y}};
    SetNumber(f, "Item", *item);
    SetText(f, "Stack", DecimalToText(*stack));
    Take(f, "Collect", row, 4);
    resources.push_back(std::move(f));
  }
  data.values["Resources"] = {std::move(resources)};
  ApplyZoneChunk(data);
}

}  // namespace

// Gives an NPC the quest and state that its old index stands for. The quest is set before the
// state, because states are looked up within a quest. An index without an entry in the table, or
// an NPC without a record number, is left as it was.
void ApplyNPCMap(parNPC& npc, double index) {
  const std::optional<LegacyQuest> mapped = LegacyNpcQuest(npc.KindName(), index);
  if (!mapped || npc.npc == kNoItem) return;
  NPCSetQuest(npc, mapped->quest);
  if (!mapped->state.empty()) NPCSetState(npc, mapped->state);
  const NpcRecord* record = npc.Record();
  const Quest* quest = record ? NpcQuest(*record, npc.quest) : nullptr;
  // Goes on only if the NPC really holds the mapped quest now; otherwise the requirement would be
  // taken from a different quest.
  if (!quest || quest->empty() || npc.quest != mapped->quest) return;
  auto state = quest->find(npc.state);
  // A state the quest does not have falls back to the quest's first entry, so the requirement read
  // below belongs to an existing state.
  if (state == quest->end()) {
    state = quest->begin();
    npc.state = state->first;
  }
  npc.itemRequirement = state->second.itemRequirement;
}

void MigrateLegacyZoneThings(const LegacyDocument& document, const LegacyMigration& migration,
                             double deathCount) {
  // The flag is raised and lowered here rather than in the helpers, so their early returns cannot
  // leave it set. Herbs, dirt and resources go through ApplyZoneChunk with the flag down.
  TheWorldFlags().loading = true;
  MigrateObjects(document, migration);
  TheWorldFlags().loading = false;
  MigrateHerbs(document);
  MigrateDirt(document);
  TheWorldFlags().loading = true;
  MigrateEntities(document, deathCount);
  TheWorldFlags().loading = false;
  MigrateResources(document);
}

// Only builds the chunk; the caller applies it. Without a terrain grid no terrain key is written,
// even if there are details, while every floor kind gets its key, with an empty list when it has
// no cells.
SaveFields LegacyZoneTiles(const LegacyDocument& document) {
  SaveFields data;
  const auto terrain = ZoneGrid(document, "terrain");
  const auto details = ZoneGrid(document, "details");
  if (terrain) {
    // Cell (column, row) is element column of row `row`; the zone file keeps column by column.
    SaveValue::Numbers cells(static_cast<std::size_t>(kRoomCells * kRoomCells), 0);
    for (int column = 0; column < kRoomCells; ++column) {
      for (int row = 0; row < kRoomCells; ++row) {
        // Each value is held to 0 to 255 so that it fits its byte. Floor 3 with detail 2 packs as
        // 3 | 2 << 8 = 515; a larger floor would spill into the detail.
        const int floor = std::clamp(ToInt(terrain->Number(column, row).value_or(0)), 0, 255);
        const int detail = details ? std::clamp(ToInt(details->Number(column, row).value_or(0)), 0, 255) : 0;
        cells[static_cast<std::size_t>(column) * kRoomCells + static_cast<std::size_t>(row)] =
            floor | detail << 8;
      }
    }
    data.values["TerrainData"] = {std::move(cells)};
  }
  const auto floors = LegacyFloorCells(document);
  // The index must mean the same kind in LegacyFloorCells and in FloorLayerName, or tiles would be
  // stored under another floor's key.
  for (int kind = 0; kind < kFloorKinds; ++kind) {
    SaveValue::Numbers saved;
    for (const FloorCell& cell : floors[kind])
      saved.push_back(cell.position | std::clamp(cell.tile, 0, 255) << 16);
    data.values[Format("Tilemap{}", FloorLayerName(kind))] = {std::move(saved)};
  }
  if (const auto bridges = ZoneGrid(document, "bridges")) {
    SaveValue::List list;
    for (std::size_t r = 0; r < bridges->Rows(); ++r) {
      const auto x = bridges->Number(0, r);
      const auto y = bridges->Number(1, r);
      if (!x || !y) continue;
      SaveFields f;
      f.values["Position"] = {SaveValue::Numbers{*x, *y}};
      list.push_back(std::move(f));
    }
    data.values["Bridges"] = {std::move(list)};
  }
  return data;
}

// Loads, migrates and saves one slot. An unreadable file or missing content ends it before any
// game state is touched; from the backup on, problems are logged and the migration continues.
LegacyMigrationResult MigrateLegacySlot(int slot) {
  const Platform platform = GameInput().platform;
  auto document = LoadLegacySlot(slot, platform);
  if (!document) return {false, document.error};
  ContentRegistry* content = GameContent();
  if (!content) return {false, "the game's content is not built"};
  if (IoStatus backup = BackupLegacySlot(slot, *document, platform); !backup)
    LogWarning("The old save could not be copied aside before its skills are reset: {}", backup.error);

  LegacyMigration m;
  m.global = GatherGlobalState();
  m.character = GatherCharacterState();
  MigrateLegacyGlobals(*document, m, *content);
  // The worn cosmetics by their old numbers, which are the game's own cosmetics' numbers.
  if (m.global.player) {
    // Made exactly four long so each old position has a place. A position the old list did not
    // reach keeps its present value, and a number without a cosmetic becomes ".".
    m.global.player->cosmetics.resize(4);
    for (std::size_t i = 0; i < m.cosmetics.size(); ++i) {
      if (!m.cosmetics[i]) continue;
      const CosmeticRecord* record = CosmeticGet(*content, ToInt(*m.cosmetics[i]));
      m.global.player->cosmetics[i] = record ? record->saveId : std::string(".");
    }
  }
  // Read from the document itself because the migrated state ends with a count of 0. Before 2.13
  // it is taken as 0.
  const double oldDeaths = document->AtLeast("2.13") ? document->Number("deathCount").value_or(0) : 0;
  ApplyGlobalState(m.global);
  ApplyCharacterState(m.character, true);
  if (m.noOwnedLands) {
    LogWarning("The old save owns no land");
    if (objCommonDialog* dialog = Create<objCommonDialog>(0, 0).Get()) {
      dialog->btnType = 0;
      dialog->dialogText = Localize("saveNoOwnedLands");
    }
  }
  // What the refitted inventory has no room for falls at the player's feet.
  if (objPlayer* player = LocalPlayer()) {
    for (const auto& [item, count] : m.inventoryDrops) {
      // Items the registry does not know are skipped, as are counts of 0 or less.
      if (item != kNoItem && ItemGet(*content, item) && count > 0)
        DropItem(*player, static_cast<Item>(item), ToInt(count), {.forced = true});
    }
  }
  MigrateLegacyZoneThings(*document, m, oldDeaths);
  ApplyZoneChunk(LegacyZoneTiles(*document));
  // Runs once things and tiles are in place, so the patches see the filled zone. A document
  // without "mvc" passes no version at all, not an empty text.
  ApplyPatches(document->Version() ? std::optional<std::string_view>(*document->Version()) : std::nullopt);
  // Set before SaveGame, so that the save is made with these values.
  TheGameEntry().cheatsEnabled = false;
  ThePlayerWorld().deathCount = 0;
  TheGame().loadedGame = true;
  if (SaveGame() != SaveOutcome::Saved)
    LogWarning("The migrated game could not be written; the next start of the slot migrates it again");
  // Success even when the write failed, because the migrated game is already running in memory.
  return {true, {}};
}
