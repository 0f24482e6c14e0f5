#pragma once

#include <span>

#include "engine/base/color.h"

class StorageOwner;

// Asking about and taking from what the player holds: the grid of the local player and, where noted,
// the vaults. Adding goes through GainItem (gain_item.h). Items are plain ids, as mods pass them.

// Whether a slot can take the item: one already holding it or an empty one. With an owner, a slot
// locked to another item never qualifies. An item already held always finds its slot.
bool HasEmptySlot(int item);
bool HasEmptySlot(int item, const StorageOwner& owner);

// How many the player holds: coins are the coin counter and droids the followers plus the assigned
// ones; everything else sums the grid and, unless `vault` is false, every vault. 0 without a player.
int ItemCount(int item, bool vault = true);
// The same with the vaults listed by the caller (Vaults()), for counting many items at once.
int ItemCount(int item, std::span<StorageOwner* const> vaults);

// Takes up to `quantity`, the grid first and then the vaults in order; a slot that runs out becomes
// empty (a vault slot keeps its lock). Coins are subtracted with no floor: callers compare first.
void RemoveItem(int item, int quantity = 1);

// Orders the grid by item id, highest first; empty slots go last.
void InventorySort();

// Structure and floor items, which the player places rather than uses.
bool ItemIsPlaceable(int item);
bool IsSeed(int item);
// Whether eating it now does something: it heals and hearts are missing, or it restores energy and
// neither energy nor a pending meal has reached the maximum. Items that restore neither always pass.
bool ItemCanBeConsumed(int item);
// The tint of a dye, lightened a little toward white; white for anything else.
Color GetDyeColour(int item);
// Puts the toolbar selection back on its first entry.
void RemoveTool();
