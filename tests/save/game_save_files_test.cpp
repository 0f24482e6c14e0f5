/*
 * Writes real save slots into a temporary folder and reads them back, to check what a full save
 * and a quick save may change on disk. A full save writes a zone file and a main file as one unit,
 * so a failure in either must leave both as they were. A quick save rewrites parts of an existing
 * main file and leaves the zone file alone. The tests pass a marker number through the saved state
 * to tell one save from the next.
 */
#include "save/game_save_files.h"

#include <gtest/gtest.h>

#include "content/content_registry.h"
#include "engine/io/files.h"
#include "engine/io/temp_folder.h"
#include "save/character_chunk.h"
#include "save/global_chunk.h"
#include "save/save_container.h"
#include "save/save_files.h"

namespace {

class GameSaveFiles : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(FilesOpen(folder_.Path() / "data", folder_.Path() / "assets")); }
  // The block is a global switch, so it is lifted here even when a test stops early at a failed
  // assertion.
  void TearDown() override { SetSaveWritesBlocked(false); }

  SaveContainer Zone(double marker) {
    SaveContainer zone(content_);
    zone.CreateChunk("DATA", true)->Write("Marker", SaveCode::U32, marker);
    return zone;
  }
  // Puts the same marker into the day timer, the play time and the zone's chunk. Saves with
  // different markers therefore differ in both files, and a leftover from a failed save shows up
  // in a byte comparison.
  IoStatus FullSave(double marker) {
    global_.day.timer = marker;
    global_.playTime = marker;
    const MainFileContents contents{.global = &global_,
                                    .character = &character_,
                                    .modData = {{"somemod", R"({"a":1})"}},
                                    .zoneCurrent = "Tillwick.main",
                                    .zoneMapping = {"Tillwick.main", "Tillwick.void"}};
    return WriteGameSave(0, "Tillwick.main", Zone(marker), BuildMainFile(contents, content_));
  }
  SaveFields Chunk(const char* name) {
    auto container = SaveContainer::Load(*FileReadBytes(MainFilePath(0)), content_);
    return *container->Find(name)->Parse();
  }

  TempFolder folder_;
  ContentRegistry content_;
  GlobalSaveState global_;
  CharacterSaveState character_;
};

TEST_F(GameSaveFiles, AFailedFullSaveLeavesBothFilesAsTheyWere) {
  ASSERT_TRUE(FullSave(1));
  const auto mainBefore = *FileReadBytes(MainFilePath(0));
  const auto zoneBefore = *FileReadBytes(*ZoneFilePath(0, kMainZoneSaveId));

  SetSaveWritesBlocked(true);
  EXPECT_FALSE(FullSave(2));
  SetSaveWritesBlocked(false);
  // The main file's place is taken by a folder, so the second of the two writes cannot land.
  ASSERT_TRUE(FileDelete(MainFilePath(0)));
  ASSERT_TRUE(DirectoryCreate(MainFilePath(0)));
  // The zone file can be written here but the main file cannot, so the zone has to return to the
  // bytes of save 1 rather than keep marker 3.
  const IoStatus failed = FullSave(3);
  EXPECT_NE(failed.error.find("Data.cin"), std::string::npos) << failed.error;
  EXPECT_EQ(*FileReadBytes(*ZoneFilePath(0, kMainZoneSaveId)), zoneBefore);
  ASSERT_TRUE(DirectoryDelete(MainFilePath(0)));
  ASSERT_TRUE(FileWriteBytes(MainFilePath(0), mainBefore));

  ASSERT_TRUE(FullSave(4));
  EXPECT_EQ(*Chunk("ZONE").TextArray("ZoneMapping"),
            (std::vector<std::string>{"Tillwick.main", "Tillwick.void"}));
  EXPECT_EQ(*Chunk("MODS").Text("somemod"), R"({"a":1})");
  EXPECT_EQ(*Chunk("INFO").Text("SaveVersion"), "2.30");
}

TEST_F(GameSaveFiles, AQuickSaveKeepsTheDayAndEveryOtherChunk) {
  ASSERT_TRUE(FullSave(100));
  const auto zoneBefore = *FileReadBytes(*ZoneFilePath(0, kMainZoneSaveId));
  const SaveFields modsBefore = Chunk("MODS");

  global_.day.timer = 5000;
  global_.playTime = 5000;
  character_.position = {1, 2};
  auto saved = QuickSaveFile(0, global_, character_, content_);
  ASSERT_TRUE(saved) << saved.error;
  EXPECT_TRUE(*saved);
  // Both numbers were set to 5000 before the quick save. The day timer keeps the 100 of the full
  // save while the play time moves on.
  EXPECT_EQ(*Chunk("GLOB").Number("GameTimer"), 100);
  EXPECT_EQ(*Chunk("GLOB").Number("Playtime"), 5000);
  EXPECT_EQ(*Chunk("CHAR").NumberArray("Position"), (std::vector<double>{1, 2}));
  EXPECT_EQ(Chunk("MODS").values.size(), modsBefore.values.size());
  EXPECT_EQ(*Chunk("ZONE").Text("ZoneCurrent"), "Tillwick.main");
  EXPECT_EQ(*FileReadBytes(*ZoneFilePath(0, kMainZoneSaveId)), zoneBefore);
}

TEST_F(GameSaveFiles, AQuickSaveNeverStartsOrOverwritesABrokenSlot) {
  auto none = QuickSaveFile(0, global_, character_, content_);
  ASSERT_TRUE(none);
  // An empty slot is not an error: the result succeeds but holds false, meaning nothing was
  // written. A damaged file gives an error instead.
  EXPECT_FALSE(*none);
  EXPECT_FALSE(FileExists(MainFilePath(0)));

  ASSERT_TRUE(FileWriteText(MainFilePath(0), "cndr but damaged"));
  auto damaged = QuickSaveFile(0, global_, character_, content_);
  EXPECT_FALSE(damaged);
  EXPECT_NE(damaged.error.find("not overwritten"), std::string::npos);
  EXPECT_EQ(*FileReadText(MainFilePath(0)), "cndr but damaged");
}

}  // namespace
