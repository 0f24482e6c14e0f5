/*
 * Converts JSON text to script values and back, and carries the active mods' save data to and from
 * a full save. FromJson and ToJson walk a value recursively and count its depth; JsonTextToMap and
 * MapToJsonText start them at depth 0. The save functions hold no state of their own: each asks
 * TheModControl anew. Without a control the lists of active mods are empty and applying entries
 * does nothing.
 */
#include "mods/mod_data.h"

#include <nlohmann/json.hpp>

#include "mods/mod_control.h"

using json = nlohmann::json;
using script::BoxKind;
using script::Value;

namespace {

// The outermost map has depth 0, so a value at depth 64 is still converted and one at 65 is not.
constexpr int kDepth = 64;

Value FromJson(script::Interpreter& interpreter, const json& node, int depth) {
  // Text nested too deep loses just the part below the limit, which becomes a default Value;
  // ToJson refuses the whole map instead.
  if (depth > kDepth) return {};
  switch (node.type()) {
    case json::value_t::object: {
      Value map = interpreter.CreateContainer(BoxKind::Map);
      for (const auto& [key, value] : node.items())
        interpreter.Containers().MapSet(map.Handle(), Value(key), FromJson(interpreter, value, depth + 1));
      return map;
    }
    case json::value_t::array: {
      std::vector<Value> items;
      for (const json& value : node) items.push_back(FromJson(interpreter, value, depth + 1));
      return interpreter.NewArray(std::move(items));
    }
    case json::value_t::string: return Value(node.get<std::string>());
    case json::value_t::boolean: return Value(node.get<bool>());
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    // Every number becomes a double, so whole numbers past 2^53 lose exactness: 9007199254740993
    // reads as 9007199254740992.
    case json::value_t::number_float: return Value(node.get<double>());
    // A JSON null ends here, the counterpart of the null that ToJson writes for Undefined.
    default: return {};
  }
}

bool ToJson(script::Interpreter& interpreter, const Value& value, json& out, int depth) {
  // This also ends a cycle: a map that holds itself goes one level deeper each time until the
  // limit fails it.
  if (depth > kDepth) return false;
  script::ContainerStore& store = interpreter.Containers();
  switch (value.Type()) {
    case script::ValueType::Undefined: out = nullptr; return true;
    case script::ValueType::Bool: out = value.Number() != 0; return true;
    // JSON has no NaN or infinity; dump() writes either as null.
    case script::ValueType::Number: out = value.Number(); return true;
    case script::ValueType::String: out = std::string(value.Text()); return true;
    case script::ValueType::Array: {
      out = json::array();
      for (const Value& item : value.Items()) {
        json element;
        if (!ToJson(interpreter, item, element, depth + 1)) return false;
        out.push_back(std::move(element));
      }
      return true;
    }
    case script::ValueType::Box: {
      if (!store.Exists(value.Kind(), value.Handle())) return false;
      if (value.Kind() == BoxKind::Map) {
        out = json::object();
        for (const Value& key : store.MapKeys(value.Handle())) {
          json element;
          const Value item = store.MapGet(value.Handle(), key).value_or(Value());
          if (!ToJson(interpreter, item, element, depth + 1)) return false;
          // JSON names are text, so a numeric key is written as its JSON number text. FromJson
          // makes string keys only, so it comes back as a string.
          out[key.IsString() ? std::string(key.Text()) : json(key.Number()).dump()] = std::move(element);
        }
        return true;
      }
      if (value.Kind() == BoxKind::List) {
        out = json::array();
        for (std::size_t i = 0; i < store.ListSize(value.Handle()); ++i) {
          json element;
          if (!ToJson(interpreter, store.ListGet(value.Handle(), i), element, depth + 1)) return false;
          out.push_back(std::move(element));
        }
        return true;
      }
      return false;
    }
    default: return false;
  }
}

}  // namespace

Value JsonTextToMap(script::Interpreter& interpreter, const std::string& text) {
  json parsed = json::parse(text, nullptr, false);
  // Broken or empty text, or JSON whose top level is not an object, gives an empty map, so the
  // caller gets a map in every case.
  if (parsed.is_discarded() || !parsed.is_object()) parsed = json::object();
  return FromJson(interpreter, parsed, 0);
}

std::optional<std::string> MapToJsonText(script::Interpreter& interpreter, std::int64_t map) {
  json out;
  if (!ToJson(interpreter, Value::Box(BoxKind::Map, map), out, 0)) {
    interpreter.RaiseError(
        "the map holds a value that cannot be saved (a grid, a cycle or too deep a nesting)");
    return std::nullopt;
  }
  return out.dump();
}

std::vector<std::pair<std::string, std::string>> ModSaveEntries() {
  std::vector<std::pair<std::string, std::string>> entries;
  if (const ModControl* control = TheModControl()) {
    for (const auto& mod : control->ActiveMods()) entries.emplace_back(mod->id, mod->saveData);
  }
  return entries;
}

std::vector<std::string> ActiveModIds() {
  std::vector<std::string> ids;
  if (const ModControl* control = TheModControl()) {
    for (const auto& mod : control->ActiveMods()) ids.push_back(mod->id);
  }
  return ids;
}

// An active mod without an entry keeps the save data it has; if an ID occurs twice, the first
// entry counts.
void ApplyModSaveEntries(const std::vector<std::pair<std::string, std::string>>& entries) {
  ModControl* control = TheModControl();
  if (!control) return;
  for (const auto& mod : control->ActiveMods()) {
    for (const auto& [id, data] : entries) {
      if (id == mod->id) {
        mod->saveData = data;
        break;
      }
    }
  }
}

std::vector<std::string> MissingMods(const std::vector<std::string>& savedIds) {
  std::vector<std::string> missing;
  const ModControl* control = TheModControl();
  for (const std::string& id : savedIds) {
    // Without a control no mod can be active, so every saved ID is reported.
    if (!control || !control->ModIsOnline(id)) missing.push_back(id);
  }
  return missing;
}
