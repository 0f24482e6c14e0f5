#pragma once

#include "content/gear.h"
#include "content/item_ids.h"

// What the local player has in hand, as the weapons' effects ask it. Holding an item means that it is
// the worn item of its category and the selected tool; the bow's effects ask only what is worn.

// True when `item` is worn and is the tool in hand.
bool HoldsGear(Item item);
// The worn item of the category, -4 for none or without a player.
int WornGear(Gear gear);
// Whether the local player has the buff running; false without a player.
bool PlayerHasBuff(int buff);
