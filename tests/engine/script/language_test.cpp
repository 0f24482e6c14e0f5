/*
 * Checks the script language by running short sources and comparing the text of each outcome: a
 * printed value, "error: " for a failure at run time or "compile: " for one while compiling.
 * Tables of cases go through ExpectAll, which hands them to Outcome one at a time. Where a test
 * needs several sources, function numbers or a call after a failure, it compiles a program itself
 * and calls into it by name or number.
 */
#include <gtest/gtest.h>

#include "engine/script/script_fixture.h"

using namespace script;
using namespace script::testing;

namespace {

struct Case {
  const char* code;
  // The complete outcome text for ExpectAll, but only its beginning in the test of compile errors.
  const char* expected;
};

void ExpectAll(std::span<const Case> cases) {
  // One interpreter runs the whole table, so names such as f or a that several cases declare must
  // not clash between them.
  Interpreter vm;
  for (const Case& c : cases) EXPECT_EQ(Outcome(vm, c.code), c.expected) << c.code;
}

}  // namespace

TEST(ScriptLanguage, ExpressionsFollowTheUsualPrecedenceAndTypes) {
  // Some results settle a rule that is easy to get wrong. In 7 & 3 | 8 ^ 1 the steps are 3 | 9 =
  // 11, whereas doing | before ^ would give 10. The tolerance of == accepts 0.1 + 0.2 as 0.3 but
  // is smaller than 0.00002. The operators || and && return true or false and not an operand, and
  // skip their right side once the left decides. The remainder takes the sign of the left side, so
  // 5 % -3 is 2.
  const Case cases[] = {
      {"return 1 + 2 * 3 - 4 / 2;", "5"},
      // An operator with a constant on its right, after values of every other shape.
      {"var i = 5; var a = [4]; function f() { return 9; }\n"
       "return [i * 2 % 7, a[0] - 1, f() % 7, (i > 2 ? i : 0) * 2, \"n\" + 1 < \"n2\", 1 / 0 == 1];",
       "error: test.vexl:2: division by zero"},
      {"var i = 5; var a = [4]; function f() { return 9; }\n"
       "return [i * 2 % 7, a[0] - 1, f() % 7, (i > 2 ? i : 0) * 2, (i < 2 ? i : 0) * 2, \"n\" + 1 < \"n2\"];",
       "[3, 3, 2, 10, 0, true]"},
      {"return (1 + 2) * 3 % 4;", "1"},
      {"return -2 * -3 + ~0;", "5"},
      {"return 7 & 3 | 8 ^ 1;", "11"},
      {"return 1 << 4 >> 2;", "4"},
      {"return 0.1 + 0.2;", "0.30000000000000004"},
      {"return 0.1 + 0.2 == 0.3;", "true"},  // equality has a tolerance
      {"return 1 == 1.00002;", "false"},
      {"return \"a\" + 1 + 2;", "a12"},  // text absorbs what follows it
      {"return 1 + 2 + \"a\";", "3a"},
      {"return \"b\" > \"a\" && \"a\" < \"ab\";", "true"},
      {"return true + true;", "2"},
      {"return 2 > 1 ? \"yes\" : \"no\";", "yes"},
      {"return undefined == undefined && undefined != 0;", "true"},
      {"return !0 && !\"\" && !undefined && !!\"x\";", "true"},
      {"return 3 || error(\"not reached\");", "true"},
      {"return 0 && error(\"not reached\");", "false"},
      {"return \"tab\\there \\\"q\\\" \\u00e9\";", "tab\there \"q\" \xc3\xa9"},
      {"return 0x1F + 1e2 + .5;", "131.5"},
      {"return [1, \"two\", [3]];", "[1, \"two\", [3]]"},
      {"return 5 % -3;", "2"},
  };
  ExpectAll(cases);
}

TEST(ScriptLanguage, StatementsAndControlFlow) {
  // The first loop adds 0, 1, 2, 4 and 5, which is 12. In the switch over 0 to 3, case 0 falls
  // through and adds "ab", 1 adds "b", 2 matches nothing and takes the default in the middle, and
  // 3 still finds its case after the default: "abbdc". A continue inside a switch belongs to the
  // loop around it, so the sum leaves out 2 and is 0 + 1 + 3 + 4 = 8.
  const Case cases[] = {
      {"var s = 0; for (var i = 0; i < 10; i++) { if (i == 3) continue; if (i == 6) break; s += i; } return "
       "s;",
       "12"},
      {"var n = 0; while (n < 100) n += 7; return n;", "105"},
      {"var s = \"\"; repeat (3) s += \"ab\"; return s;", "ababab"},
      {"var s = \"\"; var i = 0; repeat (5) { i++; if (i == 2) continue; if (i == 4) break; s += i; } return "
       "s;",
       "13"},
      {"var out = \"\"; for (var i = 0; i < 4; i++) { switch (i) { case 0: out += \"a\"; case 1: out += "
       "\"b\"; break; "
       "default: out += \"d\"; break; case 3: out += \"c\"; } } return out;",
       "abbdc"},
      {"switch (\"x\") { case \"y\": return 1; } return 2;", "2"},
      {"var s = 0; for (var i = 0; i < 3; i++) { for (var j = 0; j < 3; j++) { if (j == 1) break; s += 10; } "
       "} return s;",
       "30"},
      {"var s = 0; for (var i = 0; i < 5; i++) { switch (i) { case 2: continue; } s += i; } return s;", "8"},
      {"var x = 1; { var x = 2; } return x;", "1"},
      {"var a = [1, 2]; var b = a; b[0] = 9; return a;", "[9, 2]"},
      {"var g = [[1, 2], [3, 4]]; g[1][0] += 10; return g[1];", "[13, 4]"},
      {"var a = []; a[3] = 1; return a;", "[undefined, undefined, undefined, 1]"},
      {"var a = [5]; a[0]++; a[0] *= 3; return a[0];", "18"},
      {"var i = 5; i--; --i; ++i; return i;", "4"},
      {"enum Color { Red, Green = 5, Blue } return Color.Blue;", "6"},
      {"const kTop = 2 * 8; return kTop + 1;", "17"},
      {"var s = \"\"; for (var i = 0; i < 70; i++) s += \"\"; return "
       "array_length([1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,"
       "16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,"
       "49,50,51,52,"
       "53,54,55,56,57,58,59,60,61,62,63,64,65,66,67,68,69,70]);",
       "70"},
      {"return;", "undefined"},
  };
  // Arrays are shared on assignment, so writing b[0] shows in a. Writing past the end fills the
  // gap with undefined, whereas reading there is an error.
  ExpectAll(cases);
}

TEST(ScriptLanguage, FunctionsGlobalsAndFiles) {
  // Calls by name accept any number of arguments for script functions: surplus ones are dropped
  // and absent ones are undefined. A function used as a value is its number, which is why id
  // prints as 1 and can be passed on and called.
  const Case cases[] = {
      {"function add(a, b) { return a + b; } return add(1, 2, 3, 4);", "3"},  // surplus dropped
      {"function f(a, b) { return b; } return f(1);", "undefined"},
      {"function fact(n) { return n <= 1 ? 1 : n * fact(n - 1); } return fact(10);", "3628800"},
      {"return later(); function later() { return \"declared after\"; }", "declared after"},
      {"global count = 0; function bump() { count += 1; } bump(); bump(); return count;", "2"},
      {"function twice(f, x) { return f(f(x)); } function inc(x) { return x + 1; } return twice(inc, 5);",
       "7"},
      {"function id(x) { return x; } return id;", "1"},  // known by its number: the file is 0
      {"var f = abs; return f(-3);", "3"},
  };
  ExpectAll(cases);
}

TEST(ScriptLanguage, SourcesShareGlobalsAndNumberFunctionsInOrder) {
  Interpreter vm;
  // Numbering starts at the base and follows the order of the sources, each file's own code coming
  // before its functions. That makes first 700000, Main 700001, second 700002 and helper 700003.
  vm.SetFunctionBase(700000);
  Source sources[] = {
      {"mods/a/first.vexl", "global total = 10;\nfunction Main() { return total + helper(); }", "first"},
      {"mods/a/second.vexl", "function helper() { return 5; }", "second"},
  };
  CompileResult compiled = vm.Compile(sources);
  ASSERT_TRUE(compiled.program) << compiled.error;
  EXPECT_EQ(vm.FunctionNames(compiled.program),
            (std::vector<std::string>{"first", "Main", "second", "helper"}));
  EXPECT_EQ(vm.FunctionNumber(compiled.program, "helper"), 700003);
  // Calling a source by its name runs its top-level code. The global total is then 10, and Main
  // below adds the 5 from helper to make 15.
  EXPECT_EQ(vm.Call(compiled.program, "first", {}).status, CallStatus::Finished);
  EXPECT_EQ(vm.Global(compiled.program, "total")->Number(), 10);
  EXPECT_FALSE(vm.Global(compiled.program, "missing"));
  CallResult byNumber = vm.Call(compiled.program, 700001, {});
  EXPECT_EQ(byNumber.value.Number(), 15);
  // 700004 is one past the last function and 5 lies below the base; both must come back as Missing
  // and not reach into the function table.
  EXPECT_EQ(vm.Call(compiled.program, 700004, {}).status, CallStatus::Missing);
  EXPECT_EQ(vm.Call(compiled.program, 5, {}).status, CallStatus::Missing);
  EXPECT_EQ(vm.Call(compiled.program, "Nope", {}).status, CallStatus::Missing);
}

TEST(ScriptLanguage, CompileErrorsNameFileLineAndCause) {
  // Leading line breaks put the fault on a later line, so a line number that always stayed at 1
  // would be noticed.
  const Case cases[] = {
      {"var x = 1;\nreturn y;", "compile: test.vexl:2: unknown name y"},
      {"\n\nreturn (1 + 2;", "compile: test.vexl:3: expected ')' to close '('"},
      {"foo();", "compile: test.vexl:1: unknown function foo"},
      {"abs(1, 2);", "compile: test.vexl:1: abs takes 1 argument, not 2"},
      {"1 + 2;", "compile: test.vexl:1: this statement does nothing"},
      {"function f() {}\nfunction f() {}", "compile: test.vexl:2: the function f is defined twice"},
      {"break;", "compile: test.vexl:1: break outside a loop"},
      {"var s = \"open", "compile: test.vexl:1: unfinished string"},
      {"return 3abc;", "compile: test.vexl:1: a number runs into a name"},
      {"if (1) { function g() {} }",
       "compile: test.vexl:1: functions are declared at the top level of a file"},
      {"enum E { A } return E;", "compile: test.vexl:1: the enumeration E needs a member"},
      {"enum E { A } return E.B;", "compile: test.vexl:1: E has no member B"},
      {"var q = 1; const k = q;", "compile: test.vexl:1: the value of k must be known when compiling"},
      {"\n@", "compile: test.vexl:2: unexpected character '@'"},
      {"/* never closed", "compile: test.vexl:1: unfinished /* comment"},
      {"var x = 0;\nif (x = 1) {}", "compile: test.vexl:2: '=' assigns only as a statement of its own"},
      {"var i = 0; return i++;", "compile: test.vexl:1: ++ and -- are statements of their own"},
      {"var i = 0; var j = --i;", "compile: test.vexl:1: ++ and -- are statements of their own"},
      {"function round(x) {}", "compile: test.vexl:1: the function round has the name of a built-in"},
  };
  Interpreter vm;
  for (const Case& c : cases) {
    std::string outcome = Outcome(vm, c.code);
    // Cutting the outcome to the length of the expected text allows a message to say more after
    // that part. An outcome that is shorter still fails the comparison.
    EXPECT_EQ(outcome.substr(0, std::string(c.expected).size()), c.expected) << c.code;
  }
}

TEST(ScriptLanguage, RunTimeErrorsNameFileLineAndEndOnlyThatCall) {
  const Case cases[] = {
      {"var a = [1];\nreturn a[1];", "error: test.vexl:2: index 1 is past the end of an array of 1"},
      {"\nreturn 1 / 0;", "error: test.vexl:2: division by zero"},
      {"return \"a\" - 1;", "error: test.vexl:1: cannot apply - to string and number"},
      {"var f = 3; return f();", "error: test.vexl:1: no function number 3"},
      {"var f = \"x\"; return f();", "error: test.vexl:1: cannot call string"},
      {"return abs(\"x\");", "error: test.vexl:1: abs: argument 0: Expected a number"},
      {"var a = [1]; return a[-1];", "error: test.vexl:1: index -1 is not a whole number from 0"},
      {"function inner() { error(\"deep\"); }\nfunction outer() { inner(); }\nouter();",
       "error: test.vexl:1: deep"},
      {"return self.hp;", "error: test.vexl:1: no instance -4 to read hp from"},
  };
  ExpectAll(cases);
  Interpreter vm;
  CompileResult compiled = CompileOne(vm, "function bad() { return [][0]; }\nfunction good() { return 1; }");
  ASSERT_TRUE(compiled.program);
  // The failure must end this call alone: the next one into the same program succeeds, and the
  // interpreter no longer counts as running.
  EXPECT_EQ(vm.Call(compiled.program, "bad", {}).status, CallStatus::Failed);
  EXPECT_EQ(vm.Call(compiled.program, "good", {}).value.Number(), 1);
  EXPECT_FALSE(vm.Running());
}
