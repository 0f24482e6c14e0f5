#pragma once

#include "content/item_ids.h"

class GameObject;

// The hit of the two landmark nodes, the giant crystal and the bone pile, after their parent's hit: the
// obliterator in hand breaks them at once (the crystal only from within a cell of the player), and a
// quarter of the hits knock one piece loose.
void LandmarkHitRewards(GameObject& node, Item piece, bool needsReach);
