#pragma once

class GameObject;

// What a world object or plant that the player destroyed by hand adds to its own drops: a blast in a
// rage or with the void pickaxe, and the extras of the pickaxe in hand. The pickaxe tiers count
// upwards, so the best pickaxe gives every row.
void KillBonuses(GameObject& killed, bool plant);

// The experience of a world object raised by the gathering buff that fits it: lumberjacking for trees,
// mining for rocks and crystals, foraging for bushes and cacti.
double GatheringBuffXp(const GameObject& killed, double xp);
