/*
 * Checks how settings travel between GameConfig and its files, config.txt for the options and
 * secretSettings.ini for the hidden switches, older layouts and damaged text included. A load
 * works on the object passed in, so the tests put values there first and look afterwards at which
 * were replaced. Key bindings live in the global input tables instead, which is why the fixture
 * saves and restores them.
 */
#include "save/config_files.h"

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "engine/io/json.h"
#include "engine/io/temp_folder.h"
#include "input/logical_input.h"

namespace {

class ConfigFiles : public testing::Test {
 protected:
  // Both folders lie in a temporary one, so a test starts without files and leaves real settings
  // alone.
  void SetUp() override { ASSERT_TRUE(FilesOpen(folder_.Path() / "data", folder_.Path() / "assets")); }
  // The document reads its bindings into the input module's tables.
  void TearDown() override {
    GameInput().keyboardInputs = keyboard_;
    GameInput().gamepadInputs = gamepad_;
  }

  // A document as this version writes it, with the option list given as its JSON text.
  static void WriteDocument(std::string_view mvc, std::string_view optionsJson, double feats = 0) {
    // JSON is nested as text twice: the option list is a text within the settings, and the
    // settings are a text within the document.
    JsonValue settings = JsonValue::MakeObject();
    settings.Set("options", optionsJson);
    settings.Set("totalFeats", feats);
    settings.Set("extrasUnlocked", 2);
    JsonValue document = JsonValue::MakeObject();
    if (!mvc.empty()) document.Set("mvc", mvc);
    document.Set("config", JsonWrite(settings));
    ASSERT_TRUE(FileWriteText("config.txt", JsonWrite(document)));
  }

  TempFolder folder_;
  // Copied while the fixture object is built, before a test body changes the tables.
  BindingTable keyboard_ = GameInput().keyboardInputs;
  BindingTable gamepad_ = GameInput().gamepadInputs;
};

TEST_F(ConfigFiles, FirstRunWritesTheDefaultsAndTheyReadBack) {
  GameConfig config;
  KeyboardBinding(LogicalInput::Down) = {87, kUnbound};
  config.switches.theSeeker = 1;
  config.options.weather = false;
  config.options.zoom = 125;
  // With no file there is nothing to apply, but the load writes out the values now in memory,
  // changed ones included.
  const ConfigLoadReport first = LoadConfig(config, Platform::Linux);
  EXPECT_FALSE(first.applied);
  EXPECT_TRUE(first.written);
  ASSERT_TRUE(FileExists("config.txt"));
  ASSERT_TRUE(FileExists("secretSettings.ini"));

  // The bindings come back into the input tables.
  InputsReset("keyboard", false);
  GameConfig loaded;
  const ConfigLoadReport second = LoadConfig(loaded, Platform::Linux);
  EXPECT_TRUE(second.applied);
  EXPECT_EQ(loaded.options.zoom, 125);
  EXPECT_FALSE(loaded.options.weather);
  EXPECT_EQ(KeyboardBinding(LogicalInput::Down), (BindingPair{87, kUnbound}));
  EXPECT_EQ(loaded.switches.theSeeker, 1);
  EXPECT_EQ(loaded.extrasUnlocked, 0);
  // The file written by this version stays.
  EXPECT_TRUE(FileExists("secretSettings.ini"));
}

TEST_F(ConfigFiles, OlderDocumentsAreBroughtUpToDate) {
  struct Case {
    const char* name;
    std::string_view mvc;
    bool weatherAfter;
  };
  // The option list is the same in the three cases, with weather off. It is believed under the 1.2
  // mark; under 1.1 or no mark weather is turned on regardless.
  const Case cases[] = {
      {"1.1 gains weather", "1.1", true}, {"1.2 keeps it off", "1.2", false}, {"no mark", "", true}};
  for (const Case& test : cases) {
    // Slot 0 says french, slot 18 (weather) off, and the list stops before the touch layout.
    WriteDocument(test.mvc, R"(["french",0,0,0.5,0.25,0,1,0,"yes","ps4","yes",75,1,1,1,1,1,1,0])", 40);
    GameConfig config;
    config.totalFeatsAchieved = 55;
    config.options.touchPreset = 2;
    ASSERT_TRUE(LoadConfig(config, Platform::Linux).applied) << test.name;
    EXPECT_EQ(config.options.weather, test.weatherAfter) << test.name;
    EXPECT_EQ(config.options.language, "chinese");
    EXPECT_EQ(config.options.glyphFormat, GlyphStyle::Ps4);
    // The feat total never goes down; the missing slots are 0, so the touch layout is made afresh.
    EXPECT_EQ(config.totalFeatsAchieved, 55);
    EXPECT_EQ(config.options.touchPreset, 0);
    EXPECT_EQ(config.extrasUnlocked, 2);
  }
}

TEST_F(ConfigFiles, WrongTypesAreRefusedSlotBySlot) {
  // Slot 9 holds a number and slot 11 a text: both keep their value in memory.
  WriteDocument("1.2", R"(["english",1,0,0.5,0.25,0,1,0,"yes",2,"yes","big"])", 30);
  GameConfig config;
  config.options.glyphFormat = GlyphStyle::Switch;
  config.options.zoom = 100;
  ASSERT_TRUE(LoadConfig(config, Platform::Linux).applied);
  EXPECT_EQ(config.options.glyphFormat, GlyphStyle::Switch);
  EXPECT_EQ(config.options.zoom, 100);
  // A refused slot does not spoil the rest: other options and the feat total are still applied.
  EXPECT_TRUE(config.options.fullscreen);
  EXPECT_EQ(config.totalFeatsAchieved, 30);
}

TEST_F(ConfigFiles, TheOldestFormatSwapsTheVolumes) {
  // Here one list holds everything. Its fourth entry, 0.2, goes to music and its fifth, 0.8, to
  // sound; the last two are the feat total and the extras.
  ASSERT_TRUE(FileWriteText("config.txt", R"({"gameConfig":"[\"english\",1,0,0.2,0.8,0,1,12,3]"})"));
  GameConfig config;
  ASSERT_TRUE(LoadConfig(config, Platform::Linux).applied);
  EXPECT_EQ(config.options.soundVolume, 0.8);
  EXPECT_EQ(config.options.musicVolume, 0.2);
  EXPECT_EQ(config.totalFeatsAchieved, 12);
  EXPECT_EQ(config.extrasUnlocked, 3);
  EXPECT_TRUE(config.options.weather);
}

TEST_F(ConfigFiles, DocumentsThatAreNotSettingsChangeNothing) {
  struct Case {
    const char* text;
    bool audioAndDisplay;
  };
  // Text that does not hold a JSON object still asks for audio and display to be applied; an
  // object without settings or without options does not. In the last case the 5 feats are left out
  // too, since without options nothing is taken.
  const Case cases[] = {{"not json at all", true},
                        {"[1,2]", true},
                        {R"({"mvc":"1.2"})", false},
                        {R"({"config":"{\"totalFeats\":5}"})", false}};
  for (const Case& test : cases) {
    ASSERT_TRUE(FileWriteText("config.txt", test.text));
    GameConfig config;
    config.options.zoom = 50;
    config.options.weather = false;
    const ConfigLoadReport report = LoadConfig(config, Platform::Linux);
    EXPECT_FALSE(report.applied) << test.text;
    EXPECT_EQ(report.applyAudioAndDisplay, test.audioAndDisplay) << test.text;
    EXPECT_EQ(config.options.zoom, 50);
    EXPECT_FALSE(config.options.weather);
    EXPECT_EQ(config.totalFeatsAchieved, 0);
    // A damaged file stays for the player to look at until the next save.
    EXPECT_EQ(*FileReadText("config.txt"), test.text);
  }
}

TEST_F(ConfigFiles, HiddenSwitchesReadAsTheFileSays) {
  ASSERT_TRUE(FileWriteText("config.txt", ""));
  ASSERT_TRUE(
      FileWriteText("secretSettings.ini",
                    "[secrets]\npickAFriend=2.5\nbabyDroids=1x\ntheSeeker=1.5\ndamageNumbers=none\n"));
  GameConfig config;
  config.switches.damageNumbers = 1;
  LoadConfig(config, Platform::Linux);
  // The switches are parsed differently: 2.5 keeps its fraction, 1x loses the letter, and 1.5
  // becomes 15 as if the point were not there. A word without digits gives 0, even over the 1 in
  // memory.
  EXPECT_EQ(config.switches.pickAFriend, 2.5);
  EXPECT_EQ(config.switches.babyDroids, 1);
  EXPECT_EQ(config.switches.theSeeker, 15);
  EXPECT_EQ(config.switches.damageNumbers, 0);
  EXPECT_EQ(config.switches.abbreviations, 1);
  // Without its version mark the file is old: read, then deleted for the next save to write afresh.
  EXPECT_FALSE(FileExists("secretSettings.ini"));
}

TEST_F(ConfigFiles, AMissingConfigurationKeepsTheHiddenSwitches) {
  GameConfig edited;
  edited.switches.rainbows = 1;
  ASSERT_TRUE(SaveConfig(edited, Platform::Linux));
  ASSERT_TRUE(FileDelete("config.txt"));

  // This load finds no config.txt and writes afresh. The switches have to be read before that, or
  // the defaults in this object would replace the stored 1; the second load shows it is still in
  // the file.
  GameConfig fresh;
  LoadConfig(fresh, Platform::Linux);
  EXPECT_EQ(fresh.switches.rainbows, 1);
  GameConfig again;
  LoadConfig(again, Platform::Linux);
  EXPECT_EQ(again.switches.rainbows, 1);
}

TEST_F(ConfigFiles, PhonesAndConsolesKeepTheirOwnRules) {
  ASSERT_TRUE(FileWriteText("secretSettings.ini", "[internal]\nmvc=1.4\n[secrets]\nrainbowsForever=1\n"));
  GameConfig phone;
  LoadConfig(phone, Platform::Android);
  EXPECT_EQ(phone.switches.rainbows, 0);

  GameConfig console;
  ASSERT_TRUE(SaveConfig(console, Platform::Ps4));
  EXPECT_TRUE(FileExists("gameConfig"));
  // The Ps4 save goes to gameConfig and leaves the switch file as it was, and the Android load
  // before it did so too.
  EXPECT_NE(FileReadText("secretSettings.ini")->find("rainbowsForever=1"), std::string::npos);
}

}  // namespace
