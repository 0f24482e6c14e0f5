/*
 * Holds what mod code can name (types, native functions, constants, enums, assets) and the
 * compiled programs, and carries calls from the game into them. Registration fills the tables
 * first; Compile then places a program in a slot and returns an id, which Find checks on later use
 * by slot and generation. A call resolves a name or number to a function index and passes it to
 * Run. While a call is active, the program on top of calls_ becomes the owner of new arrays and
 * containers, and Free later uses those records to tear the program down. Errors come back as
 * texts or results from the outer calls, while the limit checks inside throw a ScriptError.
 */
#include "engine/script/interpreter.h"

#include <algorithm>

#include "engine/script/bytecode.h"
#include "engine/script/compiler.h"
#include "engine/script/error.h"

namespace script {
namespace {

// 262144 stack slots, set up once in the constructor.
constexpr std::size_t kStackSize = 1 << 18;

// Strips spaces and tabs, no other white space; a text made of nothing else gives an empty string.
std::string Trim(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// A digit is refused in first place: x1 passes as a name, 1x does not.
bool IsNameCharacter(char c, bool first) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (!first && c >= '0' && c <= '9');
}

}  // namespace

// A missing argument reads as undefined. The value is static, so the returned reference stays
// valid after the call.
const Value& NativeCall::Arg(std::size_t index) const {
  static const Value undefined{};
  return index < args.size() ? args[index] : undefined;
}

// A missing argument and one of another type both give 0, so a caller that must tell them from a
// real 0 looks at Arg.
double NativeCall::Number(std::size_t index) const {
  const Value& value = Arg(index);
  return value.IsNumeric() ? value.Number() : 0;
}

std::string NativeCall::Text(std::size_t index) const {
  const Value& value = Arg(index);
  return value.IsString() ? std::string(value.Text()) : std::string();
}

Interpreter::Interpreter() : stack_(kStackSize) {
  ownContainers_ = std::make_unique<MemoryContainerStore>();
  containers_ = ownContainers_.get();
  frames_.reserve(64);
  // The types come before any function, because RegisterFunction resolves type names while it
  // parses and fetches "any" with at(), which throws if it is absent.
  RegisterType("any", {.anything = true});
  RegisterType("number", {.numbers = true, .expectation = "Expected a number"});
  RegisterType("real", {.numbers = true, .expectation = "Expected a number"});
  RegisterType("bool", {.numbers = true, .expectation = "Expected a number"});
  RegisterType("?number", {.numbers = true, .undefined = true, .expectation = "Expected a number or null"});
  RegisterType("string", {.strings = true, .expectation = "Expected a string"});
  RegisterType("?string", {.strings = true, .undefined = true, .expectation = "Expected a string or null"});
  RegisterType("array", {.arrays = true, .expectation = "Expected an array"});
  RegisterType("?array", {.arrays = true, .undefined = true, .expectation = "Expected an array or null"});
  RegisterLibrary();
}

// Frees directly instead of through Destroy, which would pass over a program already marked as
// doomed. Slots of destroyed programs are null.
Interpreter::~Interpreter() {
  for (auto& program : programs_) {
    if (program) Free(*program);
  }
}

// The store is borrowed, and null returns to the built-in one. It must live as long as it is set,
// since Free reaches it even from the destructor.
void Interpreter::SetContainers(ContainerStore* store) {
  containers_ = store != nullptr ? store : ownContainers_.get();
}

// ---- Registration ----------------------------------------------------------------------------------

std::string Interpreter::RegisterType(const std::string& name, TypeRule rule) {
  if (name.empty()) return "a type needs a name";
  auto found = typeIndex_.find(name);
  if (found != typeIndex_.end()) {
    // The rule is replaced in place, so signatures that hold this type's index follow the new
    // rule.
    typeRules_[found->second] = std::move(rule);
  } else {
    typeIndex_[name] = static_cast<int>(typeRules_.size());
    typeRules_.push_back(std::move(rule));
  }
  return {};
}

// Parses a signature into its context (the number of leading colons, up to 3), name and parameter
// types, and returns an error text or an empty string. For "f(a: number, ?b, ...)" least is 1,
// most is -1 for no upper bound, and types holds number, any, any, with the rest type last. The
// tables are touched after the whole text has been accepted, so a refused signature leaves no
// trace.
std::string Interpreter::RegisterFunction(std::string_view text, NativeFunction function,
                                          std::string script) {
  // A registered function may be the one running, so the table holds still while mod code runs.
  if (Running()) return "functions are registered before mod code runs, not during a call";
  Signature signature;
  signature.text = std::string(text);
  std::size_t at = 0;
  while (at < text.size() && text[at] == ':') ++at;
  if (at > 3) return "too many colons in \"" + signature.text + "\"";
  signature.context = static_cast<int>(at);
  std::size_t open = text.find('(', at);
  std::size_t close = open == std::string_view::npos ? open : text.find(')', open);
  if (close == std::string_view::npos)
    return "a signature needs a parameter list: \"" + signature.text + "\"";
  signature.name = std::string(text.substr(at, open - at));
  if (signature.name.empty() || !IsNameCharacter(signature.name[0], true) ||
      !std::all_of(signature.name.begin(), signature.name.end(),
                   [](char c) { return IsNameCharacter(c, false); })) {
    return "a signature needs a name: \"" + signature.text + "\"";
  }
  std::string list = Trim(text.substr(open + 1, close - open - 1));
  int position = 0;
  bool optionalSeen = false;
  signature.least = -1;
  std::size_t start = 0;
  // An empty list skips the loop, giving no parameters. After the last comma start is set past the
  // end: for "a, b" it goes from 0 to 2 to 5, and the length of 4 ends the loop.
  while (!list.empty() && start <= list.size()) {
    std::size_t comma = list.find(',', start);
    std::string parameter = Trim(
        std::string_view(list).substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    start = comma == std::string::npos ? list.size() + 1 : comma + 1;
    std::size_t colon = parameter.find(':');
    std::string head = colon == std::string::npos ? parameter : parameter.substr(0, colon);
    // The marks are sought left of the colon alone, because type names may hold a question mark
    // too: "x: ?number" is a required parameter that accepts undefined, "?x: number" one that may
    // be left out.
    bool optional = head.find('?') != std::string::npos;
    bool rest = head.find("...") != std::string::npos;
    int type = typeIndex_.at("any");
    if (colon != std::string::npos) {
      std::string typeName = Trim(std::string_view(parameter).substr(colon + 1));
      auto found = typeIndex_.find(typeName);
      if (found == typeIndex_.end()) return "unknown type \"" + typeName + "\" in \"" + signature.text + "\"";
      type = found->second;
    }
    // Tested when the next parameter turns up, so a rest parameter in last place passes.
    if (signature.restType >= 0) return "nothing may follow a rest parameter: \"" + signature.text + "\"";
    if ((optional || rest) && !optionalSeen) {
      optionalSeen = true;
      // The first optional or rest parameter fixes the least count; required ones after it do not
      // raise it.
      signature.least = position;
    }
    if (rest) {
      signature.restType = type;
    } else {
      signature.types.push_back(type);
    }
    ++position;
  }
  if (signature.least < 0) signature.least = position;
  signature.most = signature.restType >= 0 ? -1 : position;
  if (signature.restType >= 0) signature.types.push_back(signature.restType);

  if (script.empty()) script = signature.name;
  listing_.push_back(signature.text);
  auto found = nativeIndex_.find(signature.name);
  if (found != nativeIndex_.end()) {
    // A function registered again keeps its index, so native values that hold the index reach the
    // new function.
    FunctionInfo& info = natives_[found->second];
    // No colons means that the earlier context stays. It has to be read before info is overwritten
    // below.
    if (signature.context == 0) signature.context = info.signature.context;
    info = {std::move(signature), std::move(script), std::move(function)};
  } else {
    nativeIndex_[signature.name] = static_cast<int>(natives_.size());
    natives_.push_back({std::move(signature), std::move(script), std::move(function)});
  }
  return {};
}

void Interpreter::RegisterConstant(const std::string& name, Value value) {
  // The listing shows texts in double quotes, as mod source writes them.
  listing_.push_back(name + " = " +
                     (value.IsString() ? "\"" + std::string(value.Text()) + "\"" : ToText(value)));
  // Comes after the listing line, since the move empties the parameter.
  constants_[name] = std::move(value);
}

// Registering an enum again extends it: a known member takes the new value but keeps its place in
// the order.
void Interpreter::RegisterEnum(const std::string& name,
                               const std::vector<std::pair<std::string, double>>& members) {
  auto& table = enums_[name];
  auto& order = enumOrder_[name];
  for (const auto& [member, value] : members) {
    if (!table.contains(member)) order.push_back(member);
    table[member] = value;
  }
}

std::optional<std::string> Interpreter::EnumMemberName(std::string_view name, double value) const {
  const auto table = enums_.find(std::string(name));
  if (table == enums_.end()) return std::nullopt;
  // Walks in registration order, so of two members with equal values the one registered first
  // gives the name.
  for (const std::string& member : enumOrder_.at(table->first)) {
    if (Equal(Value(table->second.at(member)), Value(value))) return member;
  }
  return std::nullopt;
}

void Interpreter::RegisterAsset(const std::string& name, int index) { assets_[name] = index; }

std::optional<int> Interpreter::AssetIndex(std::string_view name) const {
  auto found = assets_.find(std::string(name));
  if (found == assets_.end()) return std::nullopt;
  return found->second;
}

const FunctionInfo* Interpreter::FindFunction(std::string_view name) const {
  auto found = nativeIndex_.find(std::string(name));
  return found == nativeIndex_.end() ? nullptr : &natives_[found->second];
}

// The index is checked against the table, so a value with a number out of range gives null.
const FunctionInfo* Interpreter::NativeOf(const Value& value) const {
  if (value.Type() != ValueType::Native) return nullptr;
  int index = value.NativeIndex();
  return index >= 0 && index < static_cast<int>(natives_.size()) ? &natives_[index] : nullptr;
}

std::vector<const FunctionInfo*> Interpreter::Functions() const {
  std::vector<const FunctionInfo*> all;
  for (const FunctionInfo& info : natives_) all.push_back(&info);
  return all;
}

std::string Interpreter::Listing() const {
  std::string out;
  for (const std::string& line : listing_) {
    out += line;
    out += '\n';
  }
  return out;
}

// ---- Programs --------------------------------------------------------------------------------------

CompileResult Interpreter::Compile(std::span<const Source> sources) {
  auto program = std::make_unique<Program>();
  std::string error = Compiler(*this, *program).Compile(sources);
  if (!error.empty()) {
    // A failed compile may already have made arrays or containers, and the program never reaches
    // the table that would free them later.
    Free(*program);
    return {{}, error};
  }
  std::size_t slot = 0;
  while (slot < programs_.size() && programs_[slot]) ++slot;
  if (slot == programs_.size()) {
    programs_.emplace_back();
    generations_.push_back(0);
  }
  // The generation rises with each use of a slot. An id for slot 0, generation 1 stops matching
  // once the slot is taken again as generation 2.
  program->id = {static_cast<std::uint32_t>(slot), ++generations_[slot]};
  ProgramId id = program->id;
  programs_[slot] = std::move(program);
  return {id, {}};
}

// Gives null for an empty or stale id and for a doomed program, so a program marked for
// destruction cannot be called anew.
Program* Interpreter::Find(ProgramId id) const {
  if (!id || id.slot >= programs_.size() || generations_[id.slot] != id.generation) return nullptr;
  Program* program = programs_[id.slot].get();
  return program != nullptr && !program->doomed ? program : nullptr;
}

bool Interpreter::Alive(ProgramId program) const { return Find(program) != nullptr; }

void Interpreter::Destroy(ProgramId id) {
  Program* program = Find(id);
  if (program == nullptr) return;
  // Code of this program is still on the call stack, so it is marked and its memory stays.
  if (program->running > 0) {
    program->doomed = true;
    return;
  }
  Free(*program);
  programs_[id.slot].reset();
}

// Empties the program but leaves the Program object itself to the caller. Arrays that the game
// still holds survive, empty and without an owner.
void Interpreter::Free(Program& program) {
  for (const auto& [kind, handle] : program.containers) containers_->Destroy(kind, handle);
  program.containers.clear();
  // Every array that the program made is emptied, which breaks the cycles that counting cannot. An
  // extra reference keeps each alive until all are done.
  std::vector<Value> held;
  // Two arrays that hold each other never reach a count of zero by themselves; taking the items
  // out of both lets them go.
  for (ArrayObject* array = program.arrays.next; array != nullptr; array = array->next) {
    ++array->refs;
    held.push_back(Value::FromArray(array));
  }
  // The items are collected here so that nothing is released while the links are being taken
  // apart.
  std::vector<Value> contents;
  for (Value& value : held) {
    ArrayObject* array = value.ArrayObj();
    for (Value& item : array->items) contents.push_back(std::move(item));
    // Swapping with an empty vector gives the capacity back too, which clear() would keep and
    // Account would go on counting.
    std::vector<Value>().swap(array->items);
    Account(array);
    array->owner = nullptr;
    array->previous = array->next = nullptr;
  }
  program.arrays.next = nullptr;
  contents.clear();
  held.clear();
  program.globals.clear();
  program.constants.clear();
}

std::vector<std::string> Interpreter::FunctionNames(ProgramId id) const {
  std::vector<std::string> names;
  if (Program* program = Find(id)) {
    for (const Function& function : program->functions) names.push_back(function.name);
  }
  return names;
}

std::optional<int> Interpreter::FunctionNumber(ProgramId id, std::string_view name) const {
  Program* program = Find(id);
  if (program == nullptr) return std::nullopt;
  auto found = program->functionIndex.find(std::string(name));
  if (found == program->functionIndex.end()) return std::nullopt;
  // Function numbers are offset by functionBase_, and Call subtracts it again: with a base of
  // 1000, index 3 travels as 1003.
  return functionBase_ + found->second;
}

std::optional<Value> Interpreter::Global(ProgramId id, std::string_view name) const {
  Program* program = Find(id);
  if (program == nullptr) return std::nullopt;
  auto found = program->globalIndex.find(std::string(name));
  if (found == program->globalIndex.end()) return std::nullopt;
  return program->globals[found->second];
}

// ---- Calls -----------------------------------------------------------------------------------------

CallResult Interpreter::Call(ProgramId id, std::string_view name, std::span<const Value> args, Scope scope) {
  Program* program = Find(id);
  if (program == nullptr) return {CallStatus::Missing, {}, "no such program"};
  auto found = program->functionIndex.find(std::string(name));
  if (found == program->functionIndex.end())
    return {CallStatus::Missing, {}, "no function " + std::string(name)};
  return Run(*program, found->second, args, scope);
}

CallResult Interpreter::Call(ProgramId id, int number, std::span<const Value> args, Scope scope) {
  Program* program = Find(id);
  if (program == nullptr) return {CallStatus::Missing, {}, "no such program"};
  // Computed in 64 bits, so a very low number gives a negative index instead of overflowing.
  std::int64_t index = static_cast<std::int64_t>(number) - functionBase_;
  if (index < 0 || index >= static_cast<std::int64_t>(program->functions.size())) {
    return {CallStatus::Missing, {}, "no function number " + std::to_string(number)};
  }
  return Run(*program, static_cast<int>(index), args, scope);
}

CallResult Interpreter::Evaluate(std::string_view code, Scope scope, bool expression) {
  // The closing parenthesis goes on a line of its own, so a line comment at the end of the code
  // cannot swallow it.
  Source source{"expression", expression ? "return (" + std::string(code) + "\n);" : std::string(code),
                "expression"};
  CompileResult compiled = Compile(std::span(&source, 1));
  if (!compiled.program) return {CallStatus::Failed, {}, compiled.error};
  CallResult result = Call(compiled.program, 0, {}, scope);
  // What the expression made outlives it; only its containers go.
  Program* program = programs_[compiled.program.slot].get();
  // Arrays are unhooked before Destroy, because Free empties whatever is still in the list and a
  // result such as [1, 2] would come back with no items. The next pointer is read before it is
  // cleared.
  for (ArrayObject* array = program->arrays.next; array != nullptr;) {
    ArrayObject* next = array->next;
    array->owner = nullptr;
    array->previous = array->next = nullptr;
    array = next;
  }
  program->arrays.next = nullptr;
  Destroy(compiled.program);
  return result;
}

// Records the error and returns, so the native function that calls it runs on and must stop by
// itself. The first text is kept, later ones are dropped, and outside a call nothing is recorded.
void Interpreter::RaiseError(std::string text) {
  if (calls_.empty()) return;
  if (!hasRaised_) raised_ = std::move(text);
  hasRaised_ = true;
}

[[noreturn]] void Interpreter::Fail(const std::string& text) const { throw ScriptError(text); }

// Meant to run before the string is built, as it adds the wanted bytes to the live ones. Reaching
// a limit exactly is allowed.
void Interpreter::CheckString(std::size_t bytes) const {
  if (bytes > limits_.stringBytes) Fail("string too long (" + std::to_string(bytes) + " bytes)");
  if (LiveScriptBytes() + bytes > limits_.memoryBytes) Fail("out of script memory");
}

void Interpreter::CheckArray(std::size_t length) const {
  if (length > limits_.arrayLength) Fail("array too long (" + std::to_string(length) + " items)");
  if (LiveScriptBytes() + length * sizeof(Value) > limits_.memoryBytes) Fail("out of script memory");
}

// Needed after each change of an array's capacity. It books the difference from the last count, so
// calling it twice in a row adds nothing the second time.
void Interpreter::Account(ArrayObject* array) {
  std::size_t bytes = array->items.capacity() * sizeof(Value) + sizeof(ArrayObject);
  CountScriptBytes(static_cast<std::ptrdiff_t>(bytes) - static_cast<std::ptrdiff_t>(array->countedBytes));
  array->countedBytes = bytes;
}

Value Interpreter::NewArray(std::vector<Value> items) {
  CheckArray(items.size());
  Value value = Value::Array(std::move(items));
  Adopt(value.ArrayObj());
  return value;
}

// Links the array in behind the list head of the innermost running program, newest first. An array
// with an owner keeps it, and one made outside a call stays without, so Free will not empty it.
void Interpreter::Adopt(ArrayObject* array) {
  if (array->owner != nullptr || calls_.empty()) return;
  Program& program = *calls_.back()->program;
  array->owner = &program;
  array->previous = &program.arrays;
  array->next = program.arrays.next;
  if (array->next != nullptr) array->next->previous = array;
  program.arrays.next = array;
}

// Returns the handle, or raises an error and returns -1, which the caller must test before it uses
// the store.
std::int64_t Interpreter::Unbox(const Value& value, BoxKind kind) {
  if (value.IsBox() && value.Kind() == kind && containers_->Exists(kind, value.Handle()))
    return value.Handle();
  RaiseError("expected a live " + std::string(BoxKindName(kind)) + ", got " +
             (value.IsBox()
                  ? "a " + std::string(BoxKindName(value.Kind())) + " that is gone or of another kind"
                  : std::string(TypeName(value.Type()))));
  return -1;
}

Value Interpreter::CreateContainer(BoxKind kind, int width, int height) {
  std::int64_t handle = containers_->Create(kind, width, height);
  // Recorded so that Free destroys it with the program. A container made outside a call belongs to
  // no program and stays until it is destroyed through the store.
  if (!calls_.empty()) calls_.back()->program->containers.insert({kind, handle});
  return Value::Box(kind, handle);
}

// Destroys just what the running program itself created; a box for a container of the game or of
// another program gives false.
bool Interpreter::DestroyContainer(const Value& box) {
  if (!box.IsBox() || calls_.empty()) return false;
  Program& program = *calls_.back()->program;
  auto found = program.containers.find({box.Kind(), box.Handle()});
  if (found == program.containers.end()) return false;
  // Taken off the record first, so that Free does not ask for the same container again.
  program.containers.erase(found);
  containers_->Destroy(box.Kind(), box.Handle());
  return true;
}

}  // namespace script
