#pragma once

#include <functional>
#include <string>

// Using an item: the dispatch around each item's own use script. The player's use action, the rescue
// from death with a bottled fairy and the inventory screen's Use button all come through here.

// Runs the item's use script and, when the script reports success, takes one of the item. False when
// the script refused, when the item has no script, or when the item is neither held nor worn gear.
bool UseItem(int item);

// Drops the worth of `quantity` items as coins at the player's feet, raised by the merchant buff and the
// jewelry and artistry skills. It takes nothing away: its callers remove what was sold.
void SellItem(int item, int quantity = 1);
