/*
 * Checks the built-in functions through small scripts whose results are compared as text, so one
 * array can hold several answers at once. Correct uses must match completely, while for wrong
 * arguments a fragment of the message is enough. The last test covers Evaluate, which takes a lone
 * expression or statement and needs no compiled program from the caller.
 */
#include <gtest/gtest.h>

#include "engine/script/script_fixture.h"

using namespace script;
using namespace script::testing;

TEST(ScriptLibrary, MathsStringsArraysAndContainers) {
  // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Directions are in degrees
  // with y growing downwards, which makes (0, -5) point to 90. Text positions start at 0 and count
  // characters, not bytes, and chr returns an empty string for 55296, a surrogate, as for -1.
  const std::pair<const char*, const char*> cases[] = {
      {"return [abs(-2), sign(-5), floor(-1.5), ceil(1.2), round(2.5), round(3.5), frac(-2.25)];",
       "[2, -1, -2, 2, 2, 4, -0.25]"},
      {"return [min(3, 1, 2), max(3, 1, 2), mean(1, 2, 3), clamp(5, 0, 3), lerp(0, 10, 0.25)];",
       "[1, 3, 2, 3, 2.5]"},
      {"return [power(2, 10), sqrt(81), point_distance(0, 0, 3, 4), point_direction(0, 0, 0, -5)];",
       "[1024, 9, 5, 90]"},
      {"return [string_length(\"h\u00e9llo\"), string_char_at(\"h\u00e9llo\", 1), "
       "string_copy(\"h\u00e9llo\", 1, 3)];",
       "[5, \"\xc3\xa9\", \"\xc3\xa9ll\"]"},
      {"return [string_pos(\"lo\", \"hello\"), string_pos(\"z\", \"hello\"), string_count(\"l\", "
       "\"hello\")];",
       "[3, -1, 2]"},
      {"return string_upper(\"abc\") + string_lower(\"DEF\") + string_trim(\"  x \");", "ABCdefx"},
      {"return [string_replace(\"aaa\", \"a\", \"b\"), string_replace_all(\"aaa\", \"a\", \"bc\")];",
       "[\"baa\", \"bcbcbc\"]"},
      {"return string_join(string_split(\"a,b,,c\", \",\"), \"|\");", "a|b||c"},
      {"return [chr(233), ord(\"\u00e9\"), ord(\"\"), string_repeat(\"ab\", 3), chr(55296), chr(-1)];",
       "[\"\xc3\xa9\", 233, -1, \"ababab\", \"\", \"\"]"},
      {"return [number(\" 12.5 \"), number(true), string(1.5), typeof(\"x\"), typeof([]), "
       "is_undefined(undefined)];",
       "[12.5, 1, \"1.5\", \"string\", \"array\", true]"},
      {"var a = [3, 1, 2]; array_push(a, 0, 5); array_sort(a); return a;", "[0, 1, 2, 3, 5]"},
      {"var a = [1, 2, 3, 4]; array_delete(a, 1, 2); array_insert(a, 0, 9); return [a, array_pop(a), a];",
       "[[9, 1], 4, [9, 1]]"},
      {"var a = [1, [2]]; var b = array_copy(a); b[0] = 7; return [a[0], b[1] == a[1], array_find(a, 1)];",
       "[1, true, 0]"},
      {"var l = list_create(); list_add(l, \"a\", \"b\"); list_insert(l, 0, \"z\"); list_delete(l, 1); "
       "l[2] = \"c\"; return [list_size(l), list_get(l, 0), l[1], l[2], list_find(l, \"c\")];",
       "[3, \"z\", \"b\", \"c\", 2]"},
      {"var m = map_create(); m[\"a\"] = 1; map_set(m, 2, \"two\"); map_delete(m, \"a\"); "
       "return [map_size(m), map_has(m, 2), m[2], m[\"missing\"], map_keys(m)];",
       "[1, true, \"two\", undefined, [2]]"},
      {"var g = grid_create(3, 2); grid_clear(g, 0); grid_set(g, 2, 1, 5); grid_resize(g, 4, 4); "
       "return [grid_width(g), grid_height(g), grid_get(g, 2, 1), grid_get(g, 3, 3)];",
       "[4, 4, 5, undefined]"},
  };
  Interpreter vm;
  // The row with array_pop shows sharing: the array goes from [1, 4] to [9, 1, 4] to [9, 1], and
  // both mentions of a print the final state. Writing l[2] to a list of two appends, and a resized
  // grid keeps its 5 while new cells are undefined.
  for (const auto& [code, expected] : cases) EXPECT_EQ(Outcome(vm, code), expected) << code;
}

TEST(ScriptLibrary, BadArgumentsAreErrorsNotCrashes) {
  // Valid indexes end at the size minus one, so an array of one element reports 0 to 0 and a grid
  // two wide reports 0 to 1.
  const std::pair<const char*, const char*> cases[] = {
      {"return min();", "min needs at least one number"},
      {"return number(\"12abc\");", "\"12abc\" is not a number"},
      {"array_delete([1], 5);", "index 5 is outside 0 to 0"},
      {"var l = list_create(); return list_get(l, 0);", "index 0 is outside"},
      {"var g = grid_create(2, 2); return grid_get(g, 2, 0);", "index 2 is outside 0 to 1"},
      {"return grid_create(-1, 2);", "a grid's size must be from 0"},
      {"return list_size(map_create());", "argument 0 must be a live list"},
      {"array_sort([1, \"a\"]);", "sorts numbers or strings, not a mix"},
      {"assert(1 == 2, \"sums are off\");", "sums are off"},
  };
  Interpreter vm;
  for (const auto& [code, expected] : cases) {
    std::string outcome = Outcome(vm, code);
    EXPECT_NE(outcome.find(expected), std::string::npos) << code << " -> " << outcome;
  }
}

TEST(ScriptLibrary, EvaluateRunsOneExpressionOrStatement) {
  FakeHost host;
  host.instances[100] = {1, {{"hp", Value(10)}}};
  Interpreter vm;
  // Evaluate looks up objPlayer through the host, so the host has to be set first.
  vm.SetHost(&host);
  CallResult value = vm.Evaluate("objPlayer.hp * 2 == 20 && [1, 2][1] == 2");
  EXPECT_EQ(ToText(value.value), "true");
  EXPECT_EQ(ToText(vm.Evaluate("[1, [2]]").value), "[1, [2]]");  // arrays outlive the expression
  // Passing false makes the text a statement, as an assignment is not allowed inside an
  // expression. The write reaches the host's field directly.
  EXPECT_EQ(vm.Evaluate("objPlayer.hp = 3", {}, false).status, CallStatus::Finished);
  EXPECT_EQ(host.instances[100].fields["hp"].Number(), 3);
  EXPECT_EQ(vm.Evaluate("1 +").status, CallStatus::Failed);
}
