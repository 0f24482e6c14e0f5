#include <gtest/gtest.h>

#include "content/content_registry.h"
#include "content/gear.h"
#include "content/item_table.h"
#include "content/structure.h"
#include "mod_fixture.h"
#include "quests/npcs/npc_records.h"

namespace {

// Every function that the game offers to mods, called from mod code with wrong, stale and extreme
// arguments of every count that compiles: each call ends or fails, and nothing crashes.
TEST_F(ModTest, EveryOfferedFunctionSurvivesWrongStaleAndExtremeArguments) {
  const std::vector<std::string> values = {"undefined",
                                           "-1",
                                           "0",
                                           "1e308",
                                           "-1e308",
                                           "0.5",
                                           "100000",
                                           "2147483648",
                                           "\"\"",
                                           "\"../../etc/passwd\"",
                                           "[]",
                                           "[\"wrapper\", \"Tillwick\", \"Trace\"]",
                                           "[\"wrapper\", \"Nobody\", 700000]",
                                           "map_create()",
                                           "true"};
  std::string source = "function Main() {}\nglobal stale = 0;\n";
  std::vector<std::string> calls;
  for (const script::FunctionInfo* info : control().Interpreter().Functions()) {
    if (info->script.empty()) continue;  // the language's own library
    const script::Signature& signature = info->signature;
    const int most = signature.most < 0 ? signature.least + 2 : signature.most;
    for (int count = signature.least; count <= most; ++count) {
      for (std::size_t v = 0; v < values.size(); ++v) {
        std::string args;
        for (int i = 0; i < count; ++i) args += (i ? ", " : "") + values[(v + i) % values.size()];
        const std::string name = "T" + std::to_string(calls.size());
        source += "function " + name + "() { return " + signature.name + "(" + args + "); }\n";
        calls.push_back(name);
      }
    }
  }
  ASSERT_GT(calls.size(), 100u);
  WriteMod("fuzz", "Fuzz", {{"main.vexl", source}});
  LoadOrder({"fuzz"});
  Compile();
  ASSERT_EQ(control().ActiveMods().size(), 1u) << Log();
  for (const std::string& call : calls) CallMod(call);
  // Again with the game's content there, so that the content functions go past their first check.
  ContentRegistry content;
  BuildItems(content);
  BuildGearCategories(content);
  BuildStructures(content);
  BuildNpcs(content);
  SetGameContent(&content);
  for (const std::string& call : calls) CallMod(call);
  SetGameContent(nullptr);
  EXPECT_EQ(control().modCurrent, -4);
}

}  // namespace
