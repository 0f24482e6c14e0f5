/*
 * Saves the game options and key bindings to a config file, resets both in memory, loads the file
 * again and checks which values return. Options and input state are shared by the whole process,
 * so the fixture copies them before a test and puts them back afterwards. The config file itself
 * lands in the fixture's temporary folder, which has to be opened before anything is loaded or
 * saved.
 */
#include "save/game_config.h"

#include <gtest/gtest.h>

#include "core/game_options.h"
#include "engine/input/vk.h"
#include "engine/io/files.h"
#include "engine/io/temp_folder.h"
#include "input/logical_input.h"

namespace {

class GameConfigTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FilesOpen(folder_.Path() / "data", folder_.Path() / "assets"));
    saved_ = GameOptions();
    savedInput_ = GameInput().keyboardInputs;
    GameInput().platform = Platform::Linux;
    InputInit();
  }
  void TearDown() override {
    GameOptions() = saved_;
    GameInput().keyboardInputs = savedInput_;
    // Loading the config leaves this callback set. Clearing it keeps a rebinding in a later test
    // from writing a config file.
    GameInput().saveConfig = nullptr;
  }

  TempFolder folder_;
  Options saved_;
  BindingTable savedInput_;
};

TEST_F(GameConfigTest, SettingsAndBindingsSurviveARestartButTheLaunchLanguageStays) {
  GameOptions().language = "english";
  LoadGameConfig();
  ASSERT_TRUE(FileExists("config.txt"));

  GameOptions().weather = false;
  GameOptions().zoom = 25;
  GameOptions().showAoe = AoeMode::No;
  GameOptions().musicVolume = 0.7;
  GameOptions().touchStickFixed = true;
  KeyboardBinding(LogicalInput::Up) = {vk::Key('I'), kUnbound};
  ASSERT_TRUE(SaveGameConfig());

  // A new start: the defaults first, then the file over them.
  GameOptions() = Options{};
  GameOptions().language = "english";
  InputInit();
  LoadGameConfig();
  EXPECT_FALSE(GameOptions().weather);
  EXPECT_EQ(GameOptions().zoom, 25);
  EXPECT_EQ(GameOptions().showAoe, AoeMode::No);
  EXPECT_DOUBLE_EQ(GameOptions().musicVolume, 0.7);
  EXPECT_TRUE(GameOptions().touchStickFixed);
  EXPECT_EQ(KeyboardBinding(LogicalInput::Up)[0], vk::Key('I'));
  // The file always says the edition's own language; the launch's choice wins.
  EXPECT_EQ(GameOptions().language, "english");
  // Rebinding writes the file from now on.
  EXPECT_TRUE(GameInput().saveConfig);
}

}  // namespace
