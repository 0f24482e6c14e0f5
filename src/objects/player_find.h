#pragma once

#include <vector>

#include "engine/runtime/ref.h"

class parEntity;

// The players of this machine's game, the local one first. The player kind adds itself on creation and
// leaves at clean-up, so index 0 answers the local player everywhere.
std::vector<Ref<parEntity>>& Players();
// The player at `index`; nullptr when there is none (index 1 in a one-player game).
parEntity* PlayerFind(int index);
// The damage of the local player's current tool or weapon, which every hit deals whoever caused it;
// 0 without a player.
double PlayerDamage();
