/*
 * Covers what mods may keep and reach in the game: save data, settings, options, spawned objects,
 * globals and chat commands, and also the developer log's Print. Tests that need a mod load one
 * through Load, call its functions with CallMod and compare the answers with the state on the C++
 * side. A script error ends the call and comes back as undefined, which many checks take as the
 * sign of a refusal.
 */
#include "mods/mod_data.h"

#include <gtest/gtest.h>

#include "engine/runtime/reflection.h"
#include "mod_fixture.h"
#include "mods/chat_console.h"
#include "mods/mod_host.h"
#include "mods/mod_objects.h"
#include "resources/objRock.h"
#include "world/world_control.h"

namespace {

// Starts a test with one mod, in the folder "keep" and with the id TessKeeper, which the save
// entries and object records below use as their owner. A failed assertion in Load ends Load alone,
// not the test that called it.
class ModDataTest : public ModTest {
 protected:
  void Load(const std::string& text) {
    WriteMod("keep", "Keeper", {{"main.vexl", text}});
    LoadOrder({"keep"});
    Compile();
    ASSERT_EQ(control().ActiveMods().size(), 1u);
  }
};

TEST_F(ModDataTest, SaveDataTravelsAsJsonAndEachFetchIsANewMap) {
  Load(R"(
    function Main() {}
    function OnSave() {
      var data = ModSaveDataFetch();
      data["coins"] = 3;
      data["names"] = ["a", "b"];
      var inner = map_create();
      inner["deep"] = true;
      data["inner"] = inner;
      ModSaveDataSubmit(data);
    }
    function Apart() {
      var one = ModSaveDataFetch();
      var two = ModSaveDataFetch();
      one["x"] = 1;
      return two["x"] == undefined && two["coins"] == 3;
    }
    function Grid() {
      var data = ModSaveDataFetch();
      data["grid"] = grid_create(2, 2);
      ModSaveDataSubmit(data);
    }
    function NotAMap() { ModSaveDataSubmit(5); }
  )");
  EXPECT_EQ(ModSaveEntries(), (std::vector<std::pair<std::string, std::string>>{{"TessKeeper", "{}"}}))
      << "a mod that never submits writes {}";
  ModEventFire("OnSave", {});
  const std::string saved = ModSaveEntries()[0].second;
  // Script numbers are doubles, so 3 is written as 3.0. The keys come out in alphabetical order,
  // not in the order in which the mod set them.
  EXPECT_EQ(saved, R"({"coins":3.0,"inner":{"deep":true},"names":["a","b"]})");
  EXPECT_TRUE(CallMod("Apart").Truthy());
  CallMod("Grid");
  CallMod("NotAMap");
  EXPECT_EQ(ModSaveEntries()[0].second, saved) << "neither a grid nor a number replaces the data";

  // Loading: an entry of this mod is taken, one of a mod that is not active is passed by.
  ApplyModSaveEntries({{"SomeoneElse", R"({"x":1})"}, {"TessKeeper", R"({"coins":9})"}});
  // The entry replaces the data as a whole: names and inner from the earlier submit are gone. Its
  // text comes back as given, with 9 and not 9.0.
  EXPECT_EQ(ModSaveEntries()[0].second, R"({"coins":9})");
  ApplyModSaveEntries({});
  EXPECT_EQ(ModSaveEntries()[0].second, R"({"coins":9})") << "no entry keeps what the mod has";
  EXPECT_EQ(MissingMods({"TessKeeper", "Gone"}), std::vector<std::string>{"Gone"});
}

TEST_F(ModDataTest, SettingsLiveInTheModsFolder) {
  Load(R"(
    function Main() {}
    function Store() { var s = map_create(); s["volume"] = 7; return ModSettingsSubmit(s); }
    function Read() { var s = ModSettingsFetch(); return s == undefined ? -1 : s["volume"]; }
    function Bad() { return ModSettingsSubmit("no"); }
  )");
  // Fetch gives undefined both when there is no file and when the file does not parse, and Read
  // turns either into -1.
  EXPECT_EQ(CallMod("Read").Number(), -1) << "no file yet";
  EXPECT_TRUE(CallMod("Store").Truthy());
  EXPECT_EQ(CallMod("Read").Number(), 7);
  Write(Data() / "mods" / "keep" / "modSettings.json", "not json");
  EXPECT_EQ(CallMod("Read").Number(), -1);
  EXPECT_TRUE(CallMod("Bad").IsUndefined()) << "the unboxing error ends the call";
}

TEST_F(ModDataTest, OptionsReadByTheirSlots) {
  Load(R"(
    function Main() {}
    function Option(n) { return OptionsGet(n); }
  )");
  EXPECT_TRUE(CallMod("Option", {0}).IsString()) << "slot 0 is the language";
  // Numbers that name no slot give undefined, and a fraction is not cut down to the slot below it.
  EXPECT_TRUE(CallMod("Option", {122}).IsUndefined());
  EXPECT_TRUE(CallMod("Option", {-1}).IsUndefined());
  EXPECT_TRUE(CallMod("Option", {1.5}).IsUndefined());
}

TEST_F(ModDataTest, MethodsRunInOrderStopWhenTheirInstanceGoesAndMatchAnyCase) {
  // Registered before Load, because the mod's source calls it and an unknown name would stop the
  // compile.
  control().Interpreter().RegisterFunction("::instance_destroy_self()", [](script::NativeCall& call) {
    if (Instance* instance = TheWorld().Find(static_cast<int>(call.scope.self))) DestroyInstance(*instance);
    return script::Value();
  });
  Load(R"(
    global calls = "";
    function Main() {}
    function Spawn() {
      var made = ModObjectSpawn(10, 20, 0);
      InstanceAssignMethod(made, "STEP", ScriptWrap(First));
      InstanceAssignMethod(made, "step", ScriptWrap(Ender));
      InstanceAssignMethod(made, "Step", ScriptWrap(Never));
      InstanceAssignMethod(made, "jump", ScriptWrap(Never));
      InstanceAddVariable(made, "x", "y", "x");
      return made;
    }
    function First() { calls += "first@" + self.x + ";"; }
    function Ender() { calls += "ender;"; instance_destroy_self(); }
    function Never() { calls += "never;"; }
    function Calls() { return calls; }
    function Plain() { return ModObjectSpawn(0, 0, 0); }
  )");
  const double made = CallMod("Spawn").Number();
  CallMod("Plain");
  EXPECT_NE(Log().find("Invalid event to assing to!"), std::string::npos);
  ASSERT_EQ(SavedModObjects().size(), 1u) << "an object without flagged variables is not saved";
  // x was flagged twice, but the list holds it once, at its first place.
  EXPECT_EQ(SavedModObjects()[0].keys, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(SavedModObjects()[0].owner, "TessKeeper");
  world().RunFrame();
  // First sees the x = 10 of the spawn, then Ender destroys the object in the middle of its own
  // list of step methods, so Never, the third, must not run.
  EXPECT_EQ(CallMod("Calls").Text(), "first@10;ender;");
  EXPECT_EQ(world().Find(static_cast<int>(made)), nullptr);
}

// A world object has no GUI draw of its own, yet a "drawgui" method given to it runs every frame, as it.
TEST_F(ModDataTest, AWorldObjectsGuiMethodRunsEveryFrameAsTheObject) {
  Load(R"(
    global seen = "";
    function Main() {}
    function Give(rock) { InstanceAssignMethod(rock, "DrawGUI", ScriptWrap(Gui)); }
    function Gui() { if (self.x >= 48) seen += "rock;"; else seen += "other;"; }
    function Seen() { return seen; }
  )");
  Create<WorldControl>(0, 0);
  // The place marks the rock: Gui adds "rock;" when self.x is 48 or more and "other;" when it runs
  // as something further left, such as the controller. Two frames must add two entries.
  auto rock = Create<objRock>(48, 64);
  CallMod("Give", {static_cast<double>(rock->Id())});
  world().RunFrame();
  world().RunFrame();
  EXPECT_EQ(CallMod("Seen").Text(), "rock;rock;") << "the world controller stands at 0, 0";
}

TEST_F(ModDataTest, SavedModObjectsComeBackOnlyForActiveMods) {
  Load("function Main() {}");
  RestoreModObject({"TessKeeper", {"x", "y", "label"}, R"([40, 50, "flag"])"});
  RestoreModObject({"GoneMod", {"x"}, "[1]"});
  RestoreModObject({"TessKeeper", {"x"}, "broken"});
  std::vector<objModEmpty*> made;
  world().ForEach(KindOf<objModEmpty>(),
                  [&](Instance& instance) { made.push_back(static_cast<objModEmpty*>(&instance)); });
  // Of the three records, the one whose owner is not active makes nothing, while the one with
  // unreadable data still makes its object, hence 2.
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0]->x, 40);
  EXPECT_EQ(made[0]->y, 50);
  EXPECT_EQ(made[0]->FindExtra("label")->text, "flag");
  EXPECT_EQ(SaveModVariables(*made[0]).data, R"([40.0,50.0,"flag"])");
}

TEST_F(ModDataTest, ModObjectSpawnIsRefusedInTheMainMenuButThePersistentOneIsNot) {
  Load(R"(
    function Main() {}
    function Plain() { return ModObjectSpawn(0, 0, 0); }
    function Lasting() { return ModObjectSpawnPersistent(0, 0, 0); }
  )");
  EnterRoom("rmMainMenu");
  // This refusal is the number -4 and not undefined: the call itself goes through, and the script
  // could test the result.
  EXPECT_EQ(CallMod("Plain").Number(), -4);
  EXPECT_NE(Log().find("Cannot use this function in the main menu!"), std::string::npos);
  const double lasting = CallMod("Lasting").Number();
  ASSERT_GT(lasting, 0);
  EXPECT_TRUE(world().Find(static_cast<int>(lasting))->persistent);
  EnterRoom("rmModCompile");
  EXPECT_EQ(world().Find(static_cast<int>(lasting)), nullptr) << "the compile room ends every mod object";
}

// Aim and Shoot return true after their write, so an undefined result proves that the call ended
// at the field. Peek shows that reading is closed as well.
TEST_F(ModDataTest, FieldsThatSteerFilesAndRoomsAreOutOfReach) {
  Load(R"(
    function Main() {}
    function Aim(t) { t.target = "rmGame"; return true; }
    function Peek(t) { return t.target; }
    function Shoot(s) { s.capturePath = "/tmp/x.png"; return true; }
  )");
  Instance& transition = *world().Create(FindKind("objTransition"), 0, 0);
  Instance& screenshot = *world().Create(FindKind("objScreenshot"), 0, 0);
  EXPECT_TRUE(CallMod("Aim", {transition.Id()}).IsUndefined());
  EXPECT_TRUE(CallMod("Peek", {transition.Id()}).IsUndefined());
  EXPECT_TRUE(CallMod("Shoot", {screenshot.Id()}).IsUndefined());
  EXPECT_EQ(FindField(screenshot, "capturePath").GetText().value_or("?"), "");
  EXPECT_TRUE(ModSealedGlobal("GameState.saveFile"));
  EXPECT_TRUE(ModSealedGlobal("zoneLoadTarget"));
  EXPECT_FALSE(ModSealedGlobal("GameState.bankCoins"));
}

// The leading slash is dropped. One trailing space adds no part, but a second adds an empty one,
// and "/say a  b c" keeps the space within its last part, "b c". A bare slash gives one empty part
// and not an empty list.
TEST(CommandParse, SplitsAtSingleSpacesAndKeepsTheRestWhole) {
  struct Case {
    const char* line;
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {"/goto 10 20", {"goto", "10", "20"}},
      {"/clear", {"clear"}},
      {"/give wood ", {"give", "wood"}},
      {"/say a  b c", {"say", "a", "b c"}},
      {"/a b  ", {"a", "b", ""}},
      {"/", {""}},
      {"/ x", {" x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CommandParse(c.line), c.parts) << c.line;
}

class ConsoleTest : public ModDataTest {
 protected:
  // Sends a line in three steps: open the console, type the text into it, let go of Enter. Each
  // step has a fresh set of keys, so that nothing pressed in one carries over to the next.
  void Submit(const std::string& line) {
    ConsoleStepKeys open;
    open.openKey = true;
    ChatConsoleStep(open);
    ConsoleStepKeys typed;
    typed.keys.typed = line;
    ChatConsoleStep(typed);
    ConsoleStepKeys enter;
    enter.keys.enterReleased = true;
    ChatConsoleStep(enter);
  }
};

TEST_F(ConsoleTest, CommandsRunTheirModsFunctionAndOtherLinesReachTheMods) {
  CommandInit();
  Load(R"(
    global heard = "";
    function Main() {
      CommandCreate("warp", 0, ScriptWrap(Warp), "x", "y");
      CommandCreate("rich", 1, ScriptWrap(Warp));
    }
    function Warp(args, more) { heard += "warp" + array_length(args) + ":" + string_join(args, ",") + (more == undefined ? "" : "!") + ";"; }
    function OnChatMessage(message) { heard += "chat:" + message + ";"; }
    function Heard() { return heard; }
  )");
  // The function gets the words after the command's name as one array, so 10 and 20 make
  // "warp2:10,20;". A second argument would add "!" to the text.
  Submit("/warp 10 20");
  Submit("hello there");
  // The slash must be the first character: with a space before it, the line is chat.
  Submit(" /warp");
  // Created with 1 where warp has 0, so it is refused while cheats are off. Neither this line nor
  // the unknown command falls through to the mods as chat.
  Submit("/rich");
  Submit("/nothing");
  Submit("/clear");
  EXPECT_EQ(CallMod("Heard").Text(), "warp2:10,20;chat:hello there;chat: /warp;");
  EXPECT_NE(Log().find("Could not use \"rich\" command without cheats enabled!"), std::string::npos);
  EXPECT_NE(Log().find("Command not recognized!"), std::string::npos);
  TheGameEntry().cheatsEnabled = true;
  Submit("/rich");
  EXPECT_EQ(CallMod("Heard").Text(), "warp2:10,20;chat:hello there;chat: /warp;warp0:;");
  const auto& log = TheChatConsole().Log();
  EXPECT_EQ(std::count(log.begin(), log.end(), "/clear"), 0) << "only /clear stays out of the console's log";
  // This line was entered before /clear and is still counted, so /clear does not empty this log.
  EXPECT_EQ(std::count(log.begin(), log.end(), "/nothing"), 1);
  EXPECT_NE(FindCommand("warp"), nullptr) << "commands outlive a recompile";
  Compile();
  EXPECT_NE(FindCommand("warp"), nullptr);
}

}  // namespace

namespace {

TEST_F(ModDataTest, GlobalsAreReadAndWrittenByTypeAndTheInternalsStayOut) {
  Load(R"(
    function Main() {}
    function Get(name) { return variable_global_get(name); }
    function Set(name, value) { variable_global_set(name, value); return variable_global_get(name); }
    function SetAs(name, value, kind) { variable_global_set(name, value, kind); return true; }
    function GetAs(name, kind) { return variable_global_get(name, kind); }
    function Exists(name) { return variable_global_exists(name); }
  )");
  TheGame().bankCoins = 12;
  EXPECT_EQ(CallMod("Get", {"bankCoins"}).Number(), 12);
  // Set reads the value back after writing it, so 30 shows that both ways work. When the write
  // fails, the call ends before the read.
  EXPECT_EQ(CallMod("Set", {"bankCoins", 30}).Number(), 30);
  EXPECT_TRUE(CallMod("Set", {"bankCoins", "lots"}).IsUndefined()) << "a text in a number field is an error";
  EXPECT_EQ(TheGame().bankCoins, 30);
  EXPECT_EQ(CallMod("Set", {"modScore", "high"}).Text(), "high") << "a mod may make globals of its own";

  // The save slot, the zone to load and the purity flag are not there for mods.
  TheGame().saveFile = 2;
  EXPECT_TRUE(CallMod("Get", {"saveFile"}).IsUndefined());
  EXPECT_FALSE(CallMod("Exists", {"saveFile"}).Truthy());
  CallMod("Set", {"saveFile", 150});
  CallMod("Set", {"zoneLoadTarget", "../../x"});
  CallMod("Set", {"isPure", true});
  EXPECT_EQ(TheGame().saveFile, 2);
  EXPECT_EQ(TheGameEntry().zoneLoadTarget, "");

  // A reference kind boxes only a live container of that kind; a failed write stores nothing.
  CallMod("Set", {"boxed", 424242});
  // 424242 is a plain number and the handle of no live map, so it cannot be had as one; "tree" is
  // no kind at all and leaves a trace.
  EXPECT_TRUE(CallMod("GetAs", {"boxed", "map"}).IsUndefined());
  EXPECT_TRUE(CallMod("GetAs", {"boxed", "tree"}).IsUndefined());
  EXPECT_TRUE(CallMod("SetAs", {"boxed", 7, "map"}).IsUndefined());
  // SetAs tried to store 7, so finding the old number shows that the kind is checked before
  // anything is written.
  EXPECT_EQ(CallMod("Get", {"boxed"}).Number(), 424242);
  EXPECT_NE(Log().find("Unknown ref type: \"tree\""), std::string::npos);
}

// The developer log's framed block: the rule, the time, the caller, a line a value and the rule again;
// with no values only the frame, the time and the caller.
TEST(DeveloperPrint, FramesTheTimeTheCallerAndEachValue) {
  const std::string rule(63, '-');
  const std::vector<std::string> values = {"Average FPS: 60", "Max FPS: 61"};
  const std::string text = Print(values);
  EXPECT_TRUE(text.starts_with("\n" + rule + "\nPrint at: 20")) << text;
  EXPECT_NE(text.find("\nFrom: "), std::string::npos);
  EXPECT_NE(text.find("mod_data_test.cpp"), std::string::npos) << "the caller is where Print was called";
  EXPECT_TRUE(text.ends_with("\n>> Average FPS: 60\n>> Max FPS: 61\n" + rule + "\n")) << text;
  // With no values the closing rule follows straight on the caller's line, which ends in ")".
  const std::string bare = Print({});
  EXPECT_EQ(bare.find(">>"), std::string::npos);
  EXPECT_TRUE(bare.ends_with(")\n" + rule + "\n")) << bare;
}

}  // namespace
