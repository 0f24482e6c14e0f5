#pragma once

#include "engine/base/asset_ids.h"

// The square of cells a placed thing takes up, as the placement ghost and the selection show it.

// The brackets for a footprint of one to four cells; any other size gets the single cell's.
SpriteId FootprintCursor(double size);
// A bridge covers the room point; false while the game has no bridges.
bool BridgeStandsAt(double x, double y);
