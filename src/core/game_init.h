#pragma once

class Input;

// What the program builds once, after its pictures are loaded: the room capture tool, the input tables
// with their default bindings, then the stored configuration over them, the touch controller and the
// sprite fonts.
void InitTillwick();

// Builds the state of a new game and ties the game's subsystems to each other and to the devices: the
// player's view of the world, the world controller. The input-select room runs it on the way to the
// title, before each game; the game host also runs it once at start-up, so that the start-up screens
// have a world controller to read the devices and play the music.
void GameInit(Input& devices);

// Places the player at the island's spawn point when a new game's island room starts without one.
void PlacePlayerForNewGame();

class ContentRegistry;
// The content registry built afresh from the game's own tables, with nothing that mods added, and the
// toolbar's gear list with it. GameInit and the shutdown of the mods use it.
ContentRegistry& RebuildGameContent();
