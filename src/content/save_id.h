#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// Saves and network snapshots never hold content ids, which shift when mods add records; they hold each
// record's SaveID, "Tillwick.IronOre" or "SomeMod.bigbat", and translate it back when they are read.

// The letters A to Z and a to z of the prefix ("Tillwick", or the running mod's ID inside mod code), a
// point, and the letters of `name`; everything else is dropped.
std::string SaveIdConstruct(std::string_view name);
// The same with a prefix of the caller's choosing, whoever's code is running.
std::string SaveIdConstruct(std::string_view prefix, std::string_view name);

// The owner of the game's own content, and the prefix of its SaveIDs.
inline constexpr std::string_view kGameSource = "Tillwick";

// SaveID to id for one kind of record. Most kinds read "." as "none" (-4), which is how a save writes a
// reference that holds no record.
class SaveIdMap {
 public:
  static constexpr int kNone = -4;
  enum class Seed { NoneEntry, Empty };

  SaveIdMap() : SaveIdMap(Seed::NoneEntry) {}
  explicit SaveIdMap(Seed seed);

  void Set(const std::string& saveId, int id) { ids_[saveId] = id; }
  bool Contains(const std::string& saveId) const { return ids_.count(saveId) > 0; }
  // The id, kNone for ".", or nothing for a SaveID that no record has.
  std::optional<int> Find(const std::string& saveId) const;
  std::size_t Size() const { return ids_.size(); }

 private:
  std::unordered_map<std::string, int> ids_;
};
