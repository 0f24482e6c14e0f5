#include "engine/runtime/id_table.h"

void IdTable::Set(int id, Instance* instance) {
  if (id <= 0 || !instance) return;
  // At most half full, markers counted, so that a probe soon meets an empty slot.
  if ((used_ + 1) * 2 > slots_.size()) Rebuild();
  std::size_t erased = slots_.size();
  for (std::size_t i = Home(id);; i = (i + 1) & mask_) {
    Slot& slot = slots_[i];
    if (slot.id == id) {
      slot.instance = instance;
      return;
    }
    if (slot.id == kErased && erased == slots_.size()) erased = i;
    if (slot.id == kEmpty) {
      if (erased != slots_.size()) {
        i = erased;
      } else {
        ++used_;
      }
      slots_[i] = {id, instance};
      ++live_;
      return;
    }
  }
}

void IdTable::Erase(int id) {
  if (id <= 0 || slots_.empty()) return;
  for (std::size_t i = Home(id);; i = (i + 1) & mask_) {
    Slot& slot = slots_[i];
    if (slot.id == id) {
      slot = {kErased, nullptr};
      --live_;
      return;
    }
    if (slot.id == kEmpty) return;
  }
}

void IdTable::Rebuild() {
  // A quarter full after the rebuild, whatever the markers took before.
  std::size_t size = 16;
  int bits = 4;
  while (size < 4 * (live_ + 1)) size *= 2, ++bits;
  std::vector<Slot> old(size);
  old.swap(slots_);
  mask_ = size - 1;
  shift_ = 64 - bits;
  live_ = used_ = 0;
  for (const Slot& slot : old) {
    if (slot.id > 0) Set(slot.id, slot.instance);
  }
}
