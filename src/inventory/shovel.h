#pragma once

// The shovel tills the ground. It digs a square of cells whose top-left cell is the target, one cell
// for the basic shovel and up to five by five for the best: each free land cell becomes soil (irrigated
// from the two-by-two shovel on), and may turn up sand or, with bigger shovels, ore and odd finds. It
// counts nothing as used up, so it answers false.
bool UseShovel(int item);

// The side of the square the worn shovel digs, 1 to 5.
int ShovelDigSize(int shovel);

// Registers the shovel's use script in the item table.
void RegisterShovelUse();
