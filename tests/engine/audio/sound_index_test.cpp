/*
 * Checks the strict index reader, which takes a folder and either returns every entry or nothing;
 * each test writes its own small index first.
 */
#include "engine/audio/sound_index.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

std::string WriteIndex(const std::string& text) {
  // A folder named after the test keeps tests apart; truncating lets one test write several
  // indexes in turn.
  const auto folder =
      std::filesystem::temp_directory_path() /
      ("tillwick-sounds-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "sounds.index", std::ios::trunc) << text;
  return folder.string();
}

// No sound files are written, so the reader must not need them. Paths come back joined to the
// folder.
TEST(SoundIndex, ReadsSoundsAndLoopingTunes) {
  const std::string folder = WriteIndex("# id name kind path\n"
                                        "0 musIslandDay music music/musIslandDay.ogg 0 2540160\n"
                                        "1 sndCoin sound sound/sndCoin.wav\n");
  const auto entries = ReadSoundIndex(folder);
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[0].name, "musIslandDay");
  EXPECT_TRUE((*entries)[0].music);
  EXPECT_EQ((*entries)[0].loopEnd, 2540160);
  EXPECT_EQ((*entries)[1].id, SoundId{1});
  EXPECT_FALSE((*entries)[1].music);
  EXPECT_EQ((*entries)[1].path, folder + "/sound/sndCoin.wav");
}

TEST(SoundIndex, RefusesDamagedLines) {
  // Each text holds one fault, and that one line voids the whole index.
  for (const char* text : {"1 sndCoin sound sound/sndCoin.wav\n",  // ids out of order
                           "0 sndCoin noise sound/sndCoin.wav\n",  // no such kind
                           "0 musDay music music/day.ogg 5\n",     // a loop cut short
                           "0 sndCoin sound ../../secret.wav\n",   // outside the folder
                           "0 sndCoin sound sound/sndCoin.wav extra\n"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ReadSoundIndex(WriteIndex(text)));
  }
  EXPECT_FALSE(ReadSoundIndex("/nonexistent/folder"));
}

}  // namespace
