#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

// One argument of Format. Enumerations count as their numbers.
struct FormatArgument {
  enum class Type { Integer, Real, Text };

  template <class T>
  FormatArgument(const T& value) {
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
      integer = static_cast<std::int64_t>(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      type = Type::Text;
      text = value;
    } else {
      type = Type::Real;
      real = value;
    }
  }

  Type type = Type::Integer;
  std::int64_t integer = 0;
  double real = 0;
  std::string_view text;
};

std::string FormatList(std::string_view pattern, std::initializer_list<FormatArgument> arguments);

// Fills the braces of `pattern`: Format("{} x{:02}", name, count). The pattern must be the program's own.
template <class... Arguments>
std::string Format(std::string_view pattern, const Arguments&... arguments) {
  return FormatList(pattern, {FormatArgument(arguments)...});
}

// A number as the player reads it: whole numbers plain, others with two decimals.
std::string NumberText(double value);
