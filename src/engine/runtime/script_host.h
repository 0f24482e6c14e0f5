#pragma once

#include "engine/script/host.h"

// The world as mod code and the drive tool's expressions see it: kinds by name, instances by id, and
// their fields through reflection. `objPlayer.hp` reads the first player's field; writing a field that
// a class does not list adds a variable of the mod's own to that instance.
class WorldScriptHost : public script::ScriptHost {
 public:
  std::optional<int> FindKind(std::string_view name) const override;
  std::optional<int> FindField(int kind, std::string_view name) const override;
  script::Target TargetOf(double number) const override;
  void InstancesOf(int kind, std::vector<script::InstanceId>& out) const override;
  script::FieldAccess ReadField(script::InstanceId instance, script::FieldName field,
                                script::Value& out) override;
  script::FieldAccess WriteField(script::InstanceId instance, script::FieldName field,
                                 const script::Value& value) override;
};

class FieldSlot;
// A listed field as mod code sees it: text, a list of numbers, a bool or a number.
script::Value SlotValue(const FieldSlot& slot);
// Writes a value of the field's own type; any other changes nothing.
script::FieldAccess WriteSlot(const FieldSlot& slot, const script::Value& value);
