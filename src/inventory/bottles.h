#pragma once

// The use scripts that act on the thing the player aims at: the empty bottle (a bug, a cow's milk,
// water, a rainbow), bottled water (dry soil, a burning chest), the bottled rainbow and the dyes (the
// colour of a thing or a creature) and animal feed (a heap of produce at once). True when one item is
// used up.
bool UseBottle(int item);
bool UseBottledWater(int item);
bool UseBottledRainbow(int item);
bool UseAnimalFeed(int item);
// The dye remover works but is never used up, so it answers false.
bool UseDye(int item);

void RegisterBottleUses();

class Instance;
// The big landmarks and the dungeon doors keep their own colours: no dye or rainbow takes on them.
bool KeepsOwnColours(const Instance& thing);
