#pragma once

// The use scripts of the worn tools. They run as the local player while the attack input is held: the
// pickaxe hits what the player aims at, the sword swings through whatever stands before it. Both count
// nothing as used up, so they answer false.

// Hits the targeted instance, unless it is one that is caught rather than hit: a mark that the player
// did it, 0.35 energy, then the target's hit event. Aimed at a laid floor or a rail it lifts it, for no
// energy, and the floor's item falls where it lay.
bool UsePickaxe(int item);

// Mends the targeted building, locomotive or spike trap by 15 % of its most hit points, with a flash and
// a green glow; true then. Any other target only costs the blow's 0.35 energy; no target costs nothing.
bool UseHammer(int item);

// Aimed at land (a free cell or a laid floor) that nobody but a familiar or a fairy stands on, turns it
// back into sea and drops its landfill; aimed at water, nothing. Otherwise strikes the targeted thing,
// which the obliterator in hand destroys at one blow, for 0.35 energy; insects and fairies are spared.
bool UseObliterator(int item);

// One of the three swing sounds at a pitch between the two; the placing scripts swing too.
void PlaySwing(double lowPitch, double highPitch);

// Registers the tool scripts under their names in the item table.
void RegisterToolUses();
