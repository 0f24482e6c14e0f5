#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/runtime/instance.h"
#include "engine/script/value.h"
#include "mods/script_ref.h"

// Calls what a script reference names, a game function and a mod's function alike. A mod's function
// receives eleven arguments, those not given being undefined, and runs as the instance whose event is
// running; a call that does not finish answers as the type's default (false, 0, empty).

// The mod system answers calls into mods here; without it a mod's function answers nothing.
using ModFunctionCaller = std::function<std::optional<script::Value>(
    std::string_view owner, std::string_view function, int number, std::span<const script::Value> args)>;
void SetModFunctionCaller(ModFunctionCaller caller);
std::optional<script::Value> CallModFunction(std::string_view owner, std::string_view function, int number,
                                             std::span<const script::Value> args);

inline constexpr std::size_t kScriptCallArguments = 11;

namespace script_call {

template <class T>
script::Value ToValue(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return script::Value(value);
  } else if constexpr (std::is_base_of_v<Instance, T>) {
    // An instance travels as its id.
    return script::Value(static_cast<double>(value.Id()));
  } else if constexpr (std::is_enum_v<T> || std::is_arithmetic_v<T>) {
    return script::Value(static_cast<double>(value));
  } else if constexpr (std::is_same_v<T, script::Value>) {
    return value;
  } else {
    return script::Value(std::string_view(value));
  }
}

template <class R>
R FromValue(const script::Value& value) {
  if constexpr (std::is_same_v<R, bool>) {
    return value.Truthy();
  } else if constexpr (std::is_enum_v<R>) {
    return value.IsNumeric() ? static_cast<R>(static_cast<int>(value.Number())) : R();
  } else if constexpr (std::is_arithmetic_v<R>) {
    return value.IsNumeric() ? static_cast<R>(value.Number()) : R();
  } else if constexpr (std::is_same_v<R, script::Value>) {
    return value;
  } else {
    return value.IsString() ? R(value.Text()) : R();
  }
}

}  // namespace script_call

template <class R, class... Parameters, class... Arguments>
R ScriptCall(const ScriptRef<R(Parameters...)>& ref, Arguments&&... arguments) {
  static_assert(sizeof...(Arguments) <= kScriptCallArguments, "a script call takes at most eleven arguments");
  if (ref.game) return ref.game(std::forward<Arguments>(arguments)...);
  if (!ref.IsMod()) return R();
  std::array<script::Value, kScriptCallArguments> values;
  std::size_t next = 0;
  ((values[next++] = script_call::ToValue(arguments)), ...);
  const std::optional<script::Value> result =
      CallModFunction(ref.modOwner, ref.modFunction, ref.modNumber, values);
  if constexpr (std::is_void_v<R>) {
    return;
  } else {
    return result ? script_call::FromValue<R>(*result) : R();
  }
}
