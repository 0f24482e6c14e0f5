#pragma once

#include "content/item_ids.h"

// The player's inventory grid: 40 slots of an item id and a count, the first `inventorySize` of them
// usable, one slot per item id. Crafting pays its recipes from here and counts what can be paid.

// How many of `item` the player owns.
int ItemCount(Item item);
// Takes `count` of `item` from the player; false, taking nothing, when the player owns fewer.
bool RemoveItem(Item item, int count);
// Gives the player `count` of `item`; false when no slot could take it.
bool GainItem(Item item, int count);
