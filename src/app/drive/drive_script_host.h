#pragma once

#include <memory>

#include "engine/runtime/script_host.h"

// What drive expressions see: the world as mods see it, plus `game`, which stands for the game-wide
// globals: `game.saveFile` reads or writes the field of that name in whichever global struct lists it.
class DriveScriptHost final : public script::ScriptHost {
 public:
  std::optional<int> FindKind(std::string_view name) const override;
  std::optional<int> FindField(int kind, std::string_view name) const override;
  script::Target TargetOf(double number) const override;
  void InstancesOf(int kind, std::vector<script::InstanceId>& out) const override;
  script::FieldAccess ReadField(script::InstanceId instance, script::FieldName field,
                                script::Value& out) override;
  script::FieldAccess WriteField(script::InstanceId instance, script::FieldName field,
                                 const script::Value& value) override;

 private:
  WorldScriptHost world_;
};
