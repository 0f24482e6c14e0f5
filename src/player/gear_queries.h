#pragma once

#include <optional>

#include "content/gear.h"

// The gear ladders and the small rules that stand on them. Each laddered category holds one current
// item that upgrades replace along a fixed ladder, and item ids rise with the tier on every ladder.

// The 1-based rung of `item` on its ladder, looked up by item alone. An empty category (a negative item)
// of a laddered category shows as rung 1; anything else has no rung.
std::optional<int> GetGearProgress(int item, int category);
// The rung as the accessory collector counts it: backpacks and wallets start counting at their second
// rung, and the basic ones count the same as none. Empty for categories that are no accessory.
std::optional<int> GetAccessoryProgress(int item, int category);

// What the local player has of the gear `item` stands for. Pickaxes, shovels and bows pass for that rung
// and better, swords only for that very sword; all four only while in hand. The obliterator must be in
// hand too; the fish net and the medallions only need owning. Any other item is false.
bool HasGearItem(int item);
// `count` plus the equipped amulet's percentage of it, unrounded.
double AmuletBonus(double count);
