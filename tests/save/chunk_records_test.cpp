/*
 * Writes the global and the character chunk into a save container, encodes and loads it, and
 * checks what comes back, above all for values that are out of range, unknown or missing. The
 * state handed to a reader is filled beforehand, so a test can tell a value taken from the save
 * from one left alone. Items and gear have text save ids which a content registry maps to numbers,
 * so a save can be written with one registry and read with another. The readers return a count of
 * refused fields.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/content_registry.h"
#include "save/character_chunk.h"
#include "save/global_chunk.h"
#include "save/save_container.h"

namespace {

// Writes one chunk with `write`, then reads the file back whole, as a load does.
template <class Write>
SaveFields RoundTrip(const ContentRegistry& content, Write write, const ContentRegistry* reading = nullptr) {
  // Writing uses `content`; loading uses `reading` where it is given, which plays a game whose
  // content has changed since the save was made.
  SaveContainer container(content);
  write(*container.CreateChunk("TEST", true));
  auto file = container.Encode();
  EXPECT_TRUE(file) << file.error;
  auto loaded = SaveContainer::Load(*file, reading ? *reading : content);
  EXPECT_TRUE(loaded) << loaded.error;
  return *loaded->Find("TEST")->Parse();
}

ContentRegistry MakeContent() {
  ContentRegistry content;
  for (int id : {0, 1, 2, 319, 320}) {
    ItemRecord item;
    item.index = id;
    // The remainder picks the letter: 0, 1 and 2 give a, b and c, 319 leaves 7 and gives h, 320
    // leaves 8 and gives i. Two ids with the same remainder would share a save id.
    item.saveId = "Tillwick.item" + std::string(1, static_cast<char>('a' + id % 26));
    item.unlocked = id != 1;
    StoreRecord(content.items, item);
    content.itemIdTranslations.Set(item.saveId, id);
  }
  for (int id : {0, 1}) {
    GearCategoryRecord gear;
    gear.index = id;
    gear.saveId = id == 0 ? "Tillwick.Pickaxe" : "Tillwick.Shovel";
    gear.toolbar = id == 0;
    StoreRecord(content.gear, gear);
    content.gearIdTranslations.Set(gear.saveId, id);
  }
  return content;
}

TEST(GlobalChunk, RoundTripsWithItsRules) {
  const ContentRegistry content = MakeContent();
  GlobalSaveState saved;
  saved.gameMode = 3;
  saved.player =
      PlayerGlobals{.level = 12, .skillPoints = 4, .coins = INFINITY, .cosmetics = {"Tillwick.hat"}};
  saved.bankCoins = 1e12;
  saved.puzzles = {1, 0, 3, 0, 0, -1, 6};
  saved.skillUnlocked = {2, -1};
  saved.featUnlocked = {true, false};
  saved.featProgress = {50, 25};
  saved.pure = false;
  saved.landsOwned[3 * 7 + 4] = true;
  saved.landPools = {{4, 1}, {}, {2}, {}, {}};
  saved.secretRooms = {10, 11, 12};
  saved.bundles[7] = {.counts = {1, 2}, .complete = true, .collected = false};
  saved.skullGalaxy = {2, -4, 77, 0};
  saved.day = {.timer = 999, .lightState = 3};
  // Passed beside the state, this takes the place of saved.day in the file: a timer of 5 is
  // expected back, not 999.
  const DayAndWeather carried{.timer = 5, .lightState = 2, .rainTimer = 1.5};
  const SaveFields fields =
      RoundTrip(content, [&](SaveChunk& chunk) { WriteGlobalChunk(chunk, saved, carried); });

  GlobalSaveState loaded;
  loaded.player = PlayerGlobals{};
  // Three skills and three feats here against two in the save: the third of each shows what the
  // reader leaves alone.
  loaded.skillUnlocked = {1, 1, 1};
  loaded.featUnlocked = {false, false, true};
  loaded.featProgress = {0, 0, 75};
  // Saved room 11 is not in this list, so the reader drops it and keeps 10 and 12.
  loaded.secretCompare = {10, 12};
  EXPECT_EQ(ReadGlobalChunk(fields, loaded), 0);
  EXPECT_EQ(loaded.gameMode, 3);
  EXPECT_EQ(loaded.player->level, 12);
  // Infinite coins are held to 4294967295, the largest unsigned 32-bit number. The bank's 1e12
  // lies far above that and still comes back whole.
  EXPECT_EQ(loaded.player->coins, 4294967295.0);
  EXPECT_EQ(loaded.player->cosmetics, std::vector<std::string>{"Tillwick.hat"});
  EXPECT_EQ(loaded.bankCoins, 1e12);
  // The ring half walked starts again; the solved mark of puzzle 5 comes back.
  EXPECT_EQ(loaded.puzzles, (std::vector<double>{1, 0, 0, 0, 0, -1, 6}));
  // What the older save does not know keeps its current value.
  EXPECT_EQ(loaded.skillUnlocked, (std::vector<double>{2, -1, 1}));
  EXPECT_EQ(loaded.featUnlocked, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(loaded.featProgress, (std::vector<double>{50, 25, 75}));
  EXPECT_FALSE(loaded.pure);
  EXPECT_TRUE(loaded.landsOwned[3 * 7 + 4]);
  EXPECT_EQ(loaded.landsOwned.size(), 49u);
  EXPECT_EQ(loaded.landPools[0], (std::vector<double>{4, 1}));
  EXPECT_EQ(loaded.landPools[2], std::vector<double>{2});
  EXPECT_EQ(loaded.secretRooms, (std::vector<double>{10, 12}));
  EXPECT_EQ(loaded.bundles[7].counts, (std::vector<double>{1, 2}));
  EXPECT_TRUE(loaded.bundles[7].complete);
  // The 77 is not accepted and becomes -4, while the -4 already saved in the second place stays as
  // it is.
  EXPECT_EQ(loaded.skullGalaxy, (std::vector<double>{2, -4, -4, 0}));
  EXPECT_EQ(loaded.day.timer, 5);
  EXPECT_EQ(loaded.day.rainTimer, 1.5);
  EXPECT_EQ(ReadStoredDay(fields).lightState, 2);

  // An impure game stays impure whatever the save says.
  GlobalSaveState impure;
  impure.pure = false;
  saved.pure = true;
  ReadGlobalChunk(RoundTrip(content, [&](SaveChunk& chunk) { WriteGlobalChunk(chunk, saved); }), impure);
  EXPECT_FALSE(impure.pure);
}

TEST(GlobalChunk, WithoutAPlayerItsKeysStayOut) {
  const ContentRegistry content = MakeContent();
  const SaveFields fields =
      RoundTrip(content, [&](SaveChunk& chunk) { WriteGlobalChunk(chunk, GlobalSaveState{}); });
  // Left out and not stored as zeros, which a later load could take for real values.
  for (const char* key : {"PlayerLevel", "PlayerPoints", "Coins"})
    EXPECT_EQ(fields.Find(key), nullptr) << key;
  // Unlike those keys, the cosmetic list is written without a player too, as an empty array.
  EXPECT_TRUE(fields.TextArray("CosmeticData")->empty());
  EXPECT_NE(fields.Find("Timestamp"), nullptr);
}

TEST(CharacterChunk, RoundTripsThroughTheRegistry) {
  ContentRegistry content = MakeContent();
  CharacterSaveState saved;
  saved.position = {100, 200};
  saved.player = PlayerCharacter{};
  PlayerCharacter& player = *saved.player;
  player.hp = 300;
  player.energy = 12.5;
  player.shortcutGear = {3, -4, 5};
  player.shortcutToolIndex = {2, 5, 7};
  player.buffs[20] = 600;
  player.inventorySize = 24;
  player.inventoryItems.fill(-4);
  player.inventoryItems[0] = 2;
  player.inventoryCounts[0] = 1e10;
  player.inventoryItems[1] = 320;
  player.inventoryCounts[1] = 4;
  player.inventoryItems[2] = 319;
  player.inventoryCounts[2] = 7;
  saved.toolbar = {0, 2};
  saved.gearCurrent = {1, 319};
  saved.structures[4] = {.unlocked = true, .scaling = 0.5};
  saved.structures[5].scaling = 1.75;
  // The game now lacks the mod item 319 and the shovel; item 1 was unlocked meanwhile.
  ContentRegistry later = MakeContent();
  // Record and name both have to go: a name left in the map would still lead to an id without a
  // record.
  later.items[319].reset();
  later.itemIdTranslations = SaveIdMap();
  for (int id : {0, 1, 2, 320}) later.itemIdTranslations.Set(later.items[id]->saveId, id);
  // This lock state and the pickaxe's toolbar flag below are set against the save, so the checks
  // at the end show that reading writes both back into the registry.
  later.items[1]->unlocked = true;
  later.gear[1].reset();
  later.gearIdTranslations = SaveIdMap(SaveIdMap::Seed::Empty);
  later.gearIdTranslations.Set("Tillwick.Pickaxe", 0);
  later.gear[0]->toolbar = false;
  const SaveFields fields = RoundTrip(
      content, [&](SaveChunk& chunk) { WriteCharacterChunk(chunk, saved, content); }, &later);

  CharacterSaveState loaded;
  loaded.player = PlayerCharacter{};
  // The saved item for the second slot, 319, cannot be resolved, so the 2 must survive; the first
  // slot is overwritten with item 1.
  loaded.gearCurrent = {-4, 2};
  // Zero although an item and the shovel are gone: unknown content is passed over and not counted
  // as refused.
  EXPECT_EQ(ReadCharacterChunk(fields, loaded, later), 0);
  EXPECT_EQ(loaded.position, (std::vector<double>{100, 200}));
  // 300 is held to 255, the top of one byte.
  EXPECT_EQ(loaded.player->hp, 255);
  EXPECT_EQ(loaded.player->energy, 12.5);
  EXPECT_EQ(loaded.player->shortcutGear, (std::array<int, 3>{3, -4, 5}));
  EXPECT_EQ(loaded.player->shortcutToolIndex, (std::array<int, 3>{2, 5, 7}));
  EXPECT_EQ(loaded.player->buffs[20], 600);
  EXPECT_EQ(loaded.player->inventorySize, 24);
  EXPECT_EQ(loaded.player->inventoryItems[0], 2);
  EXPECT_EQ(loaded.player->inventoryCounts[0], 1e10);
  // The shared scroll is never saved, and a gone mod's item leaves an empty slot.
  EXPECT_EQ(loaded.player->inventoryItems[1], -4);
  EXPECT_EQ(loaded.player->inventoryCounts[1], 0);
  EXPECT_EQ(loaded.player->inventoryItems[2], -4);
  EXPECT_EQ(loaded.player->inventoryCounts[2], 0);
  EXPECT_EQ(loaded.toolbar, (std::vector<double>{0, 2}));
  EXPECT_EQ(loaded.gearCurrent, (std::vector<int>{1, 2}));
  EXPECT_TRUE(later.gear[0]->toolbar);
  EXPECT_FALSE(later.items[1]->unlocked);
  EXPECT_TRUE(loaded.structures[4].unlocked);
  // Scaling has a floor of 1: 0.5 is raised to it, and 1.75 passes unchanged.
  EXPECT_EQ(loaded.structures[4].scaling, 1);
  EXPECT_EQ(loaded.structures[5].scaling, 1.75);
}

TEST(CharacterChunk, MissingShortcutsReadAsUnset) {
  ContentRegistry content = MakeContent();
  const SaveFields fields = RoundTrip(content, [&](SaveChunk& chunk) {
    chunk.Write("ShortcutA", SaveCode::S16, 6);
    // Text where a number belongs. This one field accounts for the 1 returned below; missing keys
    // do not add to it.
    chunk.WriteText("HP", "not a number");
  });
  CharacterSaveState loaded;
  loaded.player = PlayerCharacter{};
  loaded.player->hp = 9;
  loaded.player->shortcutGear = {1, 1, 1};
  loaded.player->shortcutToolIndex = {3, 3, 3};
  EXPECT_EQ(ReadCharacterChunk(fields, loaded, content), 1);
  EXPECT_EQ(loaded.player->hp, 9);
  // Missing gear shortcuts become -4 and missing tool indexes -1, so nothing of the values set
  // above outlives the load.
  EXPECT_EQ(loaded.player->shortcutGear, (std::array<int, 3>{6, -4, -4}));
  EXPECT_EQ(loaded.player->shortcutToolIndex, (std::array<int, 3>{-1, -1, -1}));
}

}  // namespace
