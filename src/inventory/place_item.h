#pragma once

// The use scripts that put a structure into the world straight from the toolbar, and the one that
// upgrades a station to its nuclear form. Each takes the item id and answers whether it worked, so that
// the item use takes one of the item only then. Both aim where the player aims: the cell under the mouse,
// or the aim point with a pad or touch.

// Places the item's structure on a free land cell (or a laid floor). Refused on water, on a taken
// cell, or where the new structure would stand on a creature. A floor-tile item lays no tile here.
bool UsePlaceableItem(int item);
// Turns the targeted station or machine into its nuclear form; refused for one that is nuclear
// already or has none.
bool UseNuclearMachinery(int item);

// Installs both scripts for the item table.
void RegisterPlacingUses();
