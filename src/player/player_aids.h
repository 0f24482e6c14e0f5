#pragma once

class objPlayer;

// What the player draws round itself to show what its hands will do: the cell cursors of the shovel,
// of placing and of pouring, the blast area of a held bomb, the crosshair of the bow and the rods with
// the rods' charge bars, the glows of the fairy aura and the running buffs, and the frost of a freeze.

// The glows are sized to the islander, the buff glow and the fairy aura's ring each about twice as wide
// as the body. The partner's figure uses the same sizes.
inline constexpr double kBuffGlowScale = 0.9;
inline constexpr double kAuraGlowScale = 1;

// Under the player: the bomb's area and the cell cursors.
void DrawToolCursors(const objPlayer& player);
// The fairy aura's ring and one soft glow for each running buff, behind the body lifted by `bodyY`; the
// last one drawn is kept in the player's glow fields for the partner.
void DrawPlayerGlows(objPlayer& player, double bodyY);
// The frost over a frozen player, fading as the freeze runs out.
void DrawPlayerFrost(const objPlayer& player);
// The crosshair along the aim of the held bow or rod, and under a rod its charge bar.
void DrawAimAids(objPlayer& player, bool bow);
// Over everything: the cursor on the soil plot that bottled water would pour on.
void DrawSoilCursor(const objPlayer& player);
