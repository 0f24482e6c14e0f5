/*
 * Decodes save documents of the older JSON format and migrates them into the current save state.
 * Decoding depends on the platform, and the document's version, its "mvc" text, then decides which
 * keys are read and how. The migration tests build a document, run one migration function over it
 * and compare the resulting state with fixed numbers. Several start from state that is already
 * filled in, which shows what the migration overwrites and what it leaves alone. Tests that touch
 * slots on disk open a temporary folder first.
 */
#include "save/legacy_save.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/content_registry.h"
#include "engine/io/compress.h"
#include "engine/io/files.h"
#include "engine/io/temp_folder.h"
#include "save/legacy_migration.h"
#include "save/save_files.h"

namespace {

// A fixture that cannot be opened gives an empty string rather than an error, which is why the
// decoding test checks for that before using the text.
std::string FixtureText() {
  std::ifstream file(TILLWICK_SOURCE_DIR "/tests/save/fixtures/old_save_2_9.json");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(LegacySave, DecodesAsEachPlatformStoresIt) {
  const std::string text = FixtureText();
  ASSERT_FALSE(text.empty());
  auto packed = DecodeLegacySave(ZlibCompress(Bytes(text)), Platform::Linux);
  ASSERT_TRUE(packed) << packed.error;
  EXPECT_EQ(*packed->Version(), "2.9");
  EXPECT_TRUE(DecodeLegacySave(Bytes(text), Platform::Ps4));

  struct Case {
    std::vector<std::uint8_t> bytes;
    Platform platform;
    const char* reason;
  };
  // Each case breaks at a later stage than the one before: unpacking, parsing, the type of the
  // root, then the type of a field. Plain text fails on Linux, where the document is expected to
  // be zlib data, though the same text decodes on Ps4.
  const Case cases[] = {
      {Bytes(text), Platform::Linux, "does not unpack"},
      {ZlibCompress(Bytes("{\"mvc\": ")), Platform::Android, "not JSON"},
      {Bytes("[1, 2]"), Platform::Switch, "not a JSON object"},
      {Bytes(R"({"globalVariables": 5})"), Platform::XboxOne, "globalVariables"},
  };
  for (const Case& test : cases) {
    auto document = DecodeLegacySave(test.bytes, test.platform);
    EXPECT_NE(document.error.find(test.reason), std::string::npos) << document.error;
  }
}

TEST(LegacySave, ASlotIsReadAndBackedUpBeforeItsSkillsAreReset) {
  TempFolder folder;
  ASSERT_TRUE(FilesOpen(folder.Path() / "data", folder.Path() / "assets"));
  ASSERT_TRUE(FileWriteBytes(OldSaveFilePath(7), ZlibCompress(Bytes(FixtureText()))));
  ASSERT_TRUE(FileWriteText(OldSaveImagePath(7), "picture"));
  EXPECT_FALSE(LoadLegacySlot(8, Platform::Linux));
  auto document = LoadLegacySlot(7, Platform::Linux);
  ASSERT_TRUE(document) << document.error;

  // On Ps4 the call succeeds without writing anything, so the missing folder is the expected
  // result and not a failure.
  ASSERT_TRUE(BackupLegacySlot(7, *document, Platform::Ps4));
  EXPECT_FALSE(DirectoryExists("bak"));
  ASSERT_TRUE(BackupLegacySlot(7, *document, Platform::Linux));
  EXPECT_EQ(*FileReadBytes("bak/savefile7_BACKUP.txt"), *FileReadBytes(OldSaveFilePath(7)));
  EXPECT_EQ(*FileReadText("bak/saveImage7_BACKUP.png"), "picture");

  // A document at 2.10 is past the skill reset and needs no backup. The earlier backup is deleted
  // first, since otherwise its file would hide whether this call wrote one.
  const LegacyDocument recent(JsonParse(R"({"mvc":"2.10"})").value);
  ASSERT_TRUE(FileDelete("bak/savefile7_BACKUP.txt"));
  ASSERT_TRUE(BackupLegacySlot(7, recent, Platform::Linux));
  EXPECT_FALSE(FileExists("bak/savefile7_BACKUP.txt"));
}

TEST(LegacySave, VersionGatesCompareAsNumbers) {
  const LegacyDocument none(JsonValue::MakeObject());
  const LegacyDocument old(JsonParse(R"({"mvc":"2.9"})").value);
  const LegacyDocument newest(JsonParse(R"({"mvc":"2.14"})").value);
  // The parts of a version compare one by one, so 2.10 comes after 2.9 although it sorts before it
  // both as text and as a decimal. A document without a version passes no gate, not even 1.1.
  for (const char* gate : {"1.1", "2.0", "2.9", "2.10", "2.14"}) {
    EXPECT_FALSE(none.AtLeast(gate)) << gate;
    EXPECT_TRUE(newest.AtLeast(gate)) << gate;
  }
  EXPECT_TRUE(old.AtLeast("2.9"));
  EXPECT_FALSE(old.AtLeast("2.10"));
  // Without a version the root itself serves as the main zone. A 2.14 document that holds no zones
  // has none, and the result is null.
  EXPECT_EQ(none.MainZone(), &none.Root());
  EXPECT_EQ(newest.MainZone(), nullptr);
}

TEST(LegacySave, ListsAndGridsReadAbsentPastTheirEnds) {
  const auto grid = ParseLegacyGrid(R"([[1, 2, 3], [4]])");
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->Columns(), 3u);
  // The column comes first, then the row: (2, 0) is the third number of the first row, and (0, 1)
  // the first of the second. Rows may differ in length, so (1, 1) is absent although the grid has
  // three columns.
  EXPECT_EQ(*grid->Number(2, 0), 3);
  EXPECT_EQ(*grid->Number(0, 1), 4);
  EXPECT_FALSE(grid->Number(1, 1));
  EXPECT_FALSE(grid->Number(0, 2));
  EXPECT_FALSE(ParseLegacyGrid("[1, 2]"));
  EXPECT_FALSE(ParseLegacyList("{}"));
  // A boolean reads as a number, true as 1.
  EXPECT_EQ(ParseLegacyList(R"([1, "objRock", true])")->Number(2), 1);
}

TEST(LegacyMigration, TheFixtureMigratesWithItsSkillReset) {
  auto document = DecodeLegacySave(Bytes(FixtureText()), Platform::Ps4);
  ASSERT_TRUE(document);
  ContentRegistry content;
  // Item 0 starts unlocked and item 1 locked, the reverse of what is expected below, so the
  // migration has to set the flag in both directions.
  for (int id : {0, 1, 2}) {
    ItemRecord item;
    item.index = id;
    item.unlocked = id == 0;
    StoreRecord(content.items, item);
  }
  LegacyMigration m;
  m.global.hints = {0, 0, 0, 0};
  m.global.featUnlocked.assign(103, false);
  m.global.secretCompare = {10, 12};
  // Nonzero on purpose, like the cheats flag after it: the migration must clear both, not merely
  // leave defaults in place.
  m.global.deathCount = 9;
  m.global.cheatsEnabled = true;
  MigrateLegacyGlobals(*document, m, content);
  const GlobalSaveState& g = m.global;
  const PlayerCharacter& p = *m.character.player;

  EXPECT_EQ(g.gameMode, 1);
  EXPECT_EQ(g.day.lightState, 2);
  EXPECT_EQ(g.day.timer, 300);
  EXPECT_EQ(g.pinnedRecipe, 5);
  EXPECT_EQ(g.pinnedRecipeType, "");
  EXPECT_EQ(g.bankCoins, 77);
  EXPECT_EQ(g.deathCount, 0);
  EXPECT_FALSE(g.cheatsEnabled);
  EXPECT_EQ(g.uiScale, 2);
  EXPECT_EQ(g.playTime, 7200);
  EXPECT_EQ(g.player->coins, 550);
  EXPECT_EQ(g.spawnPosition, (std::vector<double>{600, 640}));
  EXPECT_EQ(g.skullGalaxy, (std::vector<double>{318, -4, -4, -4}));
  EXPECT_TRUE(g.slimeRitual);
  EXPECT_FALSE(g.snailRitual);
  EXPECT_EQ(g.hints, (std::vector<double>{1, 1, 0, 0}));
  EXPECT_EQ(g.puzzles, (std::vector<double>{0, 0, 6, 0, 0, -1, 0}));

  // Older than 2.10: the stored skills are dropped and the level's points come back.
  EXPECT_TRUE(m.skillReset);
  EXPECT_EQ(g.learnedSkills, 0);
  EXPECT_EQ(g.player->skillPoints, 11);
  EXPECT_EQ(std::count(g.skillUnlocked.begin(), g.skillUnlocked.end(), 1), 4);
  EXPECT_EQ(g.skillUnlocked[16], 1);
  EXPECT_EQ(g.completedFeats, 2);
  EXPECT_TRUE(g.featUnlocked[0] && !g.featUnlocked[1] && g.featUnlocked[2]);
  EXPECT_EQ(g.featProgress, (std::vector<double>{100, 50}));

  // A medium backpack gives 24 slots; what lay beyond them is dropped.
  EXPECT_EQ(m.character.gearCurrent[11], 150);
  EXPECT_EQ(p.inventorySize, 24);
  EXPECT_EQ(p.inventoryItems[23], 0);
  EXPECT_EQ(p.inventoryCounts[23], 9);
  // Pairs of item and count, in the order in which they were dropped.
  EXPECT_EQ(m.inventoryDrops, (std::vector<std::pair<int, double>>{{1, 3}, {2, 1}}));
  EXPECT_FALSE(content.items[0]->unlocked);
  EXPECT_TRUE(content.items[1]->unlocked);

  EXPECT_EQ(*m.cosmetics[1], 4);
  EXPECT_FALSE(m.cosmetics[2]);
  EXPECT_TRUE(m.character.structures[2].unlocked);
  EXPECT_FALSE(m.character.structures[1].unlocked);
  EXPECT_TRUE(g.landsOwned[24]);
  EXPECT_FALSE(m.noOwnedLands);
  EXPECT_EQ(g.landPools[0], (std::vector<double>{3, 1, 2}));
  EXPECT_EQ(g.bundles[1].counts[0], 2);
  EXPECT_TRUE(g.bundles[0].complete);
  EXPECT_TRUE(g.bundles[1].collected);
  EXPECT_EQ(g.secretRooms, (std::vector<double>{10, 12}));
  EXPECT_EQ(m.character.toolbar, (std::vector<double>{0, 2}));

  // The zone map gives x; its missing y comes from the player's own fields.
  EXPECT_TRUE(m.fromZoneMap);
  EXPECT_EQ(m.character.position, (std::vector<double>{700, 2}));
  EXPECT_EQ(p.hp, 5);
  EXPECT_EQ(p.attackSpeed, 1.2);
  EXPECT_EQ(p.buffs[20], 600);
  EXPECT_EQ(p.eat, 7);
}

TEST(LegacyMigration, TheOldestDocumentsPassNoGate) {
  // Lists are stored as text inside the JSON. This one has 37 entries, 36 sevens and a final 44.
  // There is no "mvc", so the document counts as older than every gate.
  std::string gear;
  for (int i = 0; i < 36; ++i) gear += "7, ";
  const std::string text = R"({"gameMode": 2, "timer": 50, "globalVariables": "[1, 1, 0, 3]",
    "inventoryAndGear": "[)" +
                           gear + R"(44]", "ownedLands": "[0, 0]"})";
  auto document = DecodeLegacySave(Bytes(text), Platform::Switch);
  ASSERT_TRUE(document) << document.error;
  ContentRegistry content;
  LegacyMigration m;
  m.character.gearCurrent.assign(41, -4);
  MigrateLegacyGlobals(*document, m, content);
  EXPECT_EQ(m.global.gameMode, 0);
  EXPECT_EQ(m.global.day.lightState, 1);
  EXPECT_EQ(m.global.day.timer, 0);
  // The first 36 entries are copied and the 44 at index 36 is not, so that place keeps the -4 it
  // was given beforehand.
  EXPECT_EQ(m.character.gearCurrent[35], 7);
  EXPECT_EQ(m.character.gearCurrent[36], -4);
  EXPECT_EQ(m.character.player->inventorySize, 16);
  EXPECT_TRUE(m.noOwnedLands);
  EXPECT_FALSE(m.fromZoneMap);
}

TEST(LegacyMigration, StorageRowsSortOutTheirColumns) {
  // Columns 23 to 40 hold slots 0 to 5 as (item, count, price), 45 to 50 slots 6 to 8 as pairs, 53 to
  // 61 the third fields.
  std::vector<JsonValue> cells(62, JsonValue(0));
  auto set = [&](std::size_t column, double value) { cells[column] = JsonValue(value); };
  for (std::size_t k = 0; k < 6; ++k) {
    set(23 + 3 * k, -4);
    set(25 + 3 * k, 100 + k);
    set(53 + k, 200 + k);
  }
  set(23 + 3 * 2, 500);
  set(24 + 3 * 2, 12);
  set(45, 3);
  set(46, 7);
  set(47, -4);
  set(49, 600);
  set(50, 2);
  const LegacyList row(cells);
  const LegacyDocument v24(JsonParse(R"({"mvc":"2.4"})").value);
  const LegacyDocument v23(JsonParse(R"({"mvc":"2.3"})").value);
  const std::array<LegacyStorageSlot, kLegacyStorageSlots> fresh{};

  // Some pairs are stored the wrong way round and come out as item, then count. Slot 2 holds 500
  // and 12 in columns 29 and 30 and becomes item 12, count 500; its third field is the 202 of
  // column 55, not the 102 of column 31. Slot 6 holds 3 and 7 and keeps its order.
  const LegacyStorage vault = MigrateLegacyStorage(row, false, v24, true, false, fresh);
  EXPECT_EQ(vault.slots[2], (LegacyStorageSlot{12, 500, 202}));
  EXPECT_EQ(vault.slots[6], (LegacyStorageSlot{3, 7, 0}));
  EXPECT_EQ(vault.slots[8], (LegacyStorageSlot{2, 600, 0}));
  EXPECT_TRUE(vault.drops.empty());

  // With the 2.3 document and these flags, slots 6 to 8 are emptied into the drops instead of
  // being kept. Slot 7 holds -4 and adds no drop, which leaves two. The third fields of columns 53
  // onward are not taken over either.
  const LegacyStorage reset = MigrateLegacyStorage(row, false, v23, false, true, fresh);
  EXPECT_EQ(reset.drops, (std::vector<std::pair<int, double>>{{3, 7}, {2, 600}}));
  EXPECT_EQ(reset.slots[6], LegacyStorageSlot{});
  EXPECT_EQ(reset.slots[0].third, 0);

  // Here the third field comes from the triple itself, column 25 for slot 0 and column 40 for slot
  // 5, and slot 6 stays empty without a look at its pair.
  const LegacyStorage market = MigrateLegacyStorage(row, true, v24, false, false, fresh);
  EXPECT_EQ(market.slots[0].third, 100);
  EXPECT_EQ(market.slots[5].third, 105);
  EXPECT_EQ(market.slots[6], LegacyStorageSlot{});
}

TEST(LegacyMigration, FloorTilesBecomePackedCells) {
  // Road 5 at column 3, row 4 (row 4 of the grid, element 3); no glass grid at all.
  const std::string road = R"([[0], [0], [0], [0], [0, 0, 0, 5]])";
  // Builds the smallest document that has a main zone, with one grid stored as text under the
  // given key.
  auto zones = [&](std::string_view mvc, std::string_view key) {
    JsonValue zone = JsonValue::MakeObject();
    zone.Set(key, road);
    JsonValue main = JsonValue::MakeObject();
    main.Set("main", zone);
    JsonValue root = JsonValue::MakeObject();
    root.Set("mvc", mvc);
    root.Set("zones", main);
    return LegacyDocument(root);
  };
  const auto recent = LegacyFloorCells(zones("2.6", "tilemap_Road"));
  // A cell packs its column and row into one number, column * 256 + row: 3 * 256 + 4 = 772. The
  // tile value 5 follows it.
  EXPECT_EQ(recent[0], (std::vector<FloorCell>{{772, 5}}));
  EXPECT_TRUE(recent[5].empty());
  // Before 2.6 the same key means nothing, and "roads" is read instead.
  EXPECT_TRUE(LegacyFloorCells(zones("2.5", "tilemap_Road"))[0].empty());
  EXPECT_EQ(LegacyFloorCells(zones("2.5", "roads"))[0], (std::vector<FloorCell>{{772, 5}}));
  EXPECT_TRUE(LegacyFloorCells(zones("2.1", "railroads"))[1].empty());
}

TEST(LegacyMigration, OldQuestIndexesMapToQuests) {
  struct Case {
    const char* kind;
    double index;
    std::optional<std::pair<std::string, std::string>> quest;
  };
  const Case cases[] = {
      {"objGoblin", 1, {{"bone", ""}}},
      {"objGoblin", 2, {{"funny", ""}}},
      {"objEngineer", 1, {{"factory", "started"}}},
      {"objEngineer", 7, std::nullopt},
      {"objGrumpy", 40, {{"funny", ""}}},
      {"objDruid", 4, {{"dino egg", "Give"}}},
      {"objWizard", 1.5, std::nullopt},
      {"objVelkin", 0, std::nullopt},
  };
  for (const Case& test : cases) {
    const auto quest = LegacyNpcQuest(test.kind, test.index);
    // An unknown kind, an index outside the table and a fractional index such as 1.5 all give no
    // quest. The assertion stops the test on a mismatch, so the expected pair is not read when it
    // is absent.
    ASSERT_EQ(quest.has_value(), test.quest.has_value()) << test.kind << " " << test.index;
    if (quest) {
      EXPECT_EQ(quest->quest, test.quest->first) << test.kind;
      EXPECT_EQ(quest->state, test.quest->second) << test.kind;
    }
  }
}

}  // namespace
