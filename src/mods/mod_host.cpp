/*
 * Keeps a fixed set of fields from mod code by standing in front of WorldScriptHost. ReadField and
 * WriteField turn the instance into its kind, test the field against the sealed table, and pass
 * the request on when it is not sealed. ModSealedGlobal is the matching test for game-wide names,
 * left to callers to apply.
 */
#include "mods/mod_host.h"

#include <array>

#include "engine/runtime/kind.h"
#include "engine/runtime/world.h"

namespace {

struct SealedField {
  std::string_view kind;
  std::string_view field;
};

// Each of these names a file, a save slot or a room or zone to go to: a mod that could set them could
// write, delete or load where the game never would.
constexpr std::array<SealedField, 4> kSealedFields = {{
    {"objScreenshot", "capturePath"},
    {"objTransition", "target"},
    {"objTransition", "targetIsZone"},
    {"objScreenshot", "isActive"},
}};

constexpr std::array<std::string_view, 13> kSealedGlobals = {
    "saveFile",    "zoneLoadTarget", "roomGotoTarget", "doNotSave",    "firstBootup",
    "isPure",      "cheatsEnabled",  "gameMode",       "gameModifier", "chatCheats",
    "zoneCurrent", "zoneIndex",      "loadedGame"};

// Also matches through the ancestors, so sealing a field of one kind seals it in the kinds derived
// from it. An index out of range, such as the -1 of KindOfInstance, matches nothing.
bool KindIs(int kind, std::string_view name) {
  if (kind < 0 || kind >= static_cast<int>(Kinds().size())) return false;
  const KindInfo& info = Kinds()[kind];
  if (info.name == name) return true;
  for (const KindId ancestor : info.ancestors) {
    if (GetKind(ancestor).name == name) return true;
  }
  return false;
}

int KindOfInstance(script::InstanceId id) {
  // The range is tested before the cast to int; a larger id cut down by the cast could name
  // another instance.
  if (id < kFirstInstanceId || id > INT32_MAX) return -1;
  const Instance* instance = TheWorld().Find(static_cast<int>(id));
  return instance ? instance->Kind().index : -1;
}

}  // namespace

bool ModSealedField(int kind, std::string_view field) {
  for (const SealedField& sealed : kSealedFields) {
    // The field name is compared first, so the walk through the ancestors runs just for the few
    // names in the table.
    if (sealed.field == field && KindIs(kind, sealed.kind)) return true;
  }
  return false;
}

bool ModSealedGlobal(std::string_view name) {
  // Only the part after the last dot counts: "GameState.saveFile" has its dot at 9 and is tested
  // as "saveFile". A name without a dot is tested whole.
  const auto dot = name.rfind('.');
  const std::string_view field = dot == std::string_view::npos ? name : name.substr(dot + 1);
  for (const std::string_view sealed : kSealedGlobals) {
    if (sealed == field) return true;
  }
  return false;
}

script::FieldAccess ModScriptHost::ReadField(script::InstanceId instance, script::FieldName field,
                                             script::Value& out) {
  if (ModSealedField(KindOfInstance(instance), field.name)) return script::FieldAccess::NoField;
  return WorldScriptHost::ReadField(instance, field, out);
}

script::FieldAccess ModScriptHost::WriteField(script::InstanceId instance, script::FieldName field,
                                              const script::Value& value) {
  if (ModSealedField(KindOfInstance(instance), field.name)) return script::FieldAccess::WrongType;
  return WorldScriptHost::WriteField(instance, field, value);
}

ModScriptHost& TheModScriptHost() {
  static ModScriptHost host;
  return host;
}
