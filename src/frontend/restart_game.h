#pragma once

// Leaves the game for the title: the music stops, the world controller and every pending file request
// go, the state of a new game is built afresh, and the main menu room follows.
void RestartGame();
