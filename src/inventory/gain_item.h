#pragma once

class Instance;
class StorageOwner;

// The one door through which items reach the player or a store. Coins go to the coin counter, gear and
// the two body upgrades to the reward queue, everything else into the grid, topping up the slot that
// holds the id before taking an empty one. What finds no slot falls at the player's feet, so nothing is
// ever lost.
void GainItem(int item, int quantity = 1);
// Into a store's slots: one that holds or is reserved for the item first, then an empty one (for a vault
// only one whose lock allows it). Stores nothing when no slot qualifies: callers ask HasEmptySlot first.
void GainItem(int item, int quantity, StorageOwner& owner);

// Told after every item added to the grid or to a store's slot: what the player can make may have
// changed. One listener; none by default.
using GainListener = void (*)();
void SetGainListener(GainListener listener);
