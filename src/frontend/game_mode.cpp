#include "frontend/game_mode.h"

#include "core/localization.h"
#include "save/save_slots.h"

std::string GetGamemodeName(double mode) { return Localize(GameModeNameKey(mode)); }

namespace {

std::function<std::optional<std::string>(int)>& ZoneNames() {
  static std::function<std::optional<std::string>(int)> names;
  return names;
}

bool CurrentZoneIs(std::string_view name) {
  const auto& names = ZoneNames();
  if (!names) return false;
  const std::optional<std::string> current = names(TheGame().zoneCurrent);
  return current && *current == name;
}

}  // namespace

void SetZoneNameLookup(std::function<std::optional<std::string>(int)> lookup) {
  ZoneNames() = std::move(lookup);
}

bool IsMainZone() { return CurrentZoneIs("main"); }
bool IsVoidZone() { return CurrentZoneIs("void"); }
