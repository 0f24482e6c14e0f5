// The mod script interpreter against a yardstick: each program runs here in the interpreter and, when
// Debian's lua5.4 is installed, the same program runs through it, its start-up time taken off.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/script/interpreter.h"

namespace {

struct Workload {
  const char* name;
  const char* script;  // defines run(), which returns a number
  const char* lua;     // the same, as a whole Lua program that prints it
};

// Both versions must do the same work for the comparison to mean anything. Lua's loops include
// their upper bound, hence 4999999 there against i < 5000000 in the script.
const Workload kWorkloads[] = {
    {"fib30",
     "function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }\n"
     "function run() { return fib(30); }",
     "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
     "print(fib(30))"},
    {"numeric_loop",
     "function run() { var sum = 0; for (var i = 0; i < 5000000; i++) { sum = sum + i * 2 % 7; } return sum; "
     "}",
     "local sum = 0 for i = 0, 4999999 do sum = sum + i * 2 % 7 end print(sum)"},
    {"array_work",
     "function run() {\n"
     "  var a = array_create(200000, 0);\n"
     "  for (var i = 0; i < 200000; i++) a[i] = i * 3;\n"
     "  var sum = 0;\n"
     "  for (var pass = 0; pass < 5; pass++) { for (var j = 0; j < 200000; j++) sum += a[j]; }\n"
     "  return sum;\n"
     "}",
     "local a = {} for i = 0, 199999 do a[i] = i * 3 end\n"
     "local sum = 0 for pass = 0, 4 do for j = 0, 199999 do sum = sum + a[j] end end print(sum)"},
    {"string_building",
     "function run() { var s = \"\"; for (var i = 0; i < 20000; i++) s += string(i) + \",\"; return "
     "string_length(s); }",
     "local s = \"\" for i = 0, 19999 do s = s .. tostring(i) .. \",\" end print(#s)"},
};

// Compiling happens once, before the timed loop, so the figure is for running alone. The
// interpreter is also kept between passes, unlike in RunLua, where each pass is a new process.
void RunScript(benchmark::State& state, const Workload& workload) {
  script::Interpreter vm;
  // Lifts the instruction limit, so that the long loops are not cut short before they finish.
  vm.LimitsInForce().instructions = INT64_MAX;
  script::Source source{"bench.vexl", workload.script, "bench"};
  script::CompileResult compiled = vm.Compile(std::span(&source, 1));
  if (!compiled.program) {
    state.SkipWithError(compiled.error.c_str());
    return;
  }
  for (auto _ : state) {
    script::CallResult result = vm.Call(compiled.program, "run", {});
    // A run that did not finish has no result worth timing, so it ends the benchmark with the
    // interpreter's own message.
    if (result.status != script::CallStatus::Finished) {
      state.SkipWithError(result.error.c_str());
      break;
    }
    benchmark::DoNotOptimize(result.value.Number());
  }
}

// The shell's exit status gives the answer, and its output is thrown away so that nothing mixes
// with the benchmark's report.
bool HaveLua() { return std::system("command -v lua5.4 >/dev/null 2>&1") == 0; }

// Wall-clock seconds for the whole command, including starting the shell and Lua, or -1 if it
// failed. RunLua takes the start-up share off.
double RunLuaOnce(const std::string& path) {
  auto start = std::chrono::steady_clock::now();
  std::string command = "lua5.4 " + path + " >/dev/null";
  if (std::system(command.c_str()) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The name becomes part of the file name, so the workload and the empty program lie side by side
// without overwriting each other.
std::string WriteLua(const std::string& name, const std::string& text) {
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("tillwick-bench-" + name + ".lua");
  std::ofstream(path) << text << "\n";
  return path.string();
}

void RunLua(benchmark::State& state, const Workload& workload) {
  if (!HaveLua()) {
    state.SkipWithError("lua5.4 is not installed: the comparison is skipped (apt-get install lua5.4)");
    return;
  }
  std::string path = WriteLua(workload.name, workload.lua);
  std::string empty = WriteLua("empty", "");
  // Start-up is the fastest of three runs of an empty program; a larger start value is simply
  // replaced by the first of them.
  double startup = 1e9;
  for (int i = 0; i < 3; ++i) startup = std::min(startup, RunLuaOnce(empty));
  for (auto _ : state) {
    double seconds = RunLuaOnce(path);
    if (seconds < 0) {
      state.SkipWithError("lua5.4 failed");
      break;
    }
    // A run of 0.250 s with a start-up of 0.002 s counts as 0.248 s. The lower bound keeps the
    // time positive when noise makes a short run no longer than the start-up.
    state.SetIterationTime(std::max(seconds - startup, 1e-9));
  }
  std::filesystem::remove(path);
  std::filesystem::remove(empty);
}

// The fixed price of one call from C++ by name: the function has no body, no parameters and no
// arguments.
void EmptyCall(benchmark::State& state) {
  script::Interpreter vm;
  script::Source source{"bench.vexl", "function nothing() {}", "bench"};
  script::CompileResult compiled = vm.Compile(std::span(&source, 1));
  for (auto _ : state) benchmark::DoNotOptimize(vm.Call(compiled.program, "nothing", {}).status);
}
BENCHMARK(EmptyCall);

// The function is chosen by number here, but two arguments, a number and a string, are passed as
// well. The difference from EmptyCall is therefore not the price of the name lookup alone.
void EmptyCallByNumber(benchmark::State& state) {
  script::Interpreter vm;
  script::Source source{"bench.vexl", "function nothing(a, b) {}", "bench"};
  script::CompileResult compiled = vm.Compile(std::span(&source, 1));
  script::Value args[] = {script::Value(1), script::Value("two")};
  for (auto _ : state) benchmark::DoNotOptimize(vm.Call(compiled.program, 1, args).status);
}
BENCHMARK(EmptyCallByNumber);

// The value is of no interest: its initialiser runs before main and registers a pair of benchmarks
// for each workload, so a new entry in the table needs nothing else.
const bool kRegistered = [] {
  for (const Workload& workload : kWorkloads) {
    // The lambda keeps a reference to the table's entry and runs long after this loop has ended,
    // which works because the table lives as long as the program.
    benchmark::RegisterBenchmark((std::string("Script/") + workload.name).c_str(),
                                 [&workload](benchmark::State& state) { RunScript(state, workload); })
        ->Unit(benchmark::kMillisecond);
    // Manual time makes the library use what RunLua hands to SetIterationTime, without the
    // start-up. The count is fixed at three, since each pass launches a process.
    benchmark::RegisterBenchmark((std::string("Lua/") + workload.name).c_str(),
                                 [&workload](benchmark::State& state) { RunLua(state, workload); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
  }
  return true;
}();

}  // namespace
