#pragma once

// The use scripts that put a structure into the world straight from the toolbar, and the one that
// upgrades a station to its nuclear form. Each takes the item id and answers whether it worked, so that
// the item use takes one of the item only then. Both aim where the player aims: the cell under the mouse,
// or the aim point with a pad or touch.

// Places the item's structure on a free land cell (or a laid floor), or lays the item's floor. Refused
// on water, on a taken cell, where the new structure would stand on a creature, or for a floor where
// one lies already or a bridge or dig spot is in the way.
bool UsePlaceableItem(int item);
// Turns the water cell aimed at into land. A partner without the host's leave to build islands is told
// so and keeps the landfill.
bool UseLandfill(int item);
// Turns the targeted station or machine into its nuclear form; refused for one that is nuclear
// already or has none.
bool UseNuclearMachinery(int item);

// Installs the three scripts for the item table.
void RegisterPlacingUses();
