/*
 * Checks the text form of a save slot: the main file and the main zone file, each in Base64,
 * joined by "|++|". One test takes the text apart and compares it with the files on disk. The
 * other copies it to the clipboard, which depends on the platform and on both files being there.
 */
#include "save/save_export.h"

#include <gtest/gtest.h>

#include "engine/input/input_platform.h"
#include "engine/io/base64.h"
#include "engine/io/temp_folder.h"
#include "save/save_files.h"
#include "save/slot_files.h"

namespace {

class SaveExport : public testing::Test {
 protected:
  // gtest builds a new fixture object for each test, so no slot carries over from one to the next.
  void SetUp() override { ASSERT_TRUE(FilesOpen(folder_.Path() / "data", folder_.Path() / "assets")); }
  TempFolder folder_;
};

TEST_F(SaveExport, ASlotTravelsAsOneLineOfItsTwoFiles) {
  WriteTestSlot(0, 100);
  ASSERT_TRUE(FileWriteText(*ZoneFilePath(0, "Tillwick.cave"), "not part of the text"));
  auto text = ExportSlotText(0);
  ASSERT_TRUE(text) << text.error;
  EXPECT_EQ(text->find('\n'), std::string::npos);
  // Each part decodes to every byte of its file, the main file first; the cave is left out.
  const std::size_t separator = text->find("|++|");
  ASSERT_NE(separator, std::string::npos);
  // Base64 uses + but not |, so the separator cannot turn up inside a part.
  EXPECT_EQ(text->find("|++|", separator + 1), std::string::npos);
  EXPECT_EQ(*Base64Decode(std::string_view(*text).substr(0, separator)), *FileReadBytes(MainFilePath(0)));
  EXPECT_EQ(*Base64Decode(std::string_view(*text).substr(separator + 4)),
            *FileReadBytes(*ZoneFilePath(0, kMainZoneSaveId)));

  // An empty file is an empty part; the separator still stands between the two.
  ASSERT_TRUE(FileWriteText(*ZoneFilePath(0, kMainZoneSaveId), ""));
  EXPECT_EQ(*ExportSlotText(0), FileBase64(MainFilePath(0)) + "|++|");
}

TEST_F(SaveExport, OnlyAndroidCopiesAndOnlyWholeSlots) {
  WriteTestSlot(1, 100);
  HeadlessPlatform clipboard;
  clipboard.SetClipboardText("before");
  EXPECT_FALSE(CopySlotToClipboard(1, Platform::Linux, clipboard));
  EXPECT_EQ(clipboard.ClipboardText(), "before");
  EXPECT_TRUE(CopySlotToClipboard(1, Platform::Android, clipboard));
  EXPECT_EQ(clipboard.ClipboardText(), *ExportSlotText(1));

  clipboard.SetClipboardText("before");
  ASSERT_TRUE(FileDelete(*ZoneFilePath(1, kMainZoneSaveId)));
  // A slot without its main zone must be refused before the clipboard is touched.
  EXPECT_FALSE(CopySlotToClipboard(1, Platform::Android, clipboard));
  EXPECT_EQ(clipboard.ClipboardText(), "before");
  // A missing file gives empty text, just as an empty one does, so this result cannot tell whether
  // a slot is whole.
  EXPECT_EQ(FileBase64("nothing.here"), "");
}

}  // namespace
