/*
 * Runs the vexl examples of the modding guide, each in a fresh interpreter over the same small
 * fake world, so that a broken example fails with its place in the guide.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/script/script_fixture.h"

using namespace script;
using namespace script::testing;

namespace {

// The checkout holds the test binary at <root>/<build folder>/bin/.
std::filesystem::path ModdingGuide() {
  // The link in /proc leads to the running binary, so the working directory does not matter; the
  // three parents drop the file name, bin and the build folder.
  return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().parent_path() / "docs" /
         "modding.md";
}

// Pairs each block with the line of its opening fence. A block that is never closed is dropped.
std::vector<std::pair<int, std::string>> Examples(const std::string& text) {
  std::vector<std::pair<int, std::string>> examples;
  std::istringstream lines(text);
  std::string line, block;
  int number = 0, start = 0;
  bool inside = false;
  while (std::getline(lines, line)) {
    ++number;
    if (!inside && line == "```vexl") {
      inside = true;
      start = number;
      block.clear();
    } else if (inside && line == "```") {
      inside = false;
      examples.emplace_back(start, block);
    } else if (inside) {
      block += line + "\n";
    }
  }
  return examples;
}

}  // namespace

TEST(ModdingGuide, EveryExampleRunsToTheEnd) {
  std::ifstream file(ModdingGuide());
  ASSERT_TRUE(file) << ModdingGuide();
  std::stringstream text;
  text << file.rdbuf();
  auto examples = Examples(text.str());
  // Without this floor, a guide whose fences no longer match would pass with nothing run.
  EXPECT_GE(examples.size(), 8u);
  for (const auto& [line, code] : examples) {
    FakeHost host;
    host.instances[100] = {1, {{"hp", Value(3)}}};
    host.instances[200] = {2, {{"hp", Value(5)}}};
    host.instances[201] = {2, {{"hp", Value(5)}}};
    Interpreter vm;
    vm.SetHost(&host);
    EXPECT_EQ(Outcome(vm, code), "undefined") << "the example at line " << line << " of docs/modding.md";
  }
}
