/*
 * Runs scripts that loop, recurse, nest or allocate without end and checks that each is stopped
 * with an error text while the interpreter stays usable. The limits are changed through
 * LimitsInForce on the interpreter before the script runs, and the outcome is searched for a
 * fragment of the expected message. The last two tests turn to lifetime: they call a program,
 * destroy it, and compare LiveScriptBytes or the program's state with what it was before.
 */
#include <gtest/gtest.h>

#include "engine/script/script_fixture.h"

using namespace script;
using namespace script::testing;

namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

TEST(ScriptGuards, RunawayScriptsEndInAnErrorAndTheInterpreterGoesOn) {
  struct Case {
    std::string code;
    std::string error;
  };
  // Several cases pass the step that looks dangerous and fail in a later one. The array nested
  // 100000 deep is built without trouble and is refused only when string() has to walk it. The
  // array of 100 big texts is likewise made first, and string() then stops because the result
  // would need 1e8 characters.
  const Case cases[] = {
      {"while (true) {}", "ran too long"},
      {"for (;;) { var a = 1; }", "ran too long"},
      {"function f(n) { return f(n + 1); } return f(0);", "too much recursion"},
      {"function f(n) { var a = [n]; return f(a) + 1; } return f(0);", "too much recursion"},
      {"var a = array_create(1e12);", "array too long"},
      {"var a = []; a[1e9] = 1;", "array too long"},
      {"var s = string_repeat(\"x\", 9e6); s += s;", "string too long"},
      {"var s = string_repeat(\"ab\", 1e12);", "string too long"},
      {"var a = []; a[0] = a; return string(a);", "nests too deep"},
      {"var l = list_create(); list_destroy(l); list_add(l, 1);", "must be a live list"},
      {"var f = abs; var g = [f]; return g[0](1, 2);", "abs takes 1 arguments, not 2"},
      {"return 123456(1);", "no function number 123456"},
      {"with (objTree) { while (true) {} }", "compile: "},  // no host: the kind is unknown
      {"var a = []; repeat (100000) { a = [a]; } return string(a);", "nests too deep"},
      {"var m = map_create(); map_set(m, [1], 2);", "map key must be a number or a string"},
      {"var chain = []; while (true) chain = [chain];", "ran too long"},  // then freed without recursion
      {"var big = string_repeat(\"x\", 1e6); var a = array_create(100, big); return string(a);",
       "string too long"},
      {"while (true) grid_create(2000, 2000);", "out of script memory"},
      {"var keep = []; while (true) array_push(keep, array_create(100000));", "out of script memory"},
  };
  Interpreter vm;
  // Two million instructions end the endless loops quickly. The 64 MiB leave room for a text of
  // 9e6 characters, so doubling it meets the limit on string length before the one on memory.
  vm.LimitsInForce().instructions = 2'000'000;
  vm.LimitsInForce().memoryBytes = 64 << 20;
  // All cases share one interpreter, so whatever a failed script leaves behind would show in the
  // next. The Outcome in the message runs the script again, but only when the check fails.
  for (const Case& c : cases)
    EXPECT_TRUE(Contains(Outcome(vm, c.code), c.error)) << c.code << " -> " << Outcome(vm, c.code);
  EXPECT_EQ(Outcome(vm, "return 1 + 1;"), "2");
}

// Work and memory that grow with the size of texts, lists and maps count against the limits, whatever
// makes them: an operator, the library or a map's keys.
TEST(ScriptGuards, LongTextsAndContainersCountAgainstTimeAndMemory) {
  struct Case {
    std::string code;
    std::string error;
  };
  // These loops execute few instructions for the bytes they touch, so counting instructions alone
  // would let them run far too long. Reading the length of a text of 1e6 characters, or comparing
  // two such texts that are equal to the end, has to cost in proportion to the size.
  const Case cases[] = {
      {"var s = \"\"; while (true) s += \"x\";", "ran too long"},  // quadratic copying
      {"var s = string_repeat(\"x\", 1e6); while (true) string_length(s);", "ran too long"},
      {"var a = string_repeat(\"x\", 1e6); var b = a + \"\"; while (true) if (a == b) {}", "ran too long"},
      {"var s = string_repeat(\"x\", 1e6); var keep = []; while (true) array_push(keep, s + \"y\");",
       "out of script memory"},
      {"var m = map_create(); var k = string_repeat(\"x\", 1e5); var i = 0; while (true) { m[k + i] = 1; "
       "i++; }",
       "out of script memory"},
      {"var m = map_create(); var i = 0; while (true) { m[i] = i; i++; }", "out of script memory"},
      {"while (true) { var l = list_create(); repeat (1000) list_add(l, 0); }", "out of script memory"},
      {"var m = map_create(); map_set(m, sqrt(-1), 1);", "map key cannot be nan"},
  };
  Interpreter vm;
  // With 8 MiB, or 8,388,608 bytes, the memory cases end after a few turns: s and eight joined
  // copies of it already hold over 9e6 characters, and 84 map keys of 1e5 characters pass the
  // limit too.
  vm.LimitsInForce().memoryBytes = 8 << 20;
  for (const Case& c : cases)
    EXPECT_TRUE(Contains(Outcome(vm, c.code), c.error)) << c.code << " -> " << Outcome(vm, c.code);
}

// A loop that keeps calling back into mod code which works a while and then fails pays for that work.
TEST(ScriptGuards, WorkOfFailedNestedCallsCountsTowardsTheOuterCall) {
  Interpreter vm;
  vm.LimitsInForce().instructions = 1'000'000;
  ProgramId program;
  // The function must be registered before compiling, because an unknown name is a compile error.
  // The program id exists only afterwards, so the lambda takes it by reference and reads it when
  // called. A failed inner call becomes a false result, which lets the script's loop carry on.
  vm.RegisterFunction("call_back(name:string)", [&](NativeCall& call) {
    return Value(call.interpreter.Call(program, call.Text(0), {}).status == CallStatus::Finished);
  });
  CompileResult compiled =
      CompileOne(vm, "global turns = 0;\n"
                     "function Burn() { var i = 0; while (i < 5000) i++; error(\"late\"); }\n"
                     "while (true) { call_back(\"Burn\"); turns++; }\n");
  ASSERT_TRUE(compiled.program) << compiled.error;
  program = compiled.program;
  CallResult result = vm.Call(program, "test", {});
  EXPECT_TRUE(Contains(result.error, "ran too long")) << result.error;
  // Burn makes 5000 turns before it fails, and each turn costs at least one instruction. A budget
  // of 1,000,000 is therefore gone before 200 calls are complete, unless the work of failed calls
  // is forgotten.
  EXPECT_LT(vm.Global(program, "turns")->Number(), 200);
}

TEST(ScriptGuards, DeepNestingInTheSourceIsACompileError) {
  Interpreter vm;
  // The minus is followed by a space because two in a row would be read as the -- statement.
  for (const std::string& open : {std::string("("), std::string("["), std::string("- "), std::string("!")}) {
    std::string code = "return ";
    for (int i = 0; i < 100000; ++i) code += open;
    EXPECT_TRUE(Contains(Outcome(vm, code), "nests too deeply")) << open;
  }
  std::string blocks;
  for (int i = 0; i < 100000; ++i) blocks += "if (1) {";
  EXPECT_TRUE(Contains(Outcome(vm, blocks), "nests too deeply")) << Outcome(vm, blocks);
  // Constants that double a text, then many that copy the biggest, would take memory and time.
  std::string doubling = "const t0 = \"xxxxxxxxxxxxxxxx\";\n";
  // Each constant up to t19 doubles the one before, so t19 has 16 * 2^19 = 8,388,608 characters.
  // From t20 on, every constant joins t19 with itself, which adds 16,777,216 characters a line
  // without growing any further.
  for (int i = 1; i < 2000; ++i) {
    std::string from = "t" + std::to_string(i < 20 ? i - 1 : 19);
    doubling += "const t" + std::to_string(i) + " = " + from + " + " + from + ";\n";
  }
  EXPECT_TRUE(Contains(Outcome(vm, doubling), "compile: test.vexl:21: the texts joined while compiling"))
      << Outcome(vm, doubling).substr(0, 200);
}

TEST(ScriptGuards, TheBudgetCoversNestedCallsAndCanBeRaised) {
  Interpreter vm;
  vm.LimitsInForce().instructions = 1000;
  EXPECT_TRUE(Contains(Outcome(vm, "var i = 0; while (i < 10000) i++;"), "ran too long"));
  // A new limit applies to the next run on the same interpreter, and the loop that was just
  // stopped now finishes.
  vm.LimitsInForce().instructions = 10'000'000;
  EXPECT_EQ(Outcome(vm, "var i = 0; while (i < 10000) i++; return i;"), "10000");
}

TEST(ScriptGuards, DestroyingAProgramFreesWhatItMadeCyclesIncluded) {
  Interpreter vm;
  // The baseline is taken after the interpreter exists and before anything is compiled, so it
  // covers neither the program nor its values.
  std::size_t before = LiveScriptBytes();
  CompileResult compiled =
      CompileOne(vm,
                 "global keep;\n"
                 "var a = [1, 2]; var b = [a]; a[2] = b;\n"  // a cycle that counting keeps
                 "keep = a;\n"
                 "global l = list_create(); list_add(l, a);\n");
  ASSERT_TRUE(compiled.program);
  ASSERT_EQ(vm.Call(compiled.program, "test", {}).status, CallStatus::Finished);
  Value list = *vm.Global(compiled.program, "l");
  EXPECT_TRUE(vm.Containers().Exists(BoxKind::List, list.Handle()));
  // This copy shares the script's array, so Destroy cannot simply free it. The array is emptied
  // instead, which also breaks the cycle from a to b and back.
  Value held = *vm.Global(compiled.program, "keep");  // the game may still hold one of them
  EXPECT_GT(LiveScriptBytes(), before);
  vm.Destroy(compiled.program);
  EXPECT_FALSE(vm.Alive(compiled.program));
  EXPECT_FALSE(vm.Containers().Exists(BoxKind::List, list.Handle()));
  EXPECT_TRUE(held.Items().empty());
  // The emptied array lives until its last holder lets go, so the byte count can be compared only
  // after this.
  held = Value();
  EXPECT_EQ(LiveScriptBytes(), before);
  EXPECT_EQ(vm.Call(compiled.program, "test", {}).status, CallStatus::Missing);  // a stale program id

  // A cycle made through an array that the game passed in is broken with the program too.
  Value argument = Value::Array({Value(1)});
  // Tie stores the caller's array inside itself. Destroying the program empties that array,
  // including the 1 it was passed in with.
  CompileResult cycler = CompileOne(vm, "function Tie(a) { a[1] = a; }");
  ASSERT_EQ(vm.Call(cycler.program, "Tie", std::span(&argument, 1)).status, CallStatus::Finished);
  vm.Destroy(cycler.program);
  EXPECT_TRUE(argument.Items().empty());
  argument = Value();
  EXPECT_EQ(LiveScriptBytes(), before);
}

TEST(ScriptGuards, AProgramDestroyedDuringItsOwnCallGoesWhenTheCallEnds) {
  Interpreter vm;
  ProgramId self;
  vm.RegisterFunction("destroy_me()", [&](NativeCall& call) {
    // The program's code is still running here, so its removal has to wait. The script goes on to
    // compute 1 + 1 and returns 2, and only after the call is the program gone.
    call.interpreter.Destroy(self);
    return Value(1);
  });
  CompileResult compiled = CompileOne(vm, "var a = destroy_me(); return a + 1;");
  self = compiled.program;
  CallResult result = vm.Call(self, "test", {});
  EXPECT_EQ(result.status, CallStatus::Finished);
  EXPECT_EQ(result.value.Number(), 2);
  EXPECT_FALSE(vm.Alive(self));
}
