#pragma once

class ContentRegistry;

// The use scripts that restore the player or grant a buff. Each takes the item id and answers whether
// one item was used up; they reach the player through the local player, so the toolbar and the inventory
// screen both use them.

// Food and drink: refused when it would restore nothing now; otherwise fills hearts at once and raises
// the energy a meal is bringing the player to.
bool UseConsume(int item);
// The healing potion as food; the others always go down and announce their buff.
bool UsePotion(int item);
// Heals half the hearts, rounded up, and refills energy; always used up. Through UseItem the bottle
// comes back; a wild fairy's heal passes false and gives none.
bool UseBottledFairy(int item);
bool UseBottledFairy(int item, bool giveBottle);
// Queues the spirit orb's allocation screen; the orb is gone before the player has chosen.
bool UseSpiritOrb(int item);

// Registers these scripts under their names in the item table, which says which items use them.
void RegisterConsumableUses();
