#pragma once

#include <span>
#include <string>

#include "engine/script/interpreter.h"

// Script wrappers as mod code holds them: ["wrapper", owner, target], the owner "Tillwick" for a game
// function (its target the function's name) or a mod's ID (its target a function's name or number).

struct WrapperTarget {
  std::string owner;
  std::string function;
  int number = -1;
  bool Valid() const { return !owner.empty() && (!function.empty() || number >= 0); }
};

// Three entries, the text "wrapper", an owner text and a target that is a text or a whole number.
bool IsWrapperShape(const script::Value& value);
WrapperTarget WrapperTargetOf(const script::Value& value);
script::Value MakeWrapper(script::Interpreter& interpreter, const std::string& owner, script::Value target);
// ScriptWrap as mod code calls it: a game function's reference gives a game wrapper, anything else names
// a function of the running mod. A value that names no function is refused with an error.
script::Value ScriptWrapValue(script::NativeCall& call);
// Calls what a wrapper names with up to eleven arguments; undefined when the call did not finish.
script::Value CallWrapper(const script::Value& wrapper, std::span<const script::Value> args);
script::Value CallWrapper(const WrapperTarget& target, std::span<const script::Value> args);
