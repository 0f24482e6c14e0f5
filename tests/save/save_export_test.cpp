#include "save/save_export.h"

#include <gtest/gtest.h>

#include "engine/input/input_platform.h"
#include "engine/io/base64.h"
#include "engine/io/temp_folder.h"
#include "save/save_slots.h"
#include "save/slot_files.h"

namespace {

class SaveExport : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(FilesOpen(folder_.Path() / "data", folder_.Path() / "assets")); }
  TempFolder folder_;
  ContentRegistry content_;
};

TEST_F(SaveExport, ASlotTravelsAsTextAndComesBackWhole) {
  WriteTestSlot(0, 100);
  ASSERT_TRUE(FileWriteText(*ZoneFilePath(0, "Tillwick.cave"), "not part of the text"));
  auto text = ExportSlotText(0);
  ASSERT_TRUE(text) << text.error;
  EXPECT_EQ(text->find('\n'), std::string::npos);
  EXPECT_EQ(*text, FileBase64(MainFilePath(0)) + "|++|" + FileBase64(*ZoneFilePath(0, kMainZoneSaveId)));

  ASSERT_TRUE(ImportSlotText(*text, 9, content_));
  EXPECT_EQ(*FileReadBytes(MainFilePath(9)), *FileReadBytes(MainFilePath(0)));
  EXPECT_EQ(*FileReadBytes(*ZoneFilePath(9, kMainZoneSaveId)),
            *FileReadBytes(*ZoneFilePath(0, kMainZoneSaveId)));
  EXPECT_FALSE(FileExists(*ZoneFilePath(9, "Tillwick.cave")));
  EXPECT_TRUE(ValidateSlotForLoad(9, content_));
  // A slot in use is never overwritten.
  EXPECT_FALSE(ImportSlotText(*text, 9, content_));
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
  EXPECT_FALSE(CopySlotToClipboard(1, Platform::Android, clipboard));
  EXPECT_EQ(clipboard.ClipboardText(), "before");
  EXPECT_EQ(FileBase64("nothing.here"), "");
}

TEST_F(SaveExport, BadTextIsRefusedAndWritesNothing) {
  WriteTestSlot(0, 100);
  const std::string main = FileBase64(MainFilePath(0));
  const std::string zone = FileBase64(*ZoneFilePath(0, kMainZoneSaveId));
  const std::string cut = main.substr(0, main.size() / 2);
  struct Case {
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"", "exactly one"},
      {main + zone, "exactly one"},
      {main + "|++|" + zone + "|++|" + zone, "exactly one"},
      {main + "|++|" + "!!!", "not base64"},
      {cut + "|++|" + zone, "main file is damaged"},
      {main + "|++|" + Base64Encode(std::vector<std::uint8_t>{1, 2, 3}), "zone file is damaged"},
      {"|++|", "main file is damaged"},
  };
  for (const Case& test : cases) {
    const IoStatus status = ImportSlotText(test.text, 4, content_);
    EXPECT_NE(status.error.find(test.reason), std::string::npos)
        << test.text.substr(0, 40) << ": " << status.error;
    EXPECT_FALSE(SaveFileExists(4));
    EXPECT_FALSE(FileExists(*ZoneFilePath(4, kMainZoneSaveId)));
  }
}

}  // namespace
