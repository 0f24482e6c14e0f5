#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/script/value.h"

// What the interpreter asks of the game about instances and kinds. Mod code names kinds (`objTree`)
// and fields (`self.hp`, `objPlayer.hp`), and runs blocks on behalf of instances (`with`); the game
// answers through this interface and the interpreter never touches an instance itself. Instances and
// kinds travel in mod code as plain numbers.

namespace script {

using InstanceId = std::int64_t;
inline constexpr InstanceId kNoInstance = -4;

// The instances that mod code runs as: its self, and the other instance of the calling scope.
struct Scope {
  InstanceId self = kNoInstance;
  InstanceId other = kNoInstance;
};

// A field as mod code names it. The number is the host's own, found at compile time where the kind is
// known, and -1 where only the name is.
struct FieldName {
  int number = -1;
  std::string_view name;
};

// WrongType: the field is there but cannot hold a value of that type (a number field given text).
enum class FieldAccess { Ok, NoInstance, NoField, WrongType };

// What a number stands for before a dot or in a with-statement.
struct Target {
  enum class Type { None, Instance, Kind };
  Type type = Type::None;
  std::int64_t id = 0;
};

class ScriptHost {
 public:
  virtual ~ScriptHost() = default;

  // Compile time: a kind's number by its name, and a field's number within a kind.
  virtual std::optional<int> FindKind(std::string_view name) const = 0;
  virtual std::optional<int> FindField(int kind, std::string_view name) const = 0;

  virtual Target TargetOf(double number) const = 0;
  // Every live instance of the kind or of its descendants, in creation order.
  virtual void InstancesOf(int kind, std::vector<InstanceId>& out) const = 0;
  virtual FieldAccess ReadField(InstanceId instance, FieldName field, Value& out) = 0;
  // Writing a field that the instance lacks adds it as a mod variable where the host allows that.
  virtual FieldAccess WriteField(InstanceId instance, FieldName field, const Value& value) = 0;
};

}  // namespace script
