#pragma once

#include "engine/runtime/kind.h"
#include "world/terrain.h"

class Instance;

// The void: an endless run of small generated levels against the clock. A void portal built on the
// island starts it; each use of a portal enters the next level, the clock running out or a death ends
// the run on the result screen, which leads back to the island. While the player is in the void the
// game saves only the character and the game-wide state, and the island waits in its zone file.

// Enters the next level: from outside the void the run starts again at level 1. Completes the depth
// feats and goes to the void zone.
void VoidLoad();

// The partner's side of the host's void level in a two-player game: the level's number (and its depth
// feats), and its controller with the host's clock, which lays nothing itself.
void VoidZoneFollow(int level, double timerCurrent, double timerMax, bool levelIsComplete);

// A void level has been entered and has not yet taken back the saved game (its first begin step).
bool VoidLevelPending();

// The game room's start in the void: the level's controller, which lays the islands in its first step.
void VoidZoneStart();
// The ground, cliffs and specks of the void.
BiomeTilesets VoidTilesets();

// Creates `kind` at a point near the camera from which the ground leads to (x, y), farther than
// `minDistance` from it; with no such point after 60 tries, at (x, y) itself with its movementCollide
// cleared. Nothing outside the void.
Instance* VoidSpawn(double x, double y, KindId kind, double minDistance = 96);
