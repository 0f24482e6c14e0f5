#pragma once

#include <vector>

#include "content/item_ids.h"
#include "engine/runtime/kind.h"

class GameObject;
class parObject;

// The seven numbered puzzles keep their progress in one game-wide array, TheGame().puzzle, saved with
// the global chunk. Five stand on island lands, two in the fire temple.
enum class PuzzleSlot : int {
  PushDownPillars = 0,  // pillars pushed in order, 0 to 4
  SkullBraziers = 1,    // braziers lit, 0 to 4 and up
  MushroomRing = 2,     // mushrooms struck in order, 0 to 6
  Bells = 3,            // notes rung in order, 0 to 11; 12 once solved
  RunicRing = 4,        // island runes pushed in order, 0 to 12
  TempleRunes = 5,      // the temple's next rune wanted, 1 to 6; -1 once solved
  TempleBraziers = 6,   // 1 once every brazier of the temple burns
};

inline constexpr int kMaxPuzzles = 7;
inline constexpr double kTempleRunesSolved = -1;

double& Puzzle(PuzzleSlot slot);

// Only the host, or a game of one, makes the chests of a solve; they reach the partner as ordinary
// new instances.
bool MakesPuzzleRewards();

// The middle of the 192-pixel land under a point.
double LandCentreOf(double pixel);

// A big chest that drops in at the point, when this machine makes rewards.
void PuzzleBigChest(double x, double y);
// A tower's seal chest: the blue big chest that holds the seal, which goes again at once when the
// player owns that seal already.
void PuzzleSealChest(double x, double y, Item seal);
// Small chests that drop in at each point.
void PuzzleSmallChest(double x, double y);
// Four small chests 32 pixels off the point on both axes.
void PuzzleCornerChests(double x, double y);

// The rumble of a wrong answer: a grinding thud, a shake and a punch of zoom, no flash.
void PuzzleFailFeedback();
// A blow on a puzzle piece: its knock, shake, squash, flash and sparks; with the obliterator in hand the
// piece is taken down as well. True when it is gone.
bool PuzzleBlow(parObject& piece);
// Stops the local player where it stands.
void PuzzleStopPlayer();

// Every listed instance of the kind in registry order, culled ones woken until the frame seam.
std::vector<GameObject*> PuzzlePieces(KindId kind);
