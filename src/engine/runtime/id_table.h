#pragma once

#include <cstdint>
#include <vector>

class Instance;

// The instances by id, for `Find` and every `Ref` read: an open table probed from a spot that the id
// scatters to, so a lookup mostly reads one slot and follows no pointer. Ids are never reused and only
// ids above 0 are kept; a gone id leaves a marker that the next rebuild clears, and the table is rebuilt
// to a size set by the ids it holds, so a long game's churn of ids does not make it grow.
class IdTable {
 public:
  Instance* Find(int id) const {
    if (id <= 0 || slots_.empty()) return nullptr;
    for (std::size_t i = Home(id);; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.id == id) return slot.instance;
      if (slot.id == kEmpty) return nullptr;
    }
  }
  bool Contains(int id) const { return Find(id) != nullptr; }
  // Keeps `instance` (not null) under the id, replacing what was there.
  void Set(int id, Instance* instance);
  void Erase(int id);
  std::size_t Size() const { return live_; }
  std::size_t Capacity() const { return slots_.size(); }

 private:
  static constexpr int kEmpty = 0;
  static constexpr int kErased = -1;
  struct Slot {
    int id = kEmpty;
    Instance* instance = nullptr;
  };

  std::size_t Home(int id) const {
    return static_cast<std::size_t>(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  void Rebuild();

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  int shift_ = 64;
  // Slots holding an id, and those holding an id or the marker of one erased.
  std::size_t live_ = 0;
  std::size_t used_ = 0;
};
