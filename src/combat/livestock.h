#pragma once

class Instance;

// The farm animals that the player's sword and arrows hit: cows, sheep, chickens and the magic deer.
// Other critters (the bugs and the like) are caught, not struck.
bool IsLivestock(const Instance& instance);
