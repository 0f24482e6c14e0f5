/*
 * Counts, removes and sorts what the player carries, working on the player's own slots through
 * references fetched anew on each call. Counting and removal go through the grid before the
 * vaults, and coins branch off to their counter before any slot is read. Item records decide what
 * can be placed, sown or eaten. Without a local carrier, the functions that change something do
 * nothing.
 */
#include "inventory/inventory.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "content/content_registry.h"
#include "content/item_ids.h"
#include "inventory/droids.h"
#include "inventory/storage.h"
#include "inventory/toolbar.h"
#include "objects/creatures/parEntity.h"
#include "objects/player_find.h"

namespace {

// An id without a record yields None, so it counts as neither placeable nor a seed.
ItemSubType SubTypeOf(int item) {
  const ItemRecord* record = GameItem(item);
  return record ? record->subType : ItemSubType::None;
}

}  // namespace

bool HasEmptySlot(int item) {
  auto holdings = LocalHoldings();
  if (!holdings) return false;
  return std::ranges::any_of(holdings->Usable(), [&](const InventorySlot& slot) {
    return slot.item == kNoItem || slot.item == item;
  });
}

bool HasEmptySlot(int item, const StorageOwner& owner) {
  return std::ranges::any_of(owner.Used(), [&](const StorageSlot& slot) {
    // Both halves must hold: an empty slot locked to another item is refused.
    return (slot.item == kNoItem || slot.item == item) && (slot.lock == kNoItem || slot.lock == item);
  });
}

int ItemCount(int item, std::span<StorageOwner* const> vaults) {
  if (item == ToId(Item::Droid)) return static_cast<int>(FollowingDroids().size()) + AssignedDroids();
  auto holdings = LocalHoldings();
  if (!holdings) return 0;
  // Coins can be fractional; 12.7 counts as 12.
  if (item == ToId(Item::Coin)) return static_cast<int>(std::floor(holdings->coins));
  int count = 0;
  for (const InventorySlot& slot : holdings->Usable()) {
    if (slot.item == item) count += slot.count;
  }
  for (StorageOwner* owner : vaults) {
    for (const StorageSlot& slot : owner->Used()) {
      if (slot.item == item) count += slot.count;
    }
  }
  return count;
}

int ItemCount(int item, bool vault) {
  return vault ? ItemCount(item, Vaults()) : ItemCount(item, std::span<StorageOwner* const>{});
}

void RemoveItem(int item, int quantity) {
  auto holdings = LocalHoldings();
  // Taking less than nothing would give.
  if (!holdings || quantity <= 0) return;
  if (item == ToId(Item::Coin)) {
    holdings->coins -= quantity;
    return;
  }
  int remaining = quantity;
  for (InventorySlot& slot : holdings->Usable()) {
    if (slot.item == item) {
      // Removing 5 from stacks of 3 and 4 takes 3, then 2, which leaves 2 in the second.
      const int taken = std::min(remaining, slot.count);
      slot.count -= taken;
      remaining -= taken;
      if (slot.count <= 0) {
        slot = {};
        ToolbarRemove(item);
      }
    }
    // Once the grid has covered the quantity, the vaults stay untouched.
    if (remaining <= 0) {
      ToolbarRefresh();
      return;
    }
  }
  for (StorageOwner* owner : Vaults()) {
    for (StorageSlot& slot : owner->Used()) {
      if (remaining <= 0) return;
      if (slot.item != item) continue;
      const int taken = std::min(remaining, slot.count);
      slot.count -= taken;
      remaining -= taken;
      if (slot.count <= 0) {
        // Fields are cleared singly because resetting the whole slot, as the grid does, would
        // overwrite its lock too.
        slot.item = kNoItem;
        slot.count = 0;
      }
    }
  }
}

void InventorySort() {
  auto holdings = LocalHoldings();
  if (!holdings) return;
  // Sorting the whole array is fine because slots beyond the usable size are empty and sink to the
  // end. Stacks with equal ids keep their order and are not merged.
  std::ranges::stable_sort(holdings->inventory, std::greater{}, &InventorySlot::item);
}

bool ItemIsPlaceable(int item) {
  const ItemSubType subType = SubTypeOf(item);
  return subType == ItemSubType::Structure || subType == ItemSubType::Tile;
}

bool IsSeed(int item) { return SubTypeOf(item) == ItemSubType::Seed; }

bool ItemCanBeConsumed(int item) {
  const ItemRecord* record = GameItem(item);
  const double healing = record ? record->healing : 0;
  const double energy = record ? record->energy : 0;
  // Decided before the player is looked up, so such items pass even without one.
  if (healing <= 0 && energy <= 0) return true;
  parEntity* player = PlayerFind(0);
  auto holdings = LocalHoldings();
  if (!player || !holdings) return false;
  if (healing > 0 && player->hp < player->hpMax) return true;
  // With a maximum of 100, energy 80 and a pending meal raising it to 100, another meal is
  // refused.
  return energy > 0 && holdings->energy < holdings->energyMax && holdings->eat < holdings->energyMax;
}

Color GetDyeColour(int item) {
  static constexpr Color kDyes[] = {
      {70, 112, 230}, {97, 218, 207},  {139, 208, 74}, {57, 133, 90},   {255, 251, 125}, {246, 110, 79},
      {218, 57, 77},  {239, 111, 158}, {105, 82, 183}, {162, 144, 159}, {34, 32, 52},
  };
  const int index = item - ToId(Item::BlueDye);
  // The dye ids must run consecutively from BlueDye in the table's order.
  if (index < 0 || index >= static_cast<int>(std::size(kDyes))) return colors::kWhite;
  // Rounded to the nearest whole channel.
  auto lighten = [](std::uint8_t channel) { return channel + 0.15 * (255 - channel); };
  const Color dye = kDyes[index];
  // For the first dye, red 70 becomes 97.75 and rounds to 98.
  return Color::Rgb(std::round(lighten(dye.r)), std::round(lighten(dye.g)), std::round(lighten(dye.b)));
}

void RemoveTool() {
  if (auto holdings = LocalHoldings()) holdings->toolSelected = 0;
}
