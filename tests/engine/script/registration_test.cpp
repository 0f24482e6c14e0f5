/*
 * Registers native functions from signature strings and checks how the interpreter parses, counts,
 * types, scopes and nests the calls that scripts make to them. Most tests run a snippet through
 * Outcome, which gives the returned value as text, or the error after "compile: " or "error: ", so
 * one string also shows at which stage a call was refused. The natives are mostly lambdas that
 * capture locals of their test by reference, which is how a test sees what a call received or
 * changed.
 */
#include <gtest/gtest.h>

#include "engine/script/script_fixture.h"

using namespace script;
using namespace script::testing;

namespace {

// Call this before registering functions that name these types: a signature with an unknown type
// is refused, as "Bad(x:colour)" shows below. The expectation text reappears at the end of the
// error for a wrong argument.
void RegisterGameTypes(Interpreter& vm) {
  vm.RegisterType("?bool", {.numbers = true, .undefined = true, .expectation = "Expected a number or null"});
  vm.RegisterType("ScriptWrapper", {.arrays = true, .expectation = "Expected an array"});
  vm.RegisterType("?ScriptWrapper",
                  {.arrays = true, .undefined = true, .expectation = "Expected an array or null"});
}

Value Nothing(NativeCall&) { return Value(); }

}  // namespace

TEST(ScriptRegistration, SignaturesGiveNameContextAndArgumentBounds) {
  struct Case {
    const char* signature;
    const char* name;
    // The number of colons before the name: 2, 1 or 0.
    int context;
    // Counts the parameters without a ? before their name. A ? before the type only lets null
    // through, so that argument must still be passed; a "..." parameter adds nothing here.
    int least;
    // The number of parameters, or -1 when the last one takes any number of arguments.
    // ResourceSpawn has one required and three optional parameters, which gives 1 to 4.
    int most;
  };
  const Case cases[] = {
      {"::GainItem(item:number, ?quantity:number)", "GainItem", 2, 1, 2},
      {"::ItemCreate(?index:?number, ?name:?string, ?onUse:?ScriptWrapper)", "ItemCreate", 2, 0, 3},
      {"::GearCategoryAddItems(index:number, ...item:number)", "GearCategoryAddItems", 2, 1, -1},
      {"::CommandCreate(commandName:string, cheat:number, script:array, ?...arg:?string)", "CommandCreate", 2,
       3, -1},
      {"::ResourceSpawn(snapshot, ?obj, ?area, ?avoids)", "ResourceSpawn", 2, 1, 4},
      {"::TrueInstanceExists(obj/id:number)", "TrueInstanceExists", 2, 1, 1},
      {"::ToolSelected()", "ToolSelected", 2, 0, 0},
      {":motion_add(dir:number, speed:number)", "motion_add", 1, 2, 2},
      {"choose(...values:any)", "choose", 0, 0, -1},
  };
  Interpreter vm;
  RegisterGameTypes(vm);
  for (const Case& c : cases) {
    // RegisterFunction returns an error text, empty on success. The lookup that follows uses the
    // bare name, without colons or parameters.
    ASSERT_EQ(vm.RegisterFunction(c.signature, Nothing), "") << c.signature;
    const FunctionInfo* info = vm.FindFunction(c.name);
    ASSERT_NE(info, nullptr) << c.signature;
    EXPECT_EQ(info->signature.context, c.context) << c.signature;
    EXPECT_EQ(info->signature.least, c.least) << c.signature;
    EXPECT_EQ(info->signature.most, c.most) << c.signature;
  }
  // An unknown type, a missing parameter list and four colons are each refused. The lookup of Bad
  // then shows that a refused signature leaves no function behind.
  EXPECT_NE(vm.RegisterFunction("Bad(x:colour)", Nothing), "");
  EXPECT_NE(vm.RegisterFunction("NoList", Nothing), "");
  EXPECT_NE(vm.RegisterFunction("::::Four()", Nothing), "");
  EXPECT_EQ(vm.FindFunction("Bad"), nullptr);
}

// A wrong number of arguments stops the compile, so no code of the snippet runs; a wrong type is
// found only when the call is made.
TEST(ScriptRegistration, CallsAreCountedWhenCompilingAndTypedWhenRunning) {
  Interpreter vm;
  RegisterGameTypes(vm);
  std::vector<std::size_t> counts;
  auto record = [&](NativeCall& call) {
    counts.push_back(call.Count());
    return Value(true);
  };
  vm.RegisterFunction("::ScriptCall(wrapper:ScriptWrapper)", record);
  vm.RegisterFunction("::NPCCreate(index:?number, name:string)", record);
  vm.RegisterFunction("::StructureAddItem(structure:number, ...item:number)", record);
  vm.RegisterFunction("::CommandCreate(commandName:string, cheat:number, script:array, ?...arg:?string)",
                      record);
  vm.RegisterFunction("::Trace(value:any)", record);

  // The second text is how the outcome must begin; an empty one means that the snippet runs to its
  // end. Argument positions in the errors count from 0, so in NPCCreate(1, 2) the 2 is argument 1.
  const std::pair<const char*, const char*> cases[] = {
      {"ScriptCall([1]);", ""},
      {"ScriptCall([1], 2);", "compile: test.vexl:1: ScriptCall takes 1 argument, not 2"},
      {"NPCCreate(\"x\");", "compile: test.vexl:1: NPCCreate takes 2 arguments, not 1"},
      {"NPCCreate(undefined, \"Bo\");", ""},
      {"NPCCreate(true, \"Bo\");", ""},  // a boolean passes for a number
      {"NPCCreate(1, 2);", "error: test.vexl:1: NPCCreate: argument 1: Expected a string"},
      {"ScriptCall(undefined);", "error: test.vexl:1: ScriptCall: argument 0: Expected an array"},
      {"StructureAddItem(1);", ""},
      {"StructureAddItem(1, 2, 3, \"four\");",
       "error: test.vexl:1: StructureAddItem: argument 3: Expected a number"},
      {"CommandCreate(\"c\", 0, [], \"a\", undefined, \"b\");", ""},
      {"CommandCreate(\"c\", 0, [], 5);",
       "error: test.vexl:1: CommandCreate: argument 3: Expected a string or null"},
      {"Trace([Trace]);", ""},
  };
  for (const auto& [code, expected] : cases) {
    // The added return gives a snippet that succeeds an empty outcome, where it would otherwise be
    // "undefined".
    std::string outcome = Outcome(vm, std::string(code) + " return \"\";");
    EXPECT_EQ(outcome.substr(0, std::string(expected).size()), expected) << code;
    // Each string starts with the empty string, so the prefix check above proves nothing for the
    // good calls; they are compared whole.
    if (std::string(expected).empty()) {
      EXPECT_EQ(outcome, "") << code;
    }
  }
}

// The call starts as self 100 with other 7, and the with-block makes that self 200, other 100. Two
// colons take both from the block (200/100), one colon takes the block's self but the caller's
// other (200/7), and no colon takes both from the caller (100/7).
TEST(ScriptRegistration, ContextMarkersChooseTheInstanceAFunctionRunsAs) {
  FakeHost host;
  host.instances[100] = {1, {}};
  host.instances[200] = {2, {}};
  Interpreter vm;
  vm.SetHost(&host);
  std::string seen;
  auto note = [&](NativeCall& call) {
    seen += std::string(call.name) + ":" + std::to_string(call.scope.self) + "/" +
            std::to_string(call.scope.other) + " ";
    return Value();
  };
  vm.RegisterFunction("::Both()", note);
  vm.RegisterFunction(":Own()", note);
  vm.RegisterFunction("Caller()", note);
  ASSERT_EQ(Outcome(vm, "with (objTree) { Both(); Own(); Caller(); }", {100, 7}), "undefined");
  EXPECT_EQ(seen, "Both:200/100 Own:200/7 Caller:100/7 ");
}

TEST(ScriptRegistration, AFunctionThatRunsAsAGoneInstanceFailsWithoutRunning) {
  FakeHost host;
  host.instances[100] = {1, {}};
  host.instances[200] = {2, {}};
  Interpreter vm;
  vm.SetHost(&host);
  int runs = 0;
  // With no colon, remove runs as the caller, 100, while its argument, self, is the block's 200.
  // It can therefore erase the block's instance and still return normally.
  vm.RegisterFunction("remove(id:number)", [&](NativeCall& call) {
    host.instances.erase(static_cast<InstanceId>(call.Number(0)));
    return Value();
  });
  vm.RegisterFunction("::Poke()", [&](NativeCall&) { return Value(++runs); });
  vm.RegisterFunction("Caller()", [&](NativeCall&) { return Value(++runs); });
  EXPECT_EQ(Outcome(vm, "with (objTree) { remove(self); Caller(); Poke(); }", {100, kNoInstance}),
            "error: test.vexl:1: Poke runs as instance 200, which is gone");
  // The one run is Caller's, which acts as the living instance 100. Poke would act as 200 and is
  // stopped before its body, or the count would be 2.
  EXPECT_EQ(runs, 1);
  // A with-block passes over the instances that its body destroyed before their turn.
  host.instances[200] = {2, {}};
  // The host's map is ordered by id, so 200 has its turn first and removes 201 before that one is
  // reached. When 202 removes 201 again, nothing is left to erase.
  host.instances[201] = {2, {}};
  host.instances[202] = {2, {}};
  EXPECT_EQ(
      Outcome(vm, "var seen = []; with (objTree) { remove(201); array_push(seen, self); } return seen;"),
      "[200, 202]");
}

// The second signature has no colon, yet the context stays 1 from the first. The parameter bounds
// and the body are the new ones: three arguments are accepted and the result is 2. The listing
// still shows both signatures as they were written.
TEST(ScriptRegistration, ALaterRegistrationReplacesButKeepsAnEarlierMarker) {
  Interpreter vm;
  vm.RegisterFunction(":place_free(x:number, y:number)", [](NativeCall&) { return Value(1); });
  vm.RegisterFunction("place_free(x:number, y:number, ?obj:any)", [](NativeCall&) { return Value(2); });
  const FunctionInfo* info = vm.FindFunction("place_free");
  EXPECT_EQ(info->signature.context, 1);
  EXPECT_EQ(info->signature.most, 3);
  EXPECT_EQ(Outcome(vm, "return place_free(1, 2, 3);"), "2");
  std::string listing = vm.Listing();
  EXPECT_NE(listing.find(":place_free(x:number, y:number)\nplace_free(x:number, y:number, ?obj:any)\n"),
            std::string::npos);
}

TEST(ScriptRegistration, ConstantsEnumerationsAndAssetsFoldIn) {
  Interpreter vm;
  vm.RegisterConstant("vk_space", Value(32));
  vm.RegisterEnum("Item", {{"Wood", 0}, {"Stone", 1}});
  vm.RegisterAsset("sprTree", 12);
  EXPECT_EQ(Outcome(vm, "return [vk_space, Item.Stone, sprTree];"), "[32, 1, 12]");
  EXPECT_EQ(vm.AssetIndex("sprTree"), 12);
  // rfind with position 0 can match only at the start, so this asks whether the outcome begins
  // with the message. An unknown member is already an error when compiling.
  EXPECT_EQ(Outcome(vm, "return Item.Gold;").rfind("compile: test.vexl:1: Item has no member Gold", 0), 0u);
  // A game function's name as a value is a reference the game can recognise.
  vm.RegisterFunction(
      "::GainItem(item:number, ?quantity:number)", [](NativeCall&) { return Value(); }, "scrGainItem");
  // Outcome gives back only text, but NativeOf needs the value itself, so the program is compiled
  // and called directly.
  CompileResult compiled = CompileOne(vm, "return GainItem;");
  Value reference = vm.Call(compiled.program, "test", {}).value;
  ASSERT_NE(vm.NativeOf(reference), nullptr);
  EXPECT_EQ(vm.NativeOf(reference)->script, "scrGainItem");
  // A value that is no function reference gives null, so a caller must check before using the
  // result.
  EXPECT_EQ(vm.NativeOf(Value(3)), nullptr);
}

TEST(ScriptRegistration, RaisedErrorsEndTheCallOnceTheFunctionReturns) {
  Interpreter vm;
  bool finished = false;
  vm.RegisterFunction("choose(...values:any)", [&](NativeCall& call) {
    // RaiseError does not leave the native function: the lines after it still run, as `finished`
    // shows, and the call fails once the function has returned.
    if (call.Count() == 0) call.interpreter.RaiseError("`choose` - You must provide at least one argument");
    finished = true;
    return Value();
  });
  CallResult result = RunFile(vm, "\nchoose();");
  EXPECT_EQ(result.status, CallStatus::Failed);
  EXPECT_EQ(result.error, "test.vexl:2: `choose` - You must provide at least one argument");
  EXPECT_TRUE(finished);
}

TEST(ScriptRegistration, GameFunctionsMayCallBackIntoModsAndCallsNest) {
  Interpreter vm;
  CompileResult other =
      CompileOne(vm, "function Ping(n) { return \"pong\" + n; } function Bad() { return [][1]; }", "other");
  ASSERT_TRUE(other.program);
  std::vector<bool> running;
  vm.RegisterFunction("relay(name:string, n:any)", [&](NativeCall& call) {
    // relay starts a second call while the first is still under way, in another program and with
    // the scope it was itself called with.
    Value args[] = {call.Arg(1)};
    CallResult inner = call.interpreter.Call(other.program, call.Text(0), args, call.scope);
    // Read after the inner call has ended: the interpreter still counts as running, because the
    // outer call has not finished.
    running.push_back(call.interpreter.Running());
    // The inner failure comes back as a result and does not end the outer call. relay turns it
    // into an ordinary string, so the outer snippet finishes.
    if (inner.status != CallStatus::Finished) return Value("inner failed: " + inner.error);
    return inner.value;
  });
  EXPECT_EQ(Outcome(vm, "var a = [relay(\"Ping\", 1)]; return a[0] + \" \" + relay(\"Bad\", 0);"),
            "pong1 inner failed: other.vexl:1: index 1 is past the end of an array of 0");
  EXPECT_EQ(running, (std::vector<bool>{true, true}));
  EXPECT_FALSE(vm.Running());
}

// A box refers to the live container in the store, not to a copy: adding 1 to the 5 coins in the
// script makes the store's own entry 6.
TEST(ScriptRegistration, BoxedGameContainersCanBeChangedButNotDestroyed) {
  Interpreter vm;
  MemoryContainerStore store;
  vm.SetContainers(&store);
  std::int64_t map = store.Create(BoxKind::Map);
  store.MapSet(map, Value("coins"), Value(5));
  vm.RegisterFunction("game_map()",
                      [&](NativeCall& call) { return call.interpreter.Box(BoxKind::Map, map); });
  vm.RegisterFunction("as_list(box)", [&](NativeCall& call) {
    // Unbox raises an error when the box is of another kind, so the number returned here never
    // reaches the script in this test.
    return Value(static_cast<double>(call.interpreter.Unbox(call.Arg(0), BoxKind::List)));
  });
  EXPECT_EQ(
      Outcome(vm, "var m = game_map(); m[\"coins\"] += 1; map_set(m, \"gems\", 2); return map_keys(m);"),
      "[\"coins\", \"gems\"]");
  EXPECT_EQ(store.MapGet(map, Value("coins"))->Number(), 6);
  EXPECT_EQ(Outcome(vm, "map_destroy(game_map());"),
            "error: test.vexl:1: map_destroy: only a container that this mod made can be destroyed");
  EXPECT_EQ(Outcome(vm, "return as_list(game_map());"),
            "error: test.vexl:1: expected a live list, got a map that is gone or of another kind");
  // Destroying the mod's program leaves the game's container alone.
  CompileResult compiled = CompileOne(vm, "global m = game_map(); global mine = map_create();");
  vm.Call(compiled.program, "test", {});
  // The handle is read before Destroy because the lookup of the global goes through the program.
  std::int64_t mine = vm.Global(compiled.program, "mine")->Handle();
  vm.Destroy(compiled.program);
  EXPECT_TRUE(store.Exists(BoxKind::Map, map));
  EXPECT_FALSE(store.Exists(BoxKind::Map, mine));
}
