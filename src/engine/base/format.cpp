/*
 * Hands arguments whose types are known only at run time to fmt, so a pattern that does not fit
 * them throws fmt::format_error instead of failing to compile.
 */
#include "engine/base/format.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <cmath>

std::string FormatList(std::string_view pattern, std::initializer_list<FormatArgument> arguments) {
  fmt::dynamic_format_arg_store<fmt::format_context> store;
  for (const FormatArgument& argument : arguments) {
    switch (argument.type) {
      case FormatArgument::Type::Integer: store.push_back(argument.integer); break;
      case FormatArgument::Type::Real: store.push_back(argument.real); break;
      case FormatArgument::Type::Text: store.push_back(argument.text); break;
    }
  }
  return fmt::vformat(pattern, store);
}

std::string NumberText(double value) {
  // Adding 0.0 turns negative zero into plain zero, which prints without a sign.
  return value == std::trunc(value) ? fmt::format("{:.0f}", value + 0.0) : fmt::format("{:.2f}", value);
}
