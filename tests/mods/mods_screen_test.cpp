/*
 * Opens the mod list screen over ten mods written to disk, clicks its buttons and reads the load
 * order back from the settings to see what each click changed. SetUp must write the folders and
 * the load order before it creates the screen. The tests look nodes up by name again before each
 * press, so an index counts the nodes alive at that moment. The workshop availability test at the
 * end needs no screen, as the platform is passed in.
 */
#include "mods/mods_screen.h"

#include <gtest/gtest.h>

#include <fstream>

#include "frontend/front_end_fixture.h"
#include "mods/mod_control.h"
#include "platform/workshop.h"

namespace {

class ModsScreenTest : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    // A skip in the base setup returns only from that function, so without this check the rest
    // would still run.
    if (IsSkipped()) return;
    ModControlCreate();
    // Ten mods in all, every one switched on: nine on the first page, one on the second.
    std::vector<std::string> order;
    for (int i = 0; i < 10; ++i) {
      const std::string folder = "mods/m" + std::to_string(i);
      std::filesystem::create_directories(DataFolder() / folder);
      // Names run from "Mod A" for m0 to "Mod J" for m9, which the workshop test relies on for its
      // name clash. The stream is a temporary, so each file is closed before the screen is
      // created.
      std::ofstream(DataFolder() / folder / "modConfig.json")
          << R"({"name": "Mod )" << static_cast<char>('A' + i)
          << R"(", "author": "Ann", "targetAPIVersion": "1.0.1", "dependencies": []})";
      order.push_back(folder);
    }
    ASSERT_TRUE(WriteLoadOrder(order));
    screen_ = Create<uiModding>(0, 0).Get();
    for (int i = 0; i < 30; ++i) Frame();
  }
  // Keeps the order of LiveNodes and gives an empty list when nothing matches, so indexing the
  // result needs at least one such node.
  std::vector<uiNode*> Named(const std::string& name) {
    std::vector<uiNode*> found;
    for (uiNode* node : screen_->LiveNodes()) {
      if (node->name == name) found.push_back(node);
    }
    return found;
  }
  void Press(uiNode* node) {
    Click(Centre(*node));
    for (int i = 0; i < 5; ++i) Frame();
  }
  uiModding* screen_ = nullptr;
};

TEST_F(ModsScreenTest, SwitchingAModOffKeepsTheModsOfPagesNotShown) {
  ASSERT_EQ(screen_->modPages.size(), 2u);
  EXPECT_EQ(Named("modNode").size(), 9u);
  // A key of the player's own beside the load order.
  std::string text = FileReadText("mods/settings.json").value.value();
  // The new key goes right after the opening brace with its own comma, which is valid JSON only
  // because the load order key follows it.
  text.insert(text.find('{') + 1, R"("note": "mine",)");
  ASSERT_TRUE(FileWriteText("mods/settings.json", text));
  // The first toggle is that of m0, so ten entries become nine, m1 to m9. Saving only the visible
  // page would leave eight and lose m9.
  Press(Named("toggle")[0]);
  const std::vector<std::string> order = ReadLoadOrder().value();
  EXPECT_EQ(order.size(), 9u);
  EXPECT_EQ(order.front(), "mods/m1");
  EXPECT_EQ(order.back(), "mods/m9") << "the second page's mod stays on";
  EXPECT_NE(FileReadText("mods/settings.json").value.value().find(R"("note": "mine")"), std::string::npos);
}

TEST_F(ModsScreenTest, OrderButtonsMoveAModWithinItsPage) {
  Press(Named("upButton")[0]);
  EXPECT_EQ(ReadLoadOrder().value()[0], "mods/m0") << "the first of a page goes no earlier";
  // The second row is m1, which moves above m0. The first row is then m1, so pressing its down
  // button restores the old order.
  Press(Named("upButton")[1]);
  EXPECT_EQ(ReadLoadOrder().value()[0], "mods/m1");
  EXPECT_EQ(ReadLoadOrder().value()[1], "mods/m0");
  Press(Named("downButton")[0]);
  EXPECT_EQ(ReadLoadOrder().value()[0], "mods/m0");
  Press(Named("nextPageButton")[0]);
  EXPECT_EQ(screen_->pageCurrent, 1);
  EXPECT_EQ(Named("modNode").size(), 1u);
}

TEST_F(ModsScreenTest, WorkshopItemsFollowTheModsFolderByTheirInstallFolders) {
  // One installed item outside the data folder, one not installed yet, one whose folder is gone. The
  // installed one shares its name with the last mod of "mods" (another author, so another ID).
  const std::filesystem::path item = DataFolder().parent_path() / "store" / "1203";
  std::filesystem::create_directories(item);
  std::ofstream(item / "modConfig.json")
      << R"({"name": "Mod J", "author": "Bo", "targetAPIVersion": "1.0.1", "dependencies": []})";
  std::ofstream(DataFolder() / "workshop.json")
      << R"({"subscribed": [null, ")" << item.string() << R"(", "store/gone"]})";
  // SetUp has already built the list, so the screen must be told to build it again before the
  // workshop item can appear.
  UIFireManagerEvent(screen_, "rebuildModList");
  ASSERT_EQ(screen_->modPages.size(), 2u);
  // Ten mods and one installed item make eleven rows, nine and two. The null entry and the missing
  // folder add none.
  ASSERT_EQ(screen_->modPages[1].size(), 2u);
  EXPECT_EQ(screen_->modPages[1][0].path, "mods/m9");
  EXPECT_EQ(screen_->modPages[1][1].path, item.string());
  Press(Named("nextPageButton")[0]);
  // The green look of a toggle reading "on", the plain one of "off".
  const auto looks = [&] {
    std::vector<int> frames;
    for (const uiNode* toggle : Named("toggle")) frames.push_back(static_cast<int>(toggle->imageIndex));
    return frames;
  };
  EXPECT_EQ(looks(), (std::vector<int>{2, 2})) << "one name, one mark, one look";
  Press(Named("toggle")[1]);
  EXPECT_EQ(looks(), (std::vector<int>{0, 0}));
  EXPECT_EQ(ReadLoadOrder().value().size(), 9u) << "both of that name are off";
  Press(Named("toggle")[1]);
  const std::vector<std::string> order = ReadLoadOrder().value();
  // The nine mods left on keep their places, and switching the shared name on appends both
  // folders, at 9 and 10.
  ASSERT_EQ(order.size(), 11u);
  EXPECT_EQ(order[9], "mods/m9");
  EXPECT_EQ(order[10], item.string()) << "the item stands in the load order by its install folder";
}

TEST(Workshop, OnlyTheDesktopStoreEditionsHaveIt) {
  for (const Platform platform : {Platform::Linux, Platform::Windows, Platform::MacOs})
    EXPECT_TRUE(WorkshopAvailable(platform)) << PlatformName(platform);
  for (const Platform platform :
       {Platform::Uwp, Platform::Android, Platform::Ios, Platform::Switch, Platform::Ps4, Platform::XboxOne})
    EXPECT_FALSE(WorkshopAvailable(platform)) << PlatformName(platform);
}

}  // namespace
