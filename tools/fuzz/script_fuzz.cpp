// Feeds arbitrary text to the mod script compiler and runs whatever compiles, with small limits, over
// a host of two instances. Any crash, hang, leak or undefined behaviour is a fault of the interpreter.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/script/interpreter.h"

namespace {

// A world of one kind, objA (1), with instances 100 and 101. The interpreter resolves names and
// numbers through it, and field values live in one map keyed by instance and name, so a read finds
// a field only after a write in the same run.
class TinyHost : public script::ScriptHost {
 public:
  std::optional<int> FindKind(std::string_view name) const override {
    if (name == "objA") return 1;
    return std::nullopt;
  }
  std::optional<int> FindField(int, std::string_view name) const override {
    return name == "hp" ? std::optional<int>(0) : std::nullopt;
  }
  script::Target TargetOf(double number) const override {
    if (number == 1) return {script::Target::Type::Kind, 1};
    if (number == 100 || number == 101)
      return {script::Target::Type::Instance, static_cast<std::int64_t>(number)};
    return {};
  }
  void InstancesOf(int kind, std::vector<script::InstanceId>& out) const override {
    if (kind == 1) out.insert(out.end(), {100, 101});
  }
  script::FieldAccess ReadField(script::InstanceId id, script::FieldName field, script::Value& out) override {
    auto found = fields_.find({id, std::string(field.name)});
    if (found == fields_.end()) return script::FieldAccess::NoField;
    out = found->second;
    return script::FieldAccess::Ok;
  }
  script::FieldAccess WriteField(script::InstanceId id, script::FieldName field,
                                 const script::Value& value) override {
    // Keeps a looping script from growing the map without end. At 1001 entries every write is
    // refused, even to a field already stored.
    if (fields_.size() > 1000) return script::FieldAccess::NoField;
    fields_[{id, std::string(field.name)}] = value;
    return script::FieldAccess::Ok;
  }
  void Clear() { fields_.clear(); }

 private:
  std::map<std::pair<script::InstanceId, std::string>, script::Value> fields_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TinyHost host;
  // Built once and kept for all inputs, so the limits and natives below are set a single time. The
  // static pointer keeps it reachable, so a leak checker does not report it.
  static script::Interpreter* vm = [] {
    auto* interpreter = new script::Interpreter;
    interpreter->SetHost(&host);
    // A reference, so the assignments below change the interpreter's own limits: 16384 array
    // elements, 65536 string bytes and 64 MiB in total.
    script::Limits& limits = interpreter->LimitsInForce();
    limits.instructions = 200'000;
    limits.arrayLength = 1 << 14;
    limits.stringBytes = 1 << 16;
    limits.memoryBytes = 64 << 20;
    interpreter->RegisterEnum("Item", {{"Wood", 0}, {"Stone", 1}});
    interpreter->RegisterConstant("kTop", script::Value(7));
    interpreter->RegisterFunction("::Echo(value, ?more:number)",
                                  [](script::NativeCall& call) { return call.Arg(0); });
    // Gives scripts a way into the error path from native code.
    interpreter->RegisterFunction("Fail(text:string)", [](script::NativeCall& call) {
      call.interpreter.RaiseError(call.Text(0));
      return script::Value();
    });
    return interpreter;
  }();
  script::Source source{"fuzz.vexl", std::string(reinterpret_cast<const char*>(data), size), "fuzz"};
  script::CompileResult compiled = vm->Compile(std::span(&source, 1));
  if (compiled.program) {
    // Each function gets a number, a string and an array, whatever parameters it declares, so
    // mismatched calls are tried too.
    script::Value args[] = {script::Value(3), script::Value("text"),
                            script::Value::Array({script::Value(1)})};
    std::vector<std::string> names = vm->FunctionNames(compiled.program);
    // At most eight functions run, which bounds the time one input can take.
    for (std::size_t i = 0; i < names.size() && i < 8; ++i) {
      vm->Call(compiled.program, names[i], args, {100, 101});
    }
    vm->Destroy(compiled.program);
  }
  // The host outlives the run; fields left behind would make a result depend on earlier inputs.
  host.Clear();
  return 0;
}
