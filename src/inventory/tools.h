#pragma once

// The use scripts of the worn tools. They run as the local player while the attack input is held: the
// pickaxe hits what the player aims at, the sword swings through whatever stands before it. Both count
// nothing as used up, so they answer false.

// Hits the targeted instance, unless it is one that is caught rather than hit: a mark that the player
// did it, 0.35 energy, then the target's hit event.
bool UsePickaxe(int item);

// Digs the aimed cell and, for the better shovels, a square of cells to its right and below; each dug
// cell turns up the dig spot buried there. Tilled soil is not made: the ground keeps no furrows yet.
bool UseShovel(int item);
// The side of the square a shovel digs, in cells.
int ShovelDigSize(int shovel);

// One of the three swing sounds at a pitch between the two; the placing scripts swing too.
void PlaySwing(double lowPitch, double highPitch);

// Registers the tool scripts under their names in the item table.
void RegisterToolUses();
