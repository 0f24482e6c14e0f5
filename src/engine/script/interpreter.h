#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/script/containers.h"
#include "engine/script/host.h"
#include "engine/script/value.h"

// The interpreter of the mod script language. The game registers what mod code may see (functions
// under signature strings, type names for their checks, constants, enumerations, asset names), then
// compiles each mod's source files into a program and calls its functions. A program's functions are
// known by name and by number (the function base plus their position). A fault in mod code ends the
// call that met it with status Failed and an error text naming the file and line; nothing a script
// does can crash or hang the game, since every loop, recursion and allocation is bounded by Limits.
// Like the rest of the game it runs on one thread.

namespace script {

class Interpreter;
struct Program;

struct Limits {
  // Work allowed to one call from the game, nested calls included; about one unit an instruction, and
  // one for every 16 bytes of text that the call copies, joins, compares or searches.
  std::int64_t instructions = 50'000'000;
  int callDepth = 400;   // script frames of one call from the game
  int hostNesting = 32;  // game -> script -> game -> script ...
  int arguments = 64;    // arguments of one call
  std::size_t arrayLength = 1 << 22;
  std::size_t stringBytes = 16 << 20;
  std::size_t memoryBytes = 512u << 20;  // all script strings and arrays together
};

// The statuses that the game reads, with the numbers that mod-facing code sees.
enum class CallStatus : int { Missing = -1, Finished = 3, Failed = 4 };

struct CallResult {
  CallStatus status = CallStatus::Missing;
  Value value;
  std::string error;
};

// One source file: its name for messages, its text, and the name of the function that holds its
// top-level code.
struct Source {
  std::string name;
  std::string text;
  std::string function;
};

struct ProgramId {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // 0 is no program
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(ProgramId, ProgramId) = default;
};

struct CompileResult {
  ProgramId program;  // no program when the compile failed
  std::string error;  // empty when it succeeded
};

// What a registered function receives. `scope` is the instance that it runs as, which its signature's
// context marker chose.
struct NativeCall {
  Interpreter& interpreter;
  std::span<const Value> args;
  Scope scope;
  std::string_view name;

  std::size_t Count() const { return args.size(); }
  const Value& Arg(std::size_t index) const;  // undefined past the end
  double Number(std::size_t index) const;     // 0 unless numeric
  std::string Text(std::size_t index) const;  // "" unless a string
};
using NativeFunction = std::function<Value(NativeCall&)>;

// A type name of the signature strings: the value types it accepts and the words of its failure.
struct TypeRule {
  bool numbers = false;  // true and false count as numbers
  bool strings = false;
  bool arrays = false;
  bool undefined = false;
  bool anything = false;
  std::string expectation;
  // Where set, an array passes only when this says so, such as a wrapper's three entries.
  bool (*arrayShape)(const Value& array) = nullptr;
};

// A parsed signature string.
struct Signature {
  std::string text;  // as registered, for the listing
  std::string name;
  int context = 0;  // leading colons: 0 runs as the game's caller, 1 as self, 2 as self with other
  int least = 0;
  int most = 0;  // -1 with a rest parameter
  std::vector<int> types;
  int restType = -1;
};

struct FunctionInfo {
  Signature signature;
  std::string script;  // the game script that implements it
  NativeFunction function;
};

class Interpreter {
 public:
  Interpreter();
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // Neither is owned. Without a host, kinds and fields are unknown; without a store, the interpreter
  // keeps containers in one of its own.
  void SetHost(ScriptHost* host) { host_ = host; }
  void SetContainers(ContainerStore* store);
  ContainerStore& Containers() { return *containers_; }
  Limits& LimitsInForce() { return limits_; }
  // Mod functions are numbered from this base, in the order of their programs' function lists.
  void SetFunctionBase(int base) { functionBase_ = base; }

  // Registration. Errors (an unknown type, a malformed signature) come back as text and register
  // nothing. A name registered again takes the new signature and function, but keeps its earlier
  // context marker when the new signature has none.
  std::string RegisterType(const std::string& name, TypeRule rule);
  std::string RegisterFunction(std::string_view signature, NativeFunction function, std::string script = {});
  void RegisterConstant(const std::string& name, Value value);
  void RegisterEnum(const std::string& name, const std::vector<std::pair<std::string, double>>& members);
  // The first registered member of the enumeration that has the value; nothing when the enumeration is
  // not registered or no member has it.
  std::optional<std::string> EnumMemberName(std::string_view name, double value) const;
  void RegisterAsset(const std::string& name, int index);
  std::optional<int> AssetIndex(std::string_view name) const;

  const FunctionInfo* FindFunction(std::string_view name) const;
  // The registered function that a native value refers to, as ScriptWrap needs it.
  const FunctionInfo* NativeOf(const Value& value) const;
  // Every registered function by name, and every signature string in the order of registration.
  std::vector<const FunctionInfo*> Functions() const;
  std::string Listing() const;

  CompileResult Compile(std::span<const Source> sources);
  // Destroys the program, the containers that it made and the contents of its arrays. A program
  // destroyed while one of its calls runs goes when that call ends.
  void Destroy(ProgramId program);
  bool Alive(ProgramId program) const;

  std::vector<std::string> FunctionNames(ProgramId program) const;
  std::optional<int> FunctionNumber(ProgramId program, std::string_view name) const;
  std::optional<Value> Global(ProgramId program, std::string_view name) const;

  // A call from the game. The arguments are copied onto the script stack, so an array's items may be
  // passed directly. A function that tolerates fewer parameters drops the surplus.
  CallResult Call(ProgramId program, std::string_view function, std::span<const Value> args,
                  Scope scope = {});
  CallResult Call(ProgramId program, int number, std::span<const Value> args, Scope scope = {});
  // Compiles and runs one expression or statement list, as the drive tool's commands need.
  CallResult Evaluate(std::string_view code, Scope scope = {}, bool expression = true);

  bool Running() const { return !calls_.empty(); }

  // For registered functions: ends the running call with this error once the function returns.
  void RaiseError(std::string text);
  // A box for a container that the game keeps: mod code reads and changes it but cannot destroy it.
  Value Box(BoxKind kind, std::int64_t handle) const { return Value::Box(kind, handle); }
  // The handle inside a live box of that kind; otherwise raises the unboxing error and gives -1.
  std::int64_t Unbox(const Value& value, BoxKind kind);
  // A container made for the running program, destroyed with it.
  Value CreateContainer(BoxKind kind, int width = 0, int height = 0);
  bool DestroyContainer(const Value& box);

  // Used by the virtual machine and the library; not for the game.
  struct Frame;
  struct CallRecord;
  [[noreturn]] void Fail(const std::string& text) const;
  void CheckString(std::size_t bytes) const;
  void CheckArray(std::size_t length) const;
  void Account(ArrayObject* array);
  // Work done inside a registered function, counted against the call's budget.
  void Charge(std::int64_t units);
  Value NewArray(std::vector<Value> items = {});
  // An array from the game that mod code puts an array into joins the running program, so that a
  // cycle made through it is broken when the program goes.
  void Adopt(ArrayObject* array);

 private:
  friend class Compiler;

  Program* Find(ProgramId program) const;
  CallResult Run(Program& program, int function, std::span<const Value> args, Scope scope);
  Value Execute(CallRecord& record);
  void CheckArguments(const FunctionInfo& info, const Value* args, int count) const;
  Value ReadField(const Value& target, const std::string& name, int field);
  void WriteField(const Value& target, const std::string& name, int field, const Value& value);
  // Sets one element of a listed field in each instance that the target reaches: the host hands out a
  // copy of a list, so each changed copy is written back whole.
  void WriteFieldElement(const Value& target, const std::string& name, int field, const Value& index,
                         const Value& value);
  std::vector<InstanceId> WriteTargets(const Value& target, const std::string& name) const;
  [[noreturn]] void FieldFault(FieldAccess access, InstanceId instance, const std::string& name,
                               const Value& value) const;
  Target TargetOf(const Value& target) const;
  void Free(Program& program);
  void RegisterLibrary();

  ScriptHost* host_ = nullptr;
  ContainerStore* containers_ = nullptr;
  std::unique_ptr<MemoryContainerStore> ownContainers_;
  Limits limits_;
  int functionBase_ = 0;

  std::unordered_map<std::string, int> typeIndex_;
  std::vector<TypeRule> typeRules_;
  std::vector<Frame> frames_;
  struct WithState;
  std::vector<WithState> withs_;
  std::vector<FunctionInfo> natives_;
  std::unordered_map<std::string, int> nativeIndex_;
  std::vector<std::string> listing_;
  std::unordered_map<std::string, Value> constants_;
  std::unordered_map<std::string, std::unordered_map<std::string, double>> enums_;
  // Each enumeration's members in the order they were registered.
  std::unordered_map<std::string, std::vector<std::string>> enumOrder_;
  std::unordered_map<std::string, int> assets_;

  std::vector<std::unique_ptr<Program>> programs_;
  std::vector<std::uint32_t> generations_;
  std::vector<CallRecord*> calls_;
  std::vector<Value> stack_;
  std::size_t stackTop_ = 0;
  int frameDepth_ = 0;
  std::int64_t budget_ = 0;
  std::string raised_;
  bool hasRaised_ = false;
  std::uint32_t evaluateCounter_ = 0;
};

}  // namespace script
