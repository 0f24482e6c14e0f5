/*
 * Checks that EditionText prefers edition.json in the data folder and falls back to the one in
 * assets for each key it lacks.
 */
#include "app/edition.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/files.h"
#include "engine/io/temp_folder.h"

TEST(Edition, TheDataFolderOverridesTheShippedFileKeyByKey) {
  TempFolder root;
  std::filesystem::create_directories(root.Path() / "assets");
  std::ofstream(root.Path() / "assets" / "edition.json")
      << R"({"language": "english", "relayKey": "305817"})";
  ASSERT_TRUE(FilesOpen(root.Path() / "data", root.Path() / "assets"));
  EXPECT_EQ(EditionText("language"), "english");
  EXPECT_FALSE(EditionText("nothing"));

  // Written after FilesOpen and after a first lookup, so the new value has to show up without
  // opening the folders again.
  std::ofstream(root.Path() / "data" / "edition.json") << R"({"language": "german"})";
  EXPECT_EQ(EditionText("language"), "german");
  EXPECT_EQ(EditionText("relayKey"), "305817");

  // A local file that is no JSON object leaves the shipped values in force.
  std::ofstream(root.Path() / "data" / "edition.json") << "{ not json";
  EXPECT_EQ(EditionText("language"), "english");
}
