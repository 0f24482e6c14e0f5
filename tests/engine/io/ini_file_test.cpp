/*
 * Builds sections of text keys, saves them and loads them again, then parses text as a person
 * might type it. Values stay strings throughout, and sections and keys keep the order in which
 * they first appeared. Saving and loading go through the data folder, so FilesOpen comes first.
 */
#include "engine/io/ini_file.h"

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "engine/io/temp_folder.h"

TEST(IniFile, WrittenSectionsAndKeysReadBackInOrder) {
  TempFolder temp;
  ASSERT_TRUE(FilesOpen(temp.Path(), ""));
  IniFile file;
  file.Set("internal", "mvc", "1.4");
  file.Set("secrets", "numberabbreviations", "1");
  file.Set("secrets", "pickAFriend", "2.5");
  // Setting a key again replaces its value but keeps its place before pickAFriend.
  file.Set("secrets", "numberabbreviations", "0");
  ASSERT_TRUE(file.Save("secretSettings.ini"));

  auto loaded = IniFile::Load("secretSettings.ini");
  ASSERT_TRUE(loaded) << loaded.error;
  EXPECT_EQ(loaded->Sections(), (std::vector<std::string>{"internal", "secrets"}));
  EXPECT_EQ(loaded->Keys("secrets"), (std::vector<std::string>{"numberabbreviations", "pickAFriend"}));
  EXPECT_EQ(loaded->Get("secrets", "numberabbreviations"), "0");
  EXPECT_EQ(loaded->Get("internal", "mvc", "-1"), "1.4");
  EXPECT_EQ(loaded->Get("internal", "missing", "-1"), "-1");
  // Without a fallback argument, a missing section or key gives an empty optional.
  EXPECT_EQ(loaded->Get("nowhere", "mvc"), std::nullopt);

  EXPECT_TRUE(loaded->RemoveKey("secrets", "pickAFriend"));
  EXPECT_FALSE(loaded->HasKey("secrets", "pickAFriend"));
  EXPECT_TRUE(loaded->RemoveSection("internal"));
  EXPECT_FALSE(loaded->HasSection("internal"));
  EXPECT_FALSE(IniFile::Load("missing.ini"));
}

TEST(IniFile, HandEditedTextIsRead) {
  // Covers a comment line, a Windows line end, spaces round key and value, a repeated key and a
  // section without keys. "1x" stays as typed because nothing is converted to a number, and the
  // later theSeeker wins.
  auto file = IniFile::Parse("; the player's own notes\n"
                             "[secrets]\r\n"
                             "  babyDroids = 1x  \n"
                             "theSeeker=1.5\n"
                             "theSeeker=2\n"
                             "\n"
                             "[empty]\n");
  ASSERT_TRUE(file) << file.error;
  EXPECT_EQ(file->Get("secrets", "babyDroids"), "1x");
  EXPECT_EQ(file->Get("secrets", "theSeeker"), "2");
  EXPECT_TRUE(file->HasSection("empty"));
  EXPECT_TRUE(file->Keys("empty").empty());
}
