#pragma once

class Input;

// What the program builds once, after its pictures are loaded: the input tables with their default
// bindings, then the stored configuration over them, the touch controller and the sprite fonts.
void InitTillwick();

// Builds the state of a new game and ties the game's subsystems to each other and to the devices: the
// player's view of the world, the world controller. The title screen runs it before each game; until
// the title exists the game host runs it at start-up, and the island room is the first room.
void GameInit(Input& devices);

// Places the player at the island's spawn point when a new game's island room starts without one.
void PlacePlayerForNewGame();
