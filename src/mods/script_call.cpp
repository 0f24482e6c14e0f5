/*
 * Keeps the one function that answers calls into mods and passes calls on to it.
 */
#include "mods/script_call.h"

namespace {

ModFunctionCaller& Caller() {
  // Built on first use, so start-up order does not matter.
  static ModFunctionCaller caller;
  return caller;
}

}  // namespace

void SetModFunctionCaller(ModFunctionCaller caller) { Caller() = std::move(caller); }

std::optional<script::Value> CallModFunction(std::string_view owner, std::string_view function, int number,
                                             std::span<const script::Value> args) {
  if (!Caller()) return std::nullopt;
  return Caller()(owner, function, number, args);
}
