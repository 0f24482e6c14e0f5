#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/base/asset_ids.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/kind.h"
#include "engine/script/interpreter.h"

// Offering a C++ function to mods in one line: `Bind(interpreter, "name(x:number, s:string)", Function)`.
// The binding reads the function's parameter and result types and converts each argument: numbers,
// flags, texts and script values as they are; optional parameters as nothing when the argument is left
// out or undefined; asset, surface, instance and kind handles looked up and checked, so that a stale or
// made-up handle ends the mod call with an error before the function runs. A function whose first
// parameter is the call itself (`script::NativeCall&`) receives it and takes its arguments after it.

namespace modapi {

// Raised by a conversion: the call ends with this text, and the bound function does not run.
struct BindError {
  std::string text;
};

// The calling instance of a mod call: the game instance that started it.
struct Caller {
  Instance* instance = nullptr;
};

Instance* LiveInstance(double id);
// A kind filter: an object index, or -3 for every instance, or an instance id for its own kind.
KindId FilterOf(double number);
std::string ValueText(const script::Value& value);
// The instance that started the running mod call, or ModControl itself for a mod's Main.
Instance* CallingInstance(const script::NativeCall& call);
// The mod code's own instance (its self, which a with-block selects); raises when it is gone.
Instance& SelfOf(const script::NativeCall& call);

template <class T>
struct Convert;

template <>
struct Convert<double> {
  static double From(const script::Value& v) { return v.IsNumeric() ? v.Number() : 0; }
};
template <>
struct Convert<int> {
  static int From(const script::Value& v) { return v.IsNumeric() ? ToInt(v.Number()) : 0; }
};
template <>
struct Convert<std::int64_t> {
  static std::int64_t From(const script::Value& v) { return v.IsNumeric() ? ToInt64(v.Number()) : 0; }
};
template <>
struct Convert<bool> {
  static bool From(const script::Value& v) { return v.Truthy(); }
};
template <>
struct Convert<std::string> {
  static std::string From(const script::Value& v) {
    return v.IsString() ? std::string(v.Text()) : ValueText(v);
  }
};
template <>
struct Convert<script::Value> {
  static script::Value From(const script::Value& v) { return v; }
};
template <>
struct Convert<Color> {
  static Color From(const script::Value& v) {
    const double n = v.IsNumeric() ? v.Number() : 0;
    return Color::FromNumber(static_cast<std::uint32_t>(ToInt64(n) & 0xFFFFFF));
  }
};
template <>
struct Convert<SpriteId> {
  static SpriteId From(const script::Value& v);
};
template <>
struct Convert<SoundId> {
  static SoundId From(const script::Value& v);
};
template <>
struct Convert<SurfaceId> {
  static SurfaceId From(const script::Value& v);
};
template <>
struct Convert<FontId> {
  static FontId From(const script::Value& v);
};
template <>
struct Convert<KindId> {
  static KindId From(const script::Value& v);
};
template <>
struct Convert<Instance> {
  static Instance& From(const script::Value& v);
};
template <class T>
struct Convert<std::optional<T>> {
  static std::optional<T> From(const script::Value& v) {
    if (v.IsUndefined()) return std::nullopt;
    return Convert<T>::From(v);
  }
};

template <class T>
script::Value ToValue(T&& result) {
  using R = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<R, script::Value>) {
    return std::forward<T>(result);
  } else if constexpr (std::is_same_v<R, bool>) {
    return script::Value(result);
  } else if constexpr (std::is_arithmetic_v<R> || std::is_enum_v<R>) {
    return script::Value(static_cast<double>(result));
  } else if constexpr (std::is_same_v<R, std::string> || std::is_same_v<R, std::string_view>) {
    return script::Value(std::string_view(result));
  } else if constexpr (std::is_same_v<R, Color>) {
    return script::Value(static_cast<double>(result.Number()));
  } else if constexpr (std::is_pointer_v<R>) {
    return result ? script::Value(static_cast<double>(result->Id())) : script::Value(-4);
  } else if constexpr (requires { result.index; }) {
    return script::Value(result.index);
  } else {
    static_assert(std::is_same_v<R, std::optional<typename R::value_type>>, "no conversion for this result");
    return result ? ToValue(*result) : script::Value();
  }
}

// What an argument is converted to before the call: texts are held as strings for views.
template <class T>
struct Stored {
  using Type = std::remove_cvref_t<T>;
};
template <>
struct Stored<std::string_view> {
  using Type = std::string;
};

template <class F>
struct Signature;
template <class R, class... A>
struct Signature<R (*)(A...)> {
  using Result = R;
  using Args = std::tuple<A...>;
  static constexpr bool takesCall =
      sizeof...(A) > 0 &&
      std::is_same_v<std::tuple_element_t<0, std::tuple<A..., void>>, script::NativeCall&>;
};

template <class R, class... A, std::size_t... I>
script::Value Invoke(R (*function)(A...), script::NativeCall& call, std::index_sequence<I...>) {
  constexpr bool takesCall = Signature<R (*)(A...)>::takesCall;
  auto argument = [&call]<std::size_t N>() -> decltype(auto) {
    using T = std::tuple_element_t<N, std::tuple<A...>>;
    if constexpr (takesCall && N == 0) {
      return (call);
    } else {
      return Convert<typename Stored<T>::Type>::From(call.Arg(takesCall ? N - 1 : N));
    }
  };
  if constexpr (std::is_void_v<R>) {
    // The arguments are converted in order, so the first bad one is the one named.
    std::tuple<decltype(argument.template operator()<I>())...> args{argument.template operator()<I>()...};
    std::apply(function, std::move(args));
    return {};
  } else {
    std::tuple<decltype(argument.template operator()<I>())...> args{argument.template operator()<I>()...};
    return ToValue(std::apply(function, std::move(args)));
  }
}

template <class R, class... A>
script::NativeFunction Wrap(R (*function)(A...)) {
  return [function](script::NativeCall& call) -> script::Value {
    try {
      return Invoke(function, call, std::index_sequence_for<A...>{});
    } catch (const BindError& error) {
      call.interpreter.RaiseError("`" + std::string(call.name) + "` - " + error.text);
      return {};
    }
  };
}

// Registers `function` under `signature`; a registration that fails is traced.
void Register(script::Interpreter& interpreter, std::string_view signature, script::NativeFunction function);

template <class F>
void Bind(script::Interpreter& interpreter, std::string_view signature, F function) {
  Register(interpreter, signature, Wrap(+function));
}

}  // namespace modapi
