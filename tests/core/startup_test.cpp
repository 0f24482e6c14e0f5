/*
 * Checks three decisions made at startup: the GUI's size, the first room, and whether a caught
 * error ends the start. The last one works on the shared world and on a temporary data folder, so
 * that test resets the world before and after.
 */
#include <gtest/gtest.h>

#include "core/game_init.h"
#include "engine/io/files.h"
#include "engine/io/temp_folder.h"
#include "engine/runtime/world.h"
#include "frontend/error_handler.h"

TEST(Startup, TheGuiKeepsTheViewsHeightOnWideDisplaysAndItsWidthOnTallOnes) {
  struct Case {
    int displayWidth, displayHeight;
    int width, height;
    double ratio;
  };
  // On 2400x1080 the height is held at 720, so the ratio is 1080 / 720 = 1.5 and the width 2400 /
  // 1.5 = 1600. On 1080x2400 the width is held at 1280, and 1280 * 2400 / 1080 is cut to 2844.
  for (const Case& c :
       {Case{2400, 1080, 1600, 720, 1.5}, Case{2048, 1536, 1280, 960, 1}, Case{1280, 720, 1280, 720, 1},
        Case{1920, 1080, 1280, 720, 1.5}, Case{1080, 2400, 1280, 2844, 1}}) {
    const GuiSizing gui = ComputeGuiSize(c.displayWidth, c.displayHeight);
    EXPECT_EQ(gui.width, c.width) << c.displayWidth << "x" << c.displayHeight;
    EXPECT_EQ(gui.height, c.height) << c.displayWidth << "x" << c.displayHeight;
    EXPECT_DOUBLE_EQ(gui.screenGuiRatio, c.ratio) << c.displayWidth << "x" << c.displayHeight;
    EXPECT_DOUBLE_EQ(gui.mobileAspectRatio, static_cast<double>(c.displayWidth) / c.displayHeight);
  }
}

TEST(Startup, DesktopsFetchFanArtFirstAndPhonesShowThePublisherFirst) {
  for (const Platform desktop : {Platform::Linux, Platform::Windows, Platform::MacOs, Platform::Uwp})
    EXPECT_EQ(FirstRoom(desktop), "rmFanArtFetch") << PlatformName(desktop);
  for (const Platform other : {Platform::Android, Platform::Ios, Platform::Switch, Platform::Ps4})
    EXPECT_EQ(FirstRoom(other), "rmQuenbyLogoMobile") << PlatformName(other);
}

TEST(Startup, ACaughtErrorOnWindowsDropsTheConfigurationAndEndsTheStart) {
  ResetWorld();
  TempFolder folder;
  ASSERT_TRUE(FilesOpen(folder.Path() / "data", folder.Path() / "assets"));
  ASSERT_TRUE(FileWriteText("config.txt", "stored"));
  EXPECT_FALSE(StartupCrashGuard(Platform::Windows)) << "no error, nothing happens";
  TheWorld().Errors().Catch("first");
  TheWorld().Errors().Catch("second");
  EXPECT_FALSE(StartupCrashGuard(Platform::Linux)) << "only Windows catches errors";
  EXPECT_TRUE(FileExists("config.txt"));
  // The guard deletes the configuration but leaves the errors queued, so they can still be read
  // afterwards, oldest first.
  EXPECT_TRUE(StartupCrashGuard(Platform::Windows));
  EXPECT_FALSE(FileExists("config.txt"));

  EXPECT_EQ(CatchErrorFullDequeue(), (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(TheWorld().Errors().Pending());
  EXPECT_TRUE(CatchErrorFullDequeue().empty());
  ResetWorld();
}
