/*
 * Feeds argument lists to ParseLaunchOptions for the Game and Drive programs. The result is a
 * variant: LaunchOptions when the program is to start, LaunchExit with a text and a code when it
 * is to end at once. Parse puts the program name in front, so the tests list only the real
 * arguments.
 */
#include "app/launch_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::variant<LaunchOptions, LaunchExit> Parse(Program program, std::vector<const char*> arguments) {
  // By convention argv holds the program name in slot 0, and the options start at slot 1.
  arguments.insert(arguments.begin(), "tillwick");
  return ParseLaunchOptions(program, static_cast<int>(arguments.size()), arguments.data());
}

}  // namespace

TEST(LaunchOptions, TakesEveryOptionOfTheGame) {
  const auto result =
      Parse(Program::Game, {"--platform", "switch", "--language", "german", "--data-dir", "/tmp/d", "--size",
                            "1600x720", "--seed", "42", "--relay", "127.0.0.1:7777", "--fullscreen",
                            "--dev-tool", "get-info", "--safe-insets", "132,0"});
  ASSERT_TRUE(std::holds_alternative<LaunchOptions>(result));
  const auto& options = std::get<LaunchOptions>(result);
  EXPECT_EQ(options.platform, Platform::Switch);
  EXPECT_EQ(options.language, "german");
  EXPECT_EQ(options.dataDir, "/tmp/d");
  EXPECT_EQ(options.width, 1600);
  EXPECT_EQ(options.height, 720);
  EXPECT_EQ(options.seed, 42u);
  EXPECT_EQ(options.relay, "127.0.0.1:7777");
  EXPECT_TRUE(options.fullscreen);
  EXPECT_EQ(options.devTool, "get-info");
  // The pair is given as left, then right.
  EXPECT_EQ(options.safeInsetLeft, 132);
  EXPECT_EQ(options.safeInsetRight, 0);
  EXPECT_STREQ(PlatformName(options.platform), "switch");
}

TEST(LaunchOptions, DefaultsAreALinuxDesktopAt1280x720) {
  // The drive program needs a script argument; a lone dash counts as one and is kept as it stands.
  const auto result = Parse(Program::Drive, {"-"});
  ASSERT_TRUE(std::holds_alternative<LaunchOptions>(result));
  const auto& options = std::get<LaunchOptions>(result);
  EXPECT_EQ(options.platform, Platform::Linux);
  EXPECT_EQ(options.width, 1280);
  EXPECT_EQ(options.height, 720);
  EXPECT_FALSE(options.seed);
  EXPECT_EQ(options.script, "-");
}

TEST(LaunchOptions, TheWindowsGameOpensWideUnlessToldASize) {
  // The wide window needs the Game program, the Windows platform and no --size, all at once. The
  // cases after this one drop one condition each: first the missing size, then the program, then
  // the platform.
  const auto wide = std::get<LaunchOptions>(Parse(Program::Game, {"--platform", "windows"}));
  EXPECT_EQ(wide.width, 2400);
  EXPECT_EQ(wide.height, 1080);
  const auto told =
      std::get<LaunchOptions>(Parse(Program::Game, {"--platform", "windows", "--size", "800x600"}));
  EXPECT_EQ(told.width, 800);
  const auto driven = std::get<LaunchOptions>(Parse(Program::Drive, {"--platform", "windows", "-"}));
  EXPECT_EQ(driven.width, 1280) << "the drive tool keeps its frame size";
  const auto desktop = std::get<LaunchOptions>(Parse(Program::Game, {}));
  EXPECT_EQ(desktop.width, 1280);
}

TEST(LaunchOptions, AWrongCommandLineEndsWithOneLineAndCodeTwo) {
  // Besides unknown names, this covers values that look almost right: a zero width, a third
  // dimension, one inset where two are needed, a negative inset and one beyond the upper limit.
  const std::vector<std::vector<const char*>> wrong{
      {"--bogus"},
      {"--platform", "amiga"},
      {"--size", "1280"},
      {"--size", "0x720"},
      {"--size", "1280x720x3"},
      {"--seed", "many"},
      {"--render"},
      {"--dev-tool", "format-disk"},
      {"--safe-insets", "88"},
      {"--safe-insets", "-1,0"},
      {"--safe-insets", "0,9000"},
  };
  for (const auto& arguments : wrong) {
    const auto result = Parse(Program::Game, arguments);
    ASSERT_TRUE(std::holds_alternative<LaunchExit>(result)) << arguments[0];
    const auto& exit = std::get<LaunchExit>(result);
    EXPECT_EQ(exit.code, 2);
    EXPECT_EQ(exit.text.find('\n'), std::string::npos) << exit.text;
    // With a start position of 0, rfind can match only at the very beginning, so this tests for a
    // prefix.
    EXPECT_EQ(exit.text.rfind("tillwick: ", 0), 0u) << exit.text;
  }
  const auto noScript = Parse(Program::Drive, {"--render"});
  ASSERT_TRUE(std::holds_alternative<LaunchExit>(noScript));
  EXPECT_EQ(std::get<LaunchExit>(noScript).code, 2);
}

TEST(LaunchOptions, HelpIsNotAnError) {
  const auto result = Parse(Program::Game, {"--help"});
  // Help takes the same LaunchExit route as a wrong command line, so the code tells the two apart:
  // 0 here, 2 above.
  ASSERT_TRUE(std::holds_alternative<LaunchExit>(result));
  EXPECT_EQ(std::get<LaunchExit>(result).code, 0);
  EXPECT_NE(std::get<LaunchExit>(result).text.find("--data-dir"), std::string::npos);
}
