#include "inventory/inventory.h"

#include <array>

namespace {

constexpr int kSlots = 40;
constexpr int kStartingSize = 16;

struct Slot {
  int item = kNoItem;
  int count = 0;
};

struct Inventory {
  std::array<Slot, kSlots> slots;
  int inventorySize = kStartingSize;
};

Inventory& TheInventory() {
  static Inventory inventory;
  return inventory;
}

Slot* SlotOf(Item item) {
  Inventory& inventory = TheInventory();
  for (int i = 0; i < inventory.inventorySize; ++i) {
    if (inventory.slots[i].item == ToId(item)) return &inventory.slots[i];
  }
  return nullptr;
}

}  // namespace

int ItemCount(Item item) {
  const Slot* slot = SlotOf(item);
  return slot ? slot->count : 0;
}

bool RemoveItem(Item item, int count) {
  Slot* slot = SlotOf(item);
  if (count <= 0) return true;
  if (!slot || slot->count < count) return false;
  slot->count -= count;
  if (slot->count == 0) slot->item = kNoItem;
  return true;
}

bool GainItem(Item item, int count) {
  if (count <= 0) return true;
  Slot* slot = SlotOf(item);
  Inventory& inventory = TheInventory();
  for (int i = 0; !slot && i < inventory.inventorySize; ++i) {
    if (inventory.slots[i].item == kNoItem) slot = &inventory.slots[i];
  }
  if (!slot) return false;
  slot->item = ToId(item);
  slot->count += count;
  return true;
}
