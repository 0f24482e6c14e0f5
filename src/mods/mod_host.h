#pragma once

#include "engine/runtime/script_host.h"

// The world as mod code reaches it: the drive tool's view, less the fields that steer files, save slots
// and room changes. Mod code neither reads nor writes those; a write names the field in its error.
class ModScriptHost final : public WorldScriptHost {
 public:
  script::FieldAccess ReadField(script::InstanceId instance, script::FieldName field,
                                script::Value& out) override;
  script::FieldAccess WriteField(script::InstanceId instance, script::FieldName field,
                                 const script::Value& value) override;
};

ModScriptHost& TheModScriptHost();

// Whether a field of an instance of that kind, or a game-wide field ("GameState.saveFile" or the bare
// name), is kept from mods.
bool ModSealedField(int kind, std::string_view field);
bool ModSealedGlobal(std::string_view name);
