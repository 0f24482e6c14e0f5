#include "app/drive/drive_script_host.h"

#include "engine/runtime/kind.h"
#include "engine/runtime/reflection.h"
#include "objects/game_object.h"
#include "world/instance_registry.h"

namespace {

// `game` is numbered as the kind after the last real one, and its one instance with an id that no
// instance of the world has.
int GameKind() { return static_cast<int>(Kinds().size()); }
constexpr script::InstanceId kGameInstance = -2;

}  // namespace

std::optional<int> DriveScriptHost::FindKind(std::string_view name) const {
  if (name == "game") return GameKind();
  return world_.FindKind(name);
}

std::optional<int> DriveScriptHost::FindField(int kind, std::string_view name) const {
  return world_.FindField(kind, name);
}

script::Target DriveScriptHost::TargetOf(double number) const {
  if (number == GameKind()) return {script::Target::Type::Kind, GameKind()};
  if (number == kGameInstance) return {script::Target::Type::Instance, kGameInstance};
  return world_.TargetOf(number);
}

void DriveScriptHost::InstancesOf(int kind, std::vector<script::InstanceId>& out) const {
  if (kind == GameKind()) {
    out.push_back(kGameInstance);
    return;
  }
  world_.InstancesOf(kind, out);
  // A kind whose every instance is asleep out of view (a station the player walked away from) is still
  // read from the instance registry, so that a script can wait on what it is doing.
  if (!out.empty() || kind < 0 || kind >= GameKind()) return;
  const KindId id{kind};
  for (int i = 0; i < TrueInstanceNumber(id); ++i) {
    if (const GameObject* asleep = TrueInstanceFind(id, i)) out.push_back(asleep->Id());
  }
}

script::FieldAccess DriveScriptHost::ReadField(script::InstanceId instance, script::FieldName field,
                                               script::Value& out) {
  if (instance != kGameInstance) return world_.ReadField(instance, field, out);
  const FieldSlot slot = FindGlobal(field.name);
  if (!slot) return script::FieldAccess::NoField;
  out = SlotValue(slot);
  return script::FieldAccess::Ok;
}

script::FieldAccess DriveScriptHost::WriteField(script::InstanceId instance, script::FieldName field,
                                                const script::Value& value) {
  if (instance != kGameInstance) return world_.WriteField(instance, field, value);
  const FieldSlot slot = FindGlobal(field.name);
  if (!slot) return script::FieldAccess::NoField;
  return WriteSlot(slot, value);
}
