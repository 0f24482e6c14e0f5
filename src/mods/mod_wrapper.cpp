/*
 * Makes functions of the game or of a mod into wrappers, script arrays that can be kept and called
 * later. A wrapper has three items: the word "wrapper", the owner, and a function name or number.
 * ScriptWrapValue builds it, WrapperTargetOf reads it into a WrapperTarget, and CallWrapper runs
 * that, directly for a game function and through ModCall for a mod's. Only the owner's ID is
 * stored, so the mod is looked up at each call.
 */
#include "mods/mod_wrapper.h"

#include <array>
#include <cmath>

#include "engine/runtime/world.h"
#include "mods/mod_control.h"
#include "mods/script_call.h"

using script::Value;

bool IsWrapperShape(const Value& value) {
  if (!value.IsArray()) return false;
  const std::vector<Value>& items = value.Items();
  if (items.size() != 3 || !items[0].IsString() || items[0].Text() != "wrapper" || !items[1].IsString())
    return false;
  if (items[2].IsString()) return !items[2].Text().empty();
  // A whole number from 0 to 2147483646 passes, and 12.5 or -1 does not. WrapperTargetOf depends
  // on this for its cast to int.
  return items[2].IsNumeric() && items[2].Number() >= 0 &&
         std::floor(items[2].Number()) == items[2].Number() && items[2].Number() < 2147483647.0;
}

WrapperTarget WrapperTargetOf(const Value& value) {
  if (!IsWrapperShape(value)) return {};
  const std::vector<Value>& items = value.Items();
  WrapperTarget target{std::string(items[1].Text())};
  if (items[2].IsString()) {
    target.function = std::string(items[2].Text());
  } else {
    target.number = static_cast<int>(items[2].Number());
  }
  return target;
}

Value MakeWrapper(script::Interpreter& interpreter, const std::string& owner, Value target) {
  return interpreter.NewArray({Value("wrapper"), Value(owner), std::move(target)});
}

Value ScriptWrapValue(script::NativeCall& call) {
  const Value& target = call.Arg(0);
  // Game functions are tried first and stored by name, so wrapping one needs no running mod.
  if (const script::FunctionInfo* native = call.interpreter.NativeOf(target))
    return MakeWrapper(call.interpreter, std::string(kGameOwner), Value(native->signature.name));
  ModControl* control = TheModControl();
  ModRecord* mod = control ? control->Running() : nullptr;
  // A name is not looked up here; whether the mod has such a function shows when the wrapper is
  // called.
  const bool name = target.IsString() && !target.Text().empty();
  const bool number = target.IsNumeric() && target.Number() >= kModFunctionBase &&
                      std::floor(target.Number()) == target.Number() && target.Number() < 2147483647.0;
  if (!mod || (!name && !number)) {
    call.interpreter.RaiseError("ScriptWrap: expected a function of the game or of the mod");
    return {};
  }
  return MakeWrapper(call.interpreter, mod->id, target);
}

Value CallWrapper(const WrapperTarget& target, std::span<const Value> given) {
  std::array<Value, kScriptCallArguments> args;
  // The callee gets a fixed number of slots: those not given stay default Values, and arguments
  // past the last slot are dropped.
  for (std::size_t i = 0; i < given.size() && i < args.size(); ++i) args[i] = given[i];
  ModControl* control = TheModControl();
  if (!target.Valid() || !control) return {};
  if (target.owner == kGameOwner) {
    // A game function by its registered name, with its own argument checks skipped only where the
    // function tolerates any value: the eleven arguments go to it as a call from mod code would.
    const script::FunctionInfo* info = control->Interpreter().FindFunction(target.function);
    if (!info || !info->function) {
      Trace("Error: there is no game function named " + target.function + "!");
      return {};
    }
    const int acting = TheWorld().ActingInstance();
    // A negative limit means no upper bound, so all slots are passed; with a limit of 2 only the
    // first two are.
    const std::size_t count =
        info->signature.most < 0
            ? args.size()
            : std::min<std::size_t>(args.size(), static_cast<std::size_t>(info->signature.most));
    script::NativeCall call{control->Interpreter(),
                            std::span<const Value>(args.data(), count),
                            {acting ? acting : script::kNoInstance, acting ? acting : script::kNoInstance},
                            info->signature.name};
    return info->function(call);
  }
  const int position = control->ModFindIndex(target.owner);
  ModRecord* mod = control->ModAt(position);
  // A wrapper of a mod that is no longer active answers nothing.
  if (!mod) return {};
  Value result;
  if (control->ModCall(*mod, target.function, args, &result, target.number) != 3) return {};
  return result;
}

Value CallWrapper(const Value& wrapper, std::span<const Value> args) {
  return CallWrapper(WrapperTargetOf(wrapper), args);
}
