/*
 * Puts the example mod and the mod blocks of the modding guide into the fixture's data folder,
 * compiles them in one load order and checks that all of them end up active. The blocks are read
 * from the guide's markdown at run time, so an edit to the guide is tested without a change here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/content_registry.h"
#include "content/item_table.h"
#include "mod_fixture.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The mod blocks of the modding guide, which use the game's functions and so need the mod controller.
std::vector<std::string> GuideMods() {
  std::istringstream lines(ReadFile(std::filesystem::path(TILLWICK_SOURCE_DIR) / "docs" / "modding.md"));
  std::vector<std::string> blocks;
  std::string line, block;
  bool inside = false;
  while (std::getline(lines, line)) {
    // The fence must be the whole line, so code blocks of other kinds are passed over, and a block
    // that is never closed is not added.
    if (!inside && line == "```vexl-mod") {
      inside = true;
      block.clear();
    } else if (inside && line == "```") {
      inside = false;
      blocks.push_back(block);
    } else if (inside) {
      block += line + "\n";
    }
  }
  return blocks;
}

TEST_F(ModTest, TheExampleModAndTheGuidesModsCompileAndRunTheirMain) {
  const std::filesystem::path example =
      std::filesystem::path(TILLWICK_SOURCE_DIR) / "tests" / "play" / "mods" / "tidings";
  std::filesystem::copy(example, Data() / "mods" / "tidings", std::filesystem::copy_options::recursive);
  std::vector<std::string> order{"tidings"};
  const std::vector<std::string> guide = GuideMods();
  // A guide that cannot be read gives an empty text and so no blocks; this stops the test from
  // passing on the example alone.
  ASSERT_FALSE(guide.empty());
  for (std::size_t i = 0; i < guide.size(); ++i) {
    const std::string folder = "guide" + std::to_string(i);
    WriteMod(folder, "Guide" + std::string(1, static_cast<char>('A' + i)), {{"main.vexl", guide[i]}});
    order.push_back(folder);
  }
  LoadOrder(order);
  // The example makes an item, which needs the game's items.
  ContentRegistry content;
  BuildItems(content);
  SetGameContent(&content);
  Compile();
  EXPECT_EQ(control().ActiveMods().size(), order.size()) << Log();
  EXPECT_NE(Log().find("Tidings is ready"), std::string::npos);
  // The registry is a local of this test, so the global pointer to it is cleared before it goes
  // out of scope.
  SetGameContent(nullptr);
  control().Shutdown();
}

}  // namespace
