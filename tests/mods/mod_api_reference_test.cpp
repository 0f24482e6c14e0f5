#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "mod_fixture.h"
#include "mods/api/mod_api_tables.h"

namespace {

// docs/mod-api.md lists every function that the game offers to mods, as registered. When they change,
// this test writes the new page beside the build and says how to take it.
TEST_F(ModTest, TheApiReferenceListsEveryRegisteredFunction) {
  std::string expected =
      "# The mod API\n\n"
      "Every function that the game offers to mods, by name, with its signature as registered (see\n"
      "docs/modding.md for the notation). This page is made from the registrations; a test keeps it so.\n\n"
      "```text\n";
  // The language's own library is told of in docs/modding.md; this page is the game's share.
  const script::Interpreter plain;
  for (const script::FunctionInfo* info : control().Interpreter().Functions()) {
    const script::FunctionInfo* own = plain.FindFunction(info->signature.name);
    if (!own || own->signature.text != info->signature.text) expected += info->signature.text + "\n";
  }
  expected += "```\n\n## Constants\n\nEach as mod source names it, with its value.\n\n```text\n";
  std::istringstream listing(control().Interpreter().Listing());
  for (std::string line; std::getline(listing, line);) {
    if (line.find(" = ") != std::string::npos) expected += line + "\n";
  }
  expected += "```\n\n## Enumerations\n\nMod source names a member as `Item.Wood`; members count from 0 in "
              "the order shown.\n";
  for (const auto& [name, members] : ModEnumerations()) {
    expected += "\n`" + name + "`: ";
    for (std::size_t i = 0; i < members.size(); ++i) expected += (i ? ", " : "") + members[i];
    expected += "\n";
  }
  const std::filesystem::path docs = std::filesystem::path(TILLWICK_SOURCE_DIR) / "docs" / "mod-api.md";
  std::ifstream in(docs);
  std::stringstream actual;
  actual << in.rdbuf();
  if (actual.str() != expected) {
    const std::filesystem::path made = std::filesystem::current_path() / "mod-api.md";
    std::ofstream(made) << expected;
    FAIL() << "docs/mod-api.md is out of date; the new page is " << made << ": copy it to docs/";
  }
}

}  // namespace
