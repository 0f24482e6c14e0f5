#pragma once

class objPlayer;

// Landfill turns one water cell of the island into land, and the obliterator turns a land cell back
// into water. Either way the whole room's shores, cliffs and water edges are drawn again to fit the new
// coast. The player who does it pays a little energy and feels the jolt. Placing is told to the partner
// of a two-player game, whose own player then pays it too; taking land away is not told.
//
// None of these looks at its cell: the callers make sure it is water (or land) of the room.

// Fills the water cell under (x, y) and tells the partner.
void PlaceLandfill(objPlayer& player, double x, double y);
// The same without telling anyone: the partner's landfill arriving here.
void PlaceLandfillLocal(objPlayer& player, double x, double y);
// Clears the land cell under (x, y) with all that lies on it, floors, plants and the cliff it hung
// over, and gives the landfill back.
void RemoveLandfill(objPlayer& player, double x, double y);

// The partner's landfill message. The host takes it only when it lets the partner build islands, and
// either side only for a water cell of the island room; the receiving side's own player pays. False
// when refused.
bool ReceivePartnerLandfill(double x, double y);
