#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "inventory/holdings.h"

// Things that hold item slots for the player: vaults, the shared chest, and the stock of the market and
// the trader. Their kinds derive from StorageOwner besides their kind parent. Only vaults count as the
// player's own holdings: counting, taking and the routing of picked-up items visit them.

inline constexpr int kStorageSlots = 9;

struct StorageSlot {
  int item = kNoItem;
  // The count, or the stock left for sale.
  int count = 0;
  // Vault and shared chest: the item the slot is reserved for, or kNoItem. Market and trader: the unit
  // price in coins.
  int lock = kNoItem;
  friend bool operator==(const StorageSlot&, const StorageSlot&) = default;
};

class StorageOwner {
 public:
  virtual ~StorageOwner() = default;
  virtual bool IsVault() const { return false; }
  // Whether a slot reserved for one item refuses every other: the vault's and the shared chest's.
  virtual bool KeepsLocks() const { return IsVault(); }

  std::array<StorageSlot, kStorageSlots> slot{};
  // The slots in use, from the front.
  int maxSlots = 0;

  std::span<StorageSlot> Used() { return {slot.data(), UsedCount()}; }
  std::span<const StorageSlot> Used() const { return {slot.data(), UsedCount()}; }

 private:
  std::size_t UsedCount() const { return static_cast<std::size_t>(std::clamp(maxSlots, 0, kStorageSlots)); }
};

// Every vault of the room, culled ones included, in the order they were made.
std::vector<StorageOwner*> Vaults();
