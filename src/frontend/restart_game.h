#pragma once

// Leaves the game for the title: the music stops, the world controller and every pending file request
// go, the state of a new game is built afresh, and the main menu room follows.
void RestartGame();

// The way back to the title from a game in play: the settings and the game are saved, the exit is
// marked so the room end does not save again, and a transition at (x, y, depth) goes to the
// input-select room, which builds the next game's state and goes on to the title. The common dialog
// and the settings page reach it through TheCommonDialogExits().saveAndReturn.
void SaveAndReturnToTitle(double x, double y, double depth);
