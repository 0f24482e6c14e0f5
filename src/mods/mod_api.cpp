/*
 * Offers the game to mod scripts: it registers types, functions, constants and asset names on an
 * interpreter, which ModControl does once when it is created, before any mod is compiled. Each
 * native function is a signature, a small lambda and a script name; the lambda reads its arguments
 * by position and passes the work to the controller, the object, data or console code. Functions
 * that concern the calling mod find it through RunningMod and answer at once when there is none.
 * Globals come from two places, the game's listed ones and a map that the mods share, with the
 * sealed names held back from both.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "content/content_registry.h"
#include "core/game_options.h"
#include "engine/audio/audio.h"
#include "engine/base/color.h"
#include "engine/base/format.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/io/files.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/room.h"
#include "engine/runtime/script_host.h"
#include "engine/runtime/world.h"
#include "inventory/gain_item.h"
#include "mods/api/mod_api_tables.h"
#include "mods/api/mod_engine.h"
#include "mods/chat_console.h"
#include "mods/mod_control.h"
#include "mods/mod_data.h"
#include "mods/mod_host.h"
#include "mods/mod_objects.h"
#include "mods/mod_wrapper.h"
#include "mods/objModEnemy.h"

using json = nlohmann::json;
using script::NativeCall;
using script::Value;

namespace {

// Dereferences without a check, so it is for code that runs only while the controller exists.
// RunningMod is the one that copes without it.
ModControl& Control() { return *TheModControl(); }

// The running mod's record; nothing outside mod code, when the functions answer at once.
ModRecord* RunningMod() { return TheModControl() ? TheModControl()->Running() : nullptr; }

// Gives a readable text for any script value, for the log and for error messages.
std::string TextOf(const Value& value) {
  switch (value.Type()) {
    case script::ValueType::String: return std::string(value.Text());
    case script::ValueType::Undefined: return "undefined";
    case script::ValueType::Bool: return value.Number() != 0 ? "true" : "false";
    case script::ValueType::Number: {
      const double number = value.Number();
      // Whole numbers print without a fraction. The bound of 1e15 keeps the cast within the range
      // of long long, and infinity fails it; NaN already fails the comparison with its floor. Both
      // go to Format instead.
      if (std::floor(number) == number && std::abs(number) < 1e15)
        return std::to_string(static_cast<long long>(number));
      return Format("{}", number);
    }
    case script::ValueType::Array: {
      std::string text = "[";
      // At most 64 items are shown, and nested arrays go through the same function: an array of 1
      // and an array of 2 and 3 reads "[1, [2, 3]]".
      for (std::size_t i = 0; i < value.Items().size() && i < 64; ++i)
        text += (i ? ", " : "") + TextOf(value.Items()[i]);
      return text + "]";
    }
    // Other kinds of value are shown by their handle number between angle brackets.
    default: return "<" + std::to_string(value.Handle()) + ">";
  }
}

// Globals that mods made themselves, beside the game's own listed ones.
std::map<std::string, Value, std::less<>>& ModGlobals() {
  // One map for all mods, keyed by the name alone: a global that one mod sets can be read and
  // overwritten by another.
  static std::map<std::string, Value, std::less<>> globals;
  return globals;
}

// A reference kind that was given: "map", "list" or "grid"; any other, undefined included, raises the
// error and gives nothing.
std::optional<std::optional<script::BoxKind>> RefKind(NativeCall& call, const Value& kind) {
  // A value that is no string is turned into text first, so that the error can quote it; undefined
  // then reads as "undefined".
  const std::string text = kind.IsString() ? std::string(kind.Text()) : TextOf(kind);
  if (text == "map") return std::optional(script::BoxKind::Map);
  if (text == "list") return std::optional(script::BoxKind::List);
  if (text == "grid") return std::optional(script::BoxKind::Grid);
  call.interpreter.RaiseError("`" + std::string(call.name) + "` - Unknown ref type: \"" + text + "\"");
  return std::nullopt;
}

// A function that the interpreter refuses is traced and left out, and the registration of the
// others goes on. Argument positions in the lambda must agree with the order in the signature.
void Register(script::Interpreter& interpreter, std::string_view signature, script::NativeFunction function,
              std::string script) {
  const std::string error = interpreter.RegisterFunction(signature, std::move(function), std::move(script));
  if (!error.empty()) Trace("The function " + std::string(signature) + " was not offered to mods: " + error);
}

}  // namespace

// Types come first, because the signatures below name "?bool" and "ScriptWrapper". The tables of
// constants, built-in functions and engine functions follow, then the functions, constants and
// asset names registered here.
void ModApiInit(script::Interpreter& interpreter) {
  // The game's own type names, before any table is built. A wrapper must have its three entries.
  interpreter.RegisterType("?bool",
                           {.numbers = true, .undefined = true, .expectation = "Expected a number or null"});
  interpreter.RegisterType(
      "ScriptWrapper",
      {.arrays = true, .expectation = "Expected a script wrapper", .arrayShape = IsWrapperShape});
  interpreter.RegisterType("?ScriptWrapper", {.arrays = true,
                                              .undefined = true,
                                              .expectation = "Expected a script wrapper or null",
                                              .arrayShape = IsWrapperShape});

  ModConstantInit(interpreter);
  ModVEXLInit(interpreter);
  ModFunctionInit(interpreter);

  // --- The registry and calls (lifecycle and wrappers) ---
  Register(
      interpreter, "::ModFind(name:string)",
      [](NativeCall& call) -> Value {
        // Looks up the display name and answers with the mod's ID, a text. Failure is the number
        // -1, not undefined.
        const auto id = Control().ModFind(call.Text(0));
        return id ? Value(*id) : Value(-1);
      },
      "ModFind");
  Register(
      interpreter, "::ModIsOnline(modID:string)",
      [](NativeCall& call) -> Value { return Control().ModIsOnline(call.Text(0)); }, "ModIsOnline");
  Register(
      interpreter, "::ScriptWrap(script:any)", [](NativeCall& call) { return ScriptWrapValue(call); },
      "ScriptWrap");
  Register(
      interpreter, "::ScriptCall(script:ScriptWrapper)",
      [](NativeCall& call) { return CallWrapper(call.Arg(0), {}); }, "ScriptCall");
  Register(
      interpreter, "::ModGlobalGet(modID:string, name:string)",
      [](NativeCall& call) -> Value {
        ModControl& control = Control();
        // An unknown ID gives position -1, which ModAt turns into null. A missing mod and a
        // missing global therefore both read as undefined.
        ModRecord* mod = control.ModAt(control.ModFindIndex(call.Text(0)));
        if (!mod) return {};
        return control.Interpreter().Global(mod->program, call.Text(1)).value_or(Value());
      },
      "ModGlobalGet");
  Register(
      interpreter, "::ModFunctionGet(modID:string, name:string)",
      [](NativeCall& call) -> Value {
        ModControl& control = Control();
        // Only the mod is looked up here. Whether it has a function of that name is not tested at
        // this point.
        if (control.ModFindIndex(call.Text(0)) < 0) return {};
        return MakeWrapper(call.interpreter, call.Text(0), Value(call.Text(1)));
      },
      "ModFunctionGet");

  // --- Mod-made objects ---
  Register(
      interpreter, "::ModObjectSpawn(x:number, y:number, depth:number)",
      [](NativeCall& call) -> Value {
        return ModObjectSpawn(call.Number(0), call.Number(1), call.Number(2), false);
      },
      "ModObjectSpawn");
  Register(
      interpreter, "::ModObjectSpawnPersistent(x:number, y:number, depth:number)",
      [](NativeCall& call) -> Value {
        // Differs from ModObjectSpawn in the last argument alone, which asks for a persistent
        // object.
        return ModObjectSpawn(call.Number(0), call.Number(1), call.Number(2), true);
      },
      "ModObjectSpawnPersistent");
  Register(
      interpreter, "::InstanceAssignMethod(id:number, event:string, method:ScriptWrapper, ?runDefault:bool)",
      [](NativeCall& call) -> Value {
        // With three arguments the default behaviour still runs; only a fourth argument that is
        // false turns it off.
        InstanceAssignMethod(call.Number(0), call.Text(1), call.Arg(2),
                             call.Count() < 4 || call.Arg(3).Truthy());
        return {};
      },
      "InstanceAssignMethod");
  Register(
      interpreter, "::InstanceAddVariable(id:number, ...name:string)",
      [](NativeCall& call) -> Value {
        std::vector<std::string> names;
        // Argument 0 is the instance, so the names start at 1. Adding and removing share
        // InstanceFlagVariables and differ in its last argument.
        for (std::size_t i = 1; i < call.Count(); ++i) names.push_back(call.Text(i));
        InstanceFlagVariables(call.Number(0), names, true);
        return {};
      },
      "InstanceAddVariable");
  Register(
      interpreter, "::InstanceRemoveVariable(id:number, ...name:string)",
      [](NativeCall& call) -> Value {
        std::vector<std::string> names;
        for (std::size_t i = 1; i < call.Count(); ++i) names.push_back(call.Text(i));
        InstanceFlagVariables(call.Number(0), names, false);
        return {};
      },
      "InstanceRemoveVariable");

  Register(
      interpreter, "::ModEnemySpawn(x:number, y:number, depth:number, enemy:number)",
      [](NativeCall& call) -> Value {
        return ModEnemySpawn(call.Number(0), call.Number(1), call.Number(2), call.Number(3));
      },
      "ModEnemySpawn");
  Register(
      interpreter, "::ModNPCSpawn(x:number, y:number, depth:number, npc:number)",
      [](NativeCall& call) -> Value {
        return ModNPCSpawn(call.Number(0), call.Number(1), call.Number(2), call.Number(3));
      },
      "ModNPCSpawn");

  // --- Save data, settings, options and the log ---
  Register(
      interpreter, "::ModSaveDataFetch()",
      [](NativeCall& call) -> Value {
        // The record holds the save data as JSON text, and each fetch makes a map from that text.
        // Changes to the map reach the record through ModSaveDataSubmit.
        ModRecord* mod = RunningMod();
        return mod ? JsonTextToMap(call.interpreter, mod->saveData) : Value();
      },
      "ModSaveDataFetch");
  Register(
      interpreter, "::ModSaveDataSubmit(map:any)",
      [](NativeCall& call) -> Value {
        ModRecord* mod = RunningMod();
        if (!mod) return {};
        const std::int64_t map = call.interpreter.Unbox(call.Arg(0), script::BoxKind::Map);
        // A negative handle means that the argument was no map. Here, and when the map cannot be
        // turned into JSON, the former save data stays.
        if (map < 0) return {};
        if (auto text = MapToJsonText(call.interpreter, map)) mod->saveData = *text;
        return {};
      },
      "ModSaveDataSubmit");
  Register(
      interpreter, "::ModSettingsFetch()",
      [](NativeCall& call) -> Value {
        ModRecord* mod = RunningMod();
        if (!mod || mod->folder.empty()) return {};
        std::ifstream in(std::filesystem::path(mod->folder) / "modSettings.json", std::ios::binary);
        if (!in) return {};
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The false argument makes a syntax error come back as a discarded value instead of an
        // exception. The top level must be an object, so a file that holds just an array gives
        // undefined.
        const json parsed = json::parse(text, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) return {};
        return JsonTextToMap(call.interpreter, text);
      },
      "ModSettingsFetch");
  Register(
      interpreter, "::ModSettingsSubmit(map:any)",
      [](NativeCall& call) -> Value {
        ModRecord* mod = RunningMod();
        // Every failure answers false, unlike the fetch, which answers undefined.
        if (!mod || mod->folder.empty()) return false;
        const std::int64_t map = call.interpreter.Unbox(call.Arg(0), script::BoxKind::Map);
        if (map < 0) return false;
        // Converted before the file is opened, because opening truncates it: a map that cannot be
        // converted leaves the old settings in place.
        const auto text = MapToJsonText(call.interpreter, map);
        if (!text) return false;
        std::ofstream out(std::filesystem::path(mod->folder) / "modSettings.json",
                          std::ios::binary | std::ios::trunc);
        out << *text;
        return static_cast<bool>(out);
      },
      "ModSettingsSubmit");
  Register(
      interpreter, "::OptionsGet(option:number)",
      [](NativeCall& call) -> Value {
        const double slot = call.Number(0);
        // Only whole numbers from 0 up to, but not including, kOptionSlots pass. A slot of -1 or
        // 2.5 gives undefined, and so does NaN, which differs from its own floor; the cast below
        // needs that.
        if (slot < 0 || slot >= kOptionSlots || slot != std::floor(slot)) return {};
        const OptionValue value = OptionSlot(GameOptions(), static_cast<int>(slot));
        // A slot holds either a text or a number, and the script gets it in that type.
        if (const auto* text = std::get_if<std::string>(&value)) return Value(*text);
        return Value(std::get<double>(value));
      },
      "OptionsGet");
  Register(
      interpreter, "::Trace(value:any)",
      [](NativeCall& call) -> Value {
        Trace(TextOf(call.Arg(0)));
        return {};
      },
      "Trace");
  Register(
      interpreter, "::TraceColored(value:any, colour:number)",
      [](NativeCall& call) -> Value {
        Trace(TextOf(call.Arg(0)));
        return {};
      },
      "TraceColored");

  // --- The chat console ---
  Register(
      interpreter, "::CommandCreate(commandName:string, cheat:number, script:array, ?...arg:?string)",
      [](NativeCall& call) -> Value {
        // An argument's name may be left undefined; it stands as a blank in the list.
        std::vector<std::string> hints;
        // Hints start at the fourth argument. With "amount" and undefined given there, the list is
        // "amount" and a blank, so later hints keep their places.
        for (std::size_t i = 3; i < call.Count(); ++i)
          hints.push_back(call.Arg(i).IsString() ? std::string(call.Text(i)) : std::string());
        CommandCreate(call.Text(0), call.Number(1) != 0, WrapperTargetOf(call.Arg(2)), hints);
        return {};
      },
      "CommandCreate");

  // --- Global variables: the game's listed globals and the mods' own. The fields that steer files,
  // slots and rooms, and the game's mode, cheat and purity flags, are neither read nor written. ---
  Register(
      interpreter, "variable_global_exists(name:string)",
      [](NativeCall& call) -> Value {
        const std::string name = call.Text(0);
        // A sealed name looks as if it did not exist. Reading it gives undefined and writing it
        // gives false, in each case before either store is searched.
        if (ModSealedGlobal(name)) return false;
        return static_cast<bool>(FindGlobal(name)) || ModGlobals().contains(name);
      },
      "variable_global_exists");
  Register(
      interpreter, "variable_global_get(name:string, ?kind:?string)",
      [](NativeCall& call) -> Value {
        const std::string name = call.Text(0);
        if (ModSealedGlobal(name)) return {};
        Value value;
        // The game's own globals come first, so a mod's global of the same name can never hide one
        // of them.
        if (const FieldSlot slot = FindGlobal(name)) {
          value = SlotValue(slot);
        } else if (const auto found = ModGlobals().find(name); found != ModGlobals().end()) {
          value = found->second;
        } else {
          return {};
        }
        // Without a kind the stored value goes out as it is, which for a container is its plain
        // handle number.
        if (call.Count() < 2) return value;
        const auto kind = RefKind(call, call.Arg(1));
        if (!kind) return {};
        if (!*kind) return value;
        // Only a live container of that kind is handed out as one.
        const bool live = value.IsNumeric() && call.interpreter.Containers().Exists(
                                                   **kind, static_cast<std::int64_t>(value.Number()));
        if (!live) {
          call.interpreter.RaiseError("`variable_global_get` - " + name + " holds no live " +
                                      TextOf(call.Arg(1)));
          return {};
        }
        // The stored number becomes a typed reference, the reverse of what variable_global_set
        // does when it is given a kind.
        return call.interpreter.Box(**kind, static_cast<std::int64_t>(value.Number()));
      },
      "variable_global_get");
  Register(
      interpreter, "variable_global_set(name:string, value:any, ?kind:?string)",
      [](NativeCall& call) -> Value {
        const std::string name = call.Text(0);
        if (ModSealedGlobal(name)) return false;
        Value value = call.Arg(1);
        if (call.Count() >= 3) {
          const auto kind = RefKind(call, call.Arg(2));
          // An unknown kind or a value that is no live container of it stores nothing.
          if (!kind) return {};
          if (*kind) {
            // The reference is reduced to its handle, so the global holds a number. Setting
            // "chest" with kind "map" stores that number, and getting "chest" with kind "map"
            // boxes it again.
            const std::int64_t handle = call.interpreter.Unbox(value, **kind);
            if (handle < 0) return {};
            value = Value(static_cast<double>(handle));
          }
        }
        if (const FieldSlot slot = FindGlobal(name)) {
          // The slot decides whether it can take the value; a refusal becomes a script error in
          // the calling mod.
          if (WriteSlot(slot, value) != script::FieldAccess::Ok)
            call.interpreter.RaiseError("`variable_global_set` - " + name + " cannot hold that value");
          return {};
        }
        // A name that the game does not list makes a new entry in the shared map or overwrites the
        // one already there.
        ModGlobals()[name] = std::move(value);
        return {};
      },
      "variable_global_set");

  // The alignments that draw_set_halign and draw_set_valign take.
  for (const auto& [name, value] : {std::pair{"fa_left", 0},
                                    {"fa_center", 1},
                                    {"fa_right", 2},
                                    {"fa_top", 0},
                                    {"fa_middle", 1},
                                    {"fa_bottom", 2}})
    interpreter.RegisterConstant(name, Value(value));

  // Asset names: every sprite and sound from number 0 while they exist, the tilesets and the rooms, so
  // that mod code names them as `sprTree` or `rmGame`. Kinds are named through the world itself.
  for (int sprite = 0; SpriteExists(SpriteId{sprite}); ++sprite)
    interpreter.RegisterAsset(GetSprite(SpriteId{sprite}).name, sprite);
  // As with the sprites, the first number without an asset ends the loop, so the numbers must run
  // without gaps. Tilesets and rooms have a count instead.
  for (int sound = 0; SoundExists(SoundId{sound}); ++sound)
    interpreter.RegisterAsset(SoundName(SoundId{sound}), sound);
  for (int tileset = 0; tileset < TilesetCount(); ++tileset)
    interpreter.RegisterAsset(GetTileset(TilesetId{tileset}).name, tileset);
  for (int room = 0; room < TheRooms().Count(); ++room) {
    // A number within the count may still have no room data; it is passed over and the rest keep
    // their own numbers.
    if (const RoomData* data = TheRooms().Get(room)) interpreter.RegisterAsset(data->name, room);
  }
}
