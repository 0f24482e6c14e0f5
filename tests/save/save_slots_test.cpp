/*
 * Covers what happens to save slots as files: listing them, deleting them, checking them before a
 * load and building their paths. A slot may hold a chunked save (a main file and zone files), an
 * old single-file save, or both. The tests write such files into a temporary folder, some of them
 * damaged, and then look at the rows, the free slot or the error that comes back. The path tests
 * at the end need no folder, as they work on names alone.
 */
#include "save/save_slots.h"

#include <gtest/gtest.h>

#include "engine/io/compress.h"
#include "engine/io/temp_folder.h"
#include "save/character_chunk.h"
#include "save/game_save_files.h"
#include "save/slot_files.h"

namespace {

class SaveSlots : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(FilesOpen(folder_.Path() / "data", folder_.Path() / "assets")); }
  // An old save is one zlib-packed JSON text, stored under its own path beside the chunked files.
  static void WriteOldSave(int slot, std::string_view json) {
    const std::vector<std::uint8_t> text(json.begin(), json.end());
    ASSERT_TRUE(FileWriteBytes(OldSaveFilePath(slot), ZlibCompress(text)));
  }
  TempFolder folder_;
  ContentRegistry content_;
};

TEST_F(SaveSlots, ListsReadableSlotsNewestFirst) {
  WriteTestSlot(0, 1000);
  WriteTestSlot(2, 3000, 12, false);
  // globalVariables is an array written inside a string. The checks below expect play time 7200
  // from index 2, level 9 from index 3 and coins 55 from index 5.
  WriteOldSave(3, R"({"gameMode":3,"globalVariables":"[0,1,7200,9,0,55]"})");
  // Damaged: the slot is left out and not offered as free either.
  ASSERT_TRUE(FileWriteText(MainFilePath(4), "cndr and then nothing"));

  const SlotList list = BuildSlotList(content_, Platform::Linux);
  ASSERT_EQ(list.rows.size(), 3u);
  EXPECT_EQ(list.rows[0].slot, 2);
  EXPECT_EQ(list.rows[1].slot, 0);
  EXPECT_EQ(list.rows[2].slot, 3);
  EXPECT_EQ(list.freeSlot, 1);

  const SlotSummary& newest = list.rows[0];
  EXPECT_EQ(newest.level, 12);
  EXPECT_EQ(newest.playTime, 3600);
  EXPECT_EQ(newest.coins, "1234");
  EXPECT_EQ(newest.cosmetics[1], "Tillwick.robe");
  EXPECT_FALSE(SlotIsPure(newest));
  EXPECT_EQ(GameModeNameKey(newest.gameMode), "uiSpeedRunName");

  const SlotSummary& old = list.rows[2];
  EXPECT_TRUE(old.old);
  // The JSON carries no save time. The row gets 3, which sorts it below the chunked saves at 1000
  // and 3000.
  EXPECT_EQ(old.timestamp, 3);
  EXPECT_EQ(old.level, 9);
  EXPECT_EQ(old.playTime, 7200);
  EXPECT_EQ(old.coins, "55");
  EXPECT_EQ(GameModeNameKey(old.gameMode), "uiHardModeName");
  EXPECT_TRUE(SlotIsPure(old));
}

// A save made as a partner in another's game rewrites only the character, which carries its own time:
// the slot then counts as played then. Saves of one second all keep their rows, the higher slot first.
TEST_F(SaveSlots, APartnersSaveCountsByItsOwnTime) {
  WriteTestSlot(0, 1000);
  WriteTestSlot(1, 3000);
  WriteTestSlot(2, 3000);
  CharacterSaveState partner;
  // With partner set, the save brings its own level and time. Slot 0 was written at 1000 and would
  // be last, but 5000 takes it to the top.
  partner.partner = PlayerGlobals{.level = 7, .savedAt = 5000};
  ASSERT_TRUE(CharacterSaveFile(0, partner, content_));

  const SlotList list = BuildSlotList(content_, Platform::Linux);
  ASSERT_EQ(list.rows.size(), 3u);
  EXPECT_EQ(list.rows[0].slot, 0);
  EXPECT_EQ(list.rows[0].timestamp, 5000);
  EXPECT_EQ(list.rows[0].level, 7);
  EXPECT_EQ(list.rows[1].slot, 2);
  EXPECT_EQ(list.rows[2].slot, 1);
}

TEST_F(SaveSlots, NoFreeSlotMeansNoNewGame) {
  // freeSlot is an optional: here it holds slot 0, while the check at the end of the test asks
  // whether it holds a value at all.
  EXPECT_EQ(BuildSlotList(content_, Platform::Linux).freeSlot, 0);
  // "x" does not unpack, so these slots give no rows, yet their files still occupy them.
  for (int slot = 0; slot < kSaveSlots; ++slot) ASSERT_TRUE(FileWriteText(OldSaveFilePath(slot), "x"));
  const SlotList list = BuildSlotList(content_, Platform::Linux);
  EXPECT_TRUE(list.rows.empty());
  EXPECT_FALSE(list.freeSlot);
}

TEST_F(SaveSlots, DeletingRemovesTheChunkedSaveAndLeavesTheOldOne) {
  WriteTestSlot(5, 10);
  ASSERT_TRUE(FileWriteText(*ZoneFilePath(5, "Tillwick.cave"), "zone"));
  ASSERT_TRUE(FileWriteText(SlotFolder(5) + "/notes.txt", "mine"));
  // What a save cut off halfway left beside the files.
  const std::string leftovers[] = {MainFilePath(5) + ".staged",
                                   *ZoneFilePath(5, "Tillwick.cave") + ".previous"};
  for (const std::string& leftover : leftovers) ASSERT_TRUE(FileWriteText(leftover, "cut off"));
  WriteOldSave(5, R"({"globalVariables":"[0,1,2,3,4,5]"})");

  PendingSlotDeletion pending;
  pending.Request(5);
  std::vector<std::string> deleted;
  ASSERT_TRUE(pending.Run(&deleted));
  // The main file goes last, so a deletion that stops partway still leaves it in place. The five
  // paths are the main file, the main zone, the cave and the two leftovers; notes.txt is not a
  // save file and stays.
  EXPECT_EQ(deleted.back(), MainFilePath(5));
  EXPECT_EQ(deleted.size(), 5u);
  for (const std::string& leftover : leftovers) EXPECT_FALSE(FileExists(leftover)) << leftover;
  EXPECT_TRUE(FileExists(SlotFolder(5) + "/notes.txt"));
  ASSERT_TRUE(SaveFileExists(5));
  // With the chunked save gone, the old save in the same slot is what the summary shows.
  EXPECT_TRUE(ReadSlotSummary(5, content_, Platform::Linux)->old);

  // The request is spent: a refresh of the list deletes nothing more.
  EXPECT_FALSE(pending.Pending());
  ASSERT_TRUE(pending.Run());
  EXPECT_TRUE(FileExists(OldSaveFilePath(5)));

  // Now that the old file is the only save left in the slot, SaveDelete removes that one.
  ASSERT_TRUE(SaveDelete(5));
  EXPECT_FALSE(SaveFileExists(5));
  // A slot number out of range counts as success, since there is nothing to delete.
  EXPECT_TRUE(SaveDelete(-3));
}

TEST_F(SaveSlots, ASlotIsCheckedWholeBeforeItLoads) {
  WriteTestSlot(1, 10);
  EXPECT_TRUE(ValidateSlotForLoad(1, content_));

  struct Case {
    const char* name;
    // A plain function pointer takes lambdas without captures, so the damage is written for slot 1
    // by number.
    void (*damage)();
    const char* reason;
  };
  const Case cases[] = {
      {"no main file", [] { FileDelete(MainFilePath(1)); }, "Data.cin is missing"},
      {"no main zone", [] { FileDelete(*ZoneFilePath(1, kMainZoneSaveId)); }, "Tillwick.main.cin is missing"},
      {"damaged zone", [] { FileWriteText(*ZoneFilePath(1, kMainZoneSaveId), "cndr"); }, "Tillwick.main.cin"},
      {"damaged main file",
       [] {
         auto bytes = *FileReadBytes(MainFilePath(1));
         bytes.resize(bytes.size() / 2);
         FileWriteBytes(MainFilePath(1), bytes);
       },
       "Data.cin"},
  };
  for (const Case& test : cases) {
    // Writes the slot anew, so that damage from the case before does not decide this one.
    WriteTestSlot(1, 10);
    test.damage();
    const IoStatus status = ValidateSlotForLoad(1, content_);
    // The error must name the file at fault; a status without an error has no text to match and
    // fails here too.
    EXPECT_NE(status.error.find(test.reason), std::string::npos) << test.name << ": " << status.error;
  }
}

TEST(SlotPaths, OnlyPlainSlotPathsAreTaken) {
  EXPECT_EQ(*ZoneFilePath(3, "Tillwick.main"), "saveData3/Zones/Tillwick.main.cin");
  // A zone id becomes part of a file name, so path separators are refused, and slots run from 0 to
  // 199.
  EXPECT_FALSE(ZoneFilePath(3, "../../config"));
  EXPECT_FALSE(ZoneFilePath(3, "Tillwick/main"));
  EXPECT_FALSE(ZoneFilePath(200, "Tillwick.main"));
  for (const char* good :
       {"saveData0/Data.cin", "saveData199/Zones/Tillwick.main.cin", "saveData7/Zones/Mod.x.cin"}) {
    EXPECT_TRUE(IsSlotFilePath(good)) << good;
  }
  // The match is exact: no leading zero in the slot number, no other letter case, no leading
  // slash, no step into another folder and no zone file without a name.
  for (const char* bad : {"saveData200/Data.cin", "saveData01/Data.cin", "saveData1/../config.txt",
                          "saveData1/Zones/../../x.cin", "saveData1/Zones/a/b.cin", "saveData1/data.cin",
                          "/saveData1/Data.cin", "saveData1/Zones/.cin"}) {
    EXPECT_FALSE(IsSlotFilePath(bad)) << bad;
  }
}

}  // namespace
