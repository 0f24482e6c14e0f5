/*
 * Makes SaveIDs by joining the letters of a prefix and of a name with a point, and keeps the table
 * that turns them back into ids.
 */
#include "content/save_id.h"

#include "mods/mod_scope.h"

namespace {

void AppendLetters(std::string& out, std::string_view text) {
  for (const char c : text) {
    // Digits and spaces go too, so "Trader" and "Trader 2" give the same letters.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) out += c;
  }
}

}  // namespace

std::string SaveIdConstruct(std::string_view name) {
  return SaveIdConstruct(InsideMod() ? RunningModId() : kGameSource, name);
}

std::string SaveIdConstruct(std::string_view prefix, std::string_view name) {
  std::string saveId;
  AppendLetters(saveId, prefix);
  saveId += '.';
  AppendLetters(saveId, name);
  return saveId;
}

SaveIdMap::SaveIdMap(Seed seed) {
  if (seed == Seed::NoneEntry) ids_["."] = kNone;
}

std::optional<int> SaveIdMap::Find(const std::string& saveId) const {
  const auto found = ids_.find(saveId);
  if (found == ids_.end()) return std::nullopt;
  return found->second;
}
