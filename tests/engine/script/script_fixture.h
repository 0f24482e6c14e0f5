#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/script/interpreter.h"

// A few instances in memory, standing in for the game's, and helpers that compile and run snippets.

namespace script::testing {

class FakeHost : public ScriptHost {
 public:
  struct Instance {
    int kind;
    std::map<std::string, Value> fields;
  };

  // Kinds: objPlayer 1, objTree 2. Field numbers are known for "hp" (0) and "x" (1).
  std::optional<int> FindKind(std::string_view name) const override {
    if (name == "objPlayer") return 1;
    if (name == "objTree") return 2;
    return std::nullopt;
  }
  std::optional<int> FindField(int, std::string_view name) const override {
    if (name == "hp") return 0;
    if (name == "x") return 1;
    return std::nullopt;
  }
  Target TargetOf(double number) const override {
    if (number == 1 || number == 2) return {Target::Type::Kind, static_cast<std::int64_t>(number)};
    if (instances.contains(static_cast<InstanceId>(number)))
      return {Target::Type::Instance, static_cast<std::int64_t>(number)};
    return {};
  }
  void InstancesOf(int kind, std::vector<InstanceId>& out) const override {
    for (const auto& [id, instance] : instances) {
      if (instance.kind == kind) out.push_back(id);
    }
  }
  FieldAccess ReadField(InstanceId id, FieldName field, Value& out) override {
    reads.push_back(field.number);
    auto found = instances.find(id);
    if (found == instances.end()) return FieldAccess::NoInstance;
    auto value = found->second.fields.find(std::string(field.name));
    if (value == found->second.fields.end()) return FieldAccess::NoField;
    out = value->second;
    return FieldAccess::Ok;
  }
  FieldAccess WriteField(InstanceId id, FieldName field, const Value& value) override {
    auto found = instances.find(id);
    if (found == instances.end()) return FieldAccess::NoInstance;
    Value& slot = found->second.fields[std::string(field.name)];
    if (slot.IsString() && !value.IsString()) return FieldAccess::WrongType;  // a text field stays text
    slot = value;
    return FieldAccess::Ok;
  }

  std::map<InstanceId, Instance> instances;
  std::vector<int> reads;
};

inline CompileResult CompileOne(Interpreter& vm, const std::string& text, const std::string& name = "test") {
  Source source{name + ".vexl", text, name};
  return vm.Compile(std::span(&source, 1));
}

// Compiles the text as one file and runs its top-level code.
inline CallResult RunFile(Interpreter& vm, const std::string& text, Scope scope = {}) {
  CompileResult compiled = CompileOne(vm, text);
  if (!compiled.program) return {CallStatus::Failed, {}, "compile: " + compiled.error};
  CallResult result = vm.Call(compiled.program, "test", {}, scope);
  vm.Destroy(compiled.program);
  return result;
}

// The value that the file's top-level code returns, as text, or "error: " and the error.
inline std::string Outcome(Interpreter& vm, const std::string& text, Scope scope = {}) {
  CompileResult compiled = CompileOne(vm, text);
  if (!compiled.program) return "compile: " + compiled.error;
  CallResult result = vm.Call(compiled.program, "test", {}, scope);
  std::string out = result.status == CallStatus::Finished ? ToText(result.value) : "error: " + result.error;
  vm.Destroy(compiled.program);
  return out;
}

}  // namespace script::testing
