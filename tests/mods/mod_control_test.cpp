/*
 * Takes mods from folders on disk through the compile to handlers that run in the world. Most
 * tests write mod folders and a load order, call Compile(), which returns the number of frames it
 * took, and then look at the active mods, the trace text in Log() and what mod functions return.
 * The mod list, the purity flag and modCurrent are shared state that compiles and calls change, so
 * the order of steps within a test matters.
 */
#include "mods/mod_control.h"

#include <gtest/gtest.h>

#include "content/npc.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/world.h"
#include "mod_fixture.h"

namespace {

// A kind with no behaviour of its own, so that a test has an instance to stand as self when an
// event fires or a callback runs.
class tstFirer : public Instance {};
TILLWICK_KIND(tstFirer, {});

// The 8 frames are the fixed cost of a compile: with no mods, no entry, file or Main adds to them,
// whereas the two mods of the next test add 2 + 2 + 2 and come to 14.
TEST_F(ModTest, AnEmptyLoadOrderRunsEveryStageInEightFramesAndWritesTheFile) {
  EXPECT_EQ(Compile(), 8);
  EXPECT_TRUE(control().ActiveMods().empty());
  EXPECT_TRUE(TheGameEntry().isPure);
  // With no mod active every firing is one test of one flag, made in line where the event fires.
  EXPECT_FALSE(ModEventsListening());
  EXPECT_EQ(ReadLoadOrder(), std::vector<std::string>{});
  EXPECT_NE(Log().find("Failed to load 'mods/settings.json'! Generating a new one..."), std::string::npos);
}

TEST_F(ModTest, ModsLoadInOrderAndHearTheirEventsAsTheFiringInstance) {
  // Two mods listen to one event; both see the firing instance as self and the same values, in order.
  const std::string handler = R"(
    global heard = "";
    function Main() {}
    function OnItemGet(item, quantity) { heard += NAME + ":" + self.tag + ":" + item + "x" + quantity + ";"; }
    function Heard() { return heard; })";
  // Puts a quoted literal in place of NAME before the source is written, so each mod marks its own
  // entries. Only the first NAME is replaced, which is enough because the text has one.
  auto named = [&](const char* name) {
    std::string text = handler;
    text.replace(text.find("NAME"), 4, std::string("\"") + name + "\"");
    return text;
  };
  WriteMod("first", "First", {{"main.vexl", named("a")}});
  WriteMod("second", "Second", {{"main.vexl", named("b")}});
  // The reverse of both the writing order and the alphabet, so a list sorted in either way would
  // fail the check on ActiveMods()[0].
  LoadOrder({"second", "first"});
  // Entries, files and mods each take a frame of their own: 2 entries, 2 compiles, 2 Mains, 8 stages.
  EXPECT_EQ(Compile(), 14);
  ASSERT_EQ(control().ActiveMods().size(), 2u);
  EXPECT_EQ(control().ActiveMods()[0]->id, "TessSecond");
  EXPECT_FALSE(TheGameEntry().isPure);
  EXPECT_TRUE(ModEventsListening());

  Instance& firer = *Create<tstFirer>(0, 0).Get();
  firer.SetExtraText("tag", "me");
  // Guard runs the lambda with firer as the current instance, which is how self.tag in the
  // handlers finds "me".
  world().Guard(firer, Event::Step, [] { ModEventFire("OnItemGet", {{"item", 4}, {"quantity", 2}}); });
  EXPECT_EQ(CallMod("Heard").Text(), "b:me:4x2;");
  ModRecord* first = control().ModAt(1);
  script::Value heard;
  control().ModCall(*first, "Heard", {}, &heard);
  EXPECT_EQ(heard.Text(), "a:me:4x2;");
  // Once the mods are shut down the firings are back to the one test.
  LoadOrder({});
  Compile();
  EXPECT_FALSE(ModEventsListening());
}

TEST_F(ModTest, BrokenFoldersAndConfigurationsSkipOnlyThatMod) {
  struct Case {
    const char* folder;
    const char* config;  // nullptr: no configuration file
    const char* trace;
  };
  const Case cases[] = {
      {"none", nullptr, "ERROR: Missing config file at path: 'mods/none/modConfig.json'!"},
      {"garbled", "{name: ", "ERROR: Config is unreadable at path: 'mods/garbled/modConfig.json'!"},
      {"array", "[1, 2]", "ERROR: Config is unreadable at path: 'mods/array/modConfig.json'!"},
      {"keyless", R"({"name": "K", "author": "A", "targetAPIVersion": "1.0.1"})",
       "ERROR: Config is missing key: 'dependencies'!"},
      {"typed", R"({"name": 7, "author": "A", "targetAPIVersion": "1.0.1", "dependencies": []})",
       "ERROR: Config key 'name' is not a text"},
      {"typed2", R"({"name": "T", "author": "A", "targetAPIVersion": "1.0.1", "dependencies": {}})",
       "ERROR: Config key 'dependencies' is not an array"},
  };
  std::vector<std::string> order;
  for (const Case& c : cases) {
    // The folder is made even when the case has no configuration, so that "none" fails for its
    // missing file. The missing folder is a failure of its own, left to "missing", which is listed
    // but not created.
    std::filesystem::create_directories(Data() / "mods" / c.folder);
    if (c.config) Write(Data() / "mods" / c.folder / "modConfig.json", c.config);
    order.push_back(c.folder);
  }
  WriteMod("good", "Good", {{"main.vexl", "function Main() {}"}});
  order.push_back("good");
  order.push_back("missing");
  LoadOrder(order);
  Compile();
  const std::string log = Log();
  for (const Case& c : cases) EXPECT_NE(log.find(c.trace), std::string::npos) << c.folder;
  EXPECT_NE(log.find("Load order calls for a mod at 'mods/missing', but no directory was found there!"),
            std::string::npos);
  ASSERT_EQ(control().ActiveMods().size(), 1u);
  EXPECT_EQ(control().ActiveMods()[0]->name, "Good");
}

// A compile error costs more than a broken folder does: Alpha is correct and comes first in the
// order, and it still ends inactive because Beta calls the unknown function hony.
TEST_F(ModTest, OneCompileErrorEndsTheWholeCompileWithFileAndLine) {
  WriteMod("a", "Alpha",
           {{"main.vexl", "function Main() {}\nfunction OnShutdown() { Trace(\"alpha down\"); }"}});
  WriteMod("b", "Beta", {{"bees.vexl", "function Main() {\n  var x = 1;\n  hony(x);\n}"}});
  LoadOrder({"a", "b"});
  // Set by hand so that the check after the compile has a known value to compare with.
  TheGameEntry().isPure = true;
  Compile();
  EXPECT_TRUE(control().ActiveMods().empty());
  EXPECT_TRUE(TheGameEntry().isPure) << "a failed compile leaves the flag as it was";
  const std::string log = Log();
  EXPECT_NE(log.find("Mod failed to init! "), std::string::npos);
  EXPECT_NE(log.find("bees.vexl:3"), std::string::npos) << log;
  EXPECT_NE(log.find("alpha down"), std::string::npos)
      << "compiled before the error, shut down outside the compile room";
}

// An error in Main costs one mod and not the whole compile. The trace about the missing method,
// left by the second mod, shows that the work went on after Alpha had failed.
TEST_F(ModTest, AMainThatFailsRemovesItsModAndTheGameIsNoLongerPure) {
  // The failing mod has made its content before it failed: the game is not pure although no mod stays.
  WriteMod("a", "Alpha", {{"main.vexl", "function Main() { Trace(\"made things\"); error(\"no\"); }"}});
  WriteMod("b", "Empty", {});
  LoadOrder({"a", "b"});
  Compile();
  EXPECT_TRUE(control().ActiveMods().empty()) << "no Main in the empty mod either";
  EXPECT_FALSE(TheGameEntry().isPure);
  EXPECT_NE(Log().find("Execution error: "), std::string::npos);
  EXPECT_NE(Log().find("Error: File does not have the given method!"), std::string::npos);
}

// The failing handler stands first in the order, so steps = 2 after two firings proves that the
// handlers behind it were reached both times. The list has one element, and touching index 5 is
// what ends Alpha's call.
TEST_F(ModTest, ARunTimeErrorEndsOneCallAndTheOtherHandlersStillRun) {
  WriteMod("a", "Alpha",
           {{"main.vexl", "function Main() {}\nfunction OnStep() { var list = [1]; list[5] += 1; }"}});
  WriteMod("b", "Beta",
           {{"main.vexl", "global steps = 0;\nfunction Main() {}\nfunction OnStep() { steps += 1; }"}});
  LoadOrder({"a", "b"});
  Compile();
  ASSERT_EQ(control().ActiveMods().size(), 2u);
  ModEventFire("OnStep", {});
  ModEventFire("OnStep", {});
  const auto steps = control().Interpreter().Global(control().ModAt(1)->program, "steps");
  ASSERT_TRUE(steps.has_value());
  EXPECT_EQ(steps->Number(), 2);
  EXPECT_NE(Log().find("main.vexl:2"), std::string::npos);
  EXPECT_EQ(control().modCurrent, -4);
}

// The ring runs through both languages: the event calls OnChatMessage, then Again, then Fire by
// way of ScriptCall, and the native FireChat fires the event once more. Without a bound on the
// nesting the stack would run out.
TEST_F(ModTest, AnEventThatFiresItselfEndsWithAnErrorInsteadOfOverflowing) {
  // The handler gives wood from inside OnItemGet, which fires OnItemGet again, without end.
  WriteMod("loop", "Loop", {{"main.vexl", R"(
    global depth = 0;
    function Main() {}
    function OnChatMessage(message) { depth += 1; Again(message); }
    function Again(message) { ScriptCall(ModFunctionGet("TessLoop", "Fire")); }
    function Fire() { FireChat(); }
  )"}});
  LoadOrder({"loop"});
  // A game function that fires the event, as GainItem fires OnItemGet.
  control().Interpreter().RegisterFunction("FireChat()", [](script::NativeCall&) {
    ModEventFire("OnChatMessage", {{"message", std::string_view("again")}});
    return script::Value();
  });
  // FireChat has to be registered by now, since mod source that names an unknown function does not
  // compile.
  Compile();
  ASSERT_EQ(control().ActiveMods().size(), 1u);
  ModEventFire("OnChatMessage", {{"message", std::string_view("hello")}});
  const auto depth = control().Interpreter().Global(control().ModAt(0)->program, "depth");
  ASSERT_TRUE(depth.has_value());
  // depth counts the runs of the handler: at least 2 shows that a nested firing is allowed at all,
  // and at most 9 that it is cut off early.
  EXPECT_GE(depth->Number(), 2);
  EXPECT_LE(depth->Number(), 9);
  EXPECT_NE(Log().find("OnChatMessage fired itself"), std::string::npos);
  EXPECT_EQ(control().modCurrent, -4);
}

TEST_F(ModTest, GameDataCallsAModFunctionThroughItsReference) {
  WriteMod("gems", "Gems", {{"main.vexl", R"(
    function Main() {}
    function Polish(item, a, b, c, d, e, f, g, h, i, j) { return item == 3 && j == undefined; }
  )"}});
  LoadOrder({"gems"});
  Compile();
  using Use = bool(int);
  // Polish takes eleven parameters and gets one. The others arrive as undefined, so j == undefined
  // holds and the result hangs on item alone: true for 3, false for 4.
  const ScriptRef<Use> polish{.modOwner = "TessGems", .modFunction = "Polish"};
  EXPECT_TRUE(ScriptCall(polish, 3));
  EXPECT_FALSE(ScriptCall(polish, 4));
  const ScriptRef<Use> gone{.modOwner = "TessNone", .modFunction = "Polish"};
  EXPECT_FALSE(ScriptCall(gone, 3)) << "a mod that is not active answers nothing";
  const ScriptRef<Use> missing{.modOwner = "TessGems", .modFunction = "Buff"};
  EXPECT_FALSE(ScriptCall(missing, 3));
  EXPECT_NE(Log().find("Error: File does not have the given method!"), std::string::npos);
}

// A wrapper is an array of three: the text "wrapper", the owner and the function's name. Forged
// has a number as its owner, Short has too few elements, and WrapText gives ScriptWrap a number
// instead of a function.
TEST_F(ModTest, WrappersAreCheckedForTheirShape) {
  WriteMod("w", "Wraps", {{"main.vexl", R"(
    function Main() {}
    function Twice(x) { return 2; }
    function Good() { return ScriptCall(ScriptWrap(Twice)); }
    function Forged() { return ScriptCall(["wrapper", 3, "Twice"]); }
    function Short() { return ScriptCall([1, 2]); }
    function WrapText() { return ScriptWrap(12); }
    function GameWrap() { return ScriptWrap(ModIsOnline); }
  )"}});
  LoadOrder({"w"});
  Compile();
  EXPECT_EQ(CallMod("Good").Number(), 2);
  for (const char* refused : {"Forged", "Short", "WrapText"}) {
    EXPECT_TRUE(CallMod(refused).IsUndefined()) << refused;
  }
  EXPECT_NE(Log().find("Expected a script wrapper"), std::string::npos);
  const script::Value game = CallMod("GameWrap");
  ASSERT_TRUE(game.IsArray());
  EXPECT_EQ(game.Items()[1].Text(), "Tillwick");
  EXPECT_EQ(game.Items()[2].Text(), "ModIsOnline");
}

TEST_F(ModTest, TheScriptFileSearchCountsAnyPathWithTheExtensionAndEndsLinkLoops) {
  const std::filesystem::path mod = Data() / "mods" / "walk";
  Write(mod / "b.vexl", "");
  Write(mod / "a.vexl", "");
  Write(mod / "notes.vexl.txt", "");
  Write(mod / "readme.md", "");
  Write(mod / "sub" / "c.vexl", "");
  // One link leads back to the folder above it and the other to the root of the file system.
  // Followed blindly, the first would go round without end and the second would walk the whole
  // disk, so the expected list has nothing from either.
  std::filesystem::create_directory_symlink(mod, mod / "sub" / "loop");
  std::filesystem::create_directory_symlink("/", mod / "root");
  const std::string folder = std::filesystem::canonical(mod).string();
  const std::vector<std::string> found = ModFindVEXLFiles(folder);
  EXPECT_EQ(found, (std::vector<std::string>{folder + "/a.vexl", folder + "/b.vexl",
                                             folder + "/notes.vexl.txt", folder + "/sub/c.vexl"}));
}

TEST_F(ModTest, AModsFilesStayInsideItsFolderThenTheGamesAssets) {
  WriteMod("pics", "Pics", {{"main.vexl", "function Main() {}"}, {"art/flag.png", "png"}});
  // This file exists one level above the mod's folder, so refusing "../secret.txt" and
  // "art/../../secret.txt" is not merely a matter of finding nothing there.
  Write(Data() / "mods" / "secret.txt", "private");
  Write(Data().parent_path() / "assets" / "shared.txt", "asset");
  // The name out.txt lies inside the mod's folder but its target does not, so comparing the path's
  // text is not enough: the link must be resolved first.
  std::filesystem::create_symlink(Data() / "mods" / "secret.txt", Data() / "mods" / "pics" / "out.txt");
  LoadOrder({"pics"});
  Compile();
  ASSERT_EQ(control().ActiveMods().size(), 1u);
  const ModRecord& mod = *control().ActiveMods()[0];
  struct Case {
    const char* path;
    bool found;
  };
  for (const Case& c : {Case{"art/flag.png", true}, Case{"shared.txt", true}, Case{"../secret.txt", false},
                        Case{"art/../../secret.txt", false}, Case{"/etc/passwd", false},
                        Case{"out.txt", false}, Case{"nothing.png", false}, Case{"", false}}) {
    const ModFile file = ModResolveFile(mod, c.path);
    EXPECT_EQ(file.error.empty(), c.found) << c.path << ": " << file.error;
  }
  EXPECT_NE(ModResolveFile(mod, "shared.txt").path.find("assets"), std::string::npos);
}

TEST_F(ModTest, AFolderOutsideModsMayStandInTheLoadOrder) {
  // A subscribed item lives where the store put it; the load order names it by its absolute path.
  const std::filesystem::path elsewhere = Data().parent_path() / "store" / "item";
  Write(elsewhere / "modConfig.json",
        R"({"name": "Far", "author": "Al", "targetAPIVersion": "0.9", "dependencies": ["x"]})");
  Write(elsewhere / "main.vexl", "function Main() {}");
  ASSERT_TRUE(WriteLoadOrder({elsewhere.string()}));
  Compile();
  ASSERT_EQ(control().ActiveMods().size(), 1u);
  // The mod is active although it targets API 0.9 and names a dependency that the test does not
  // provide: the version brings a warning, and the dependency is recorded.
  EXPECT_EQ(control().ActiveMods()[0]->id, "AlFar");
  EXPECT_EQ(control().ActiveMods()[0]->dependencies, std::vector<std::string>{"x"});
  EXPECT_NE(Log().find("Warning! Faris built for API version 0.9, but the current version is 1.0.1"),
            std::string::npos);
}

}  // namespace

namespace {

// A quest callback that a mod gave an NPC runs as that NPC, with the NPC as its argument.
TEST_F(ModTest, AnNpcsQuestCallbackOfAModRunsAsTheNpc) {
  WriteMod("q", "Quests", {{"main.vexl", R"(
    global seen = "";
    function Main() {}
    function Reward(npc) { seen += (npc == self) + ":" + npc; }
    function Seen() { return seen; }
  )"}});
  LoadOrder({"q"});
  Compile();
  Instance& npc = *Create<tstFirer>(0, 0).Get();
  const ScriptRef<NpcScript> reward{.modOwner = "TessQuests", .modFunction = "Reward"};
  // The instance reaches the mod as its id, and Guard makes the same instance self, so an NPC with
  // id 12 would give "true:12".
  world().Guard(npc, Event::Alarm, [&] { ScriptCall(reward, npc); });
  EXPECT_EQ(CallMod("Seen").Text(), "true:" + std::to_string(npc.Id()));
}

}  // namespace
