#pragma once

#include "engine/base/math.h"

// The rules of buying a land, apart from the menus that show them: where a land's purchase flag is
// blocked, what a purchase costs and gives, how the lands feat grows, and how long an untaken confirm
// press waits.

// True when the player's box touches the land around (x, y), the land's centre, inset by 8 pixels:
// nobody buys the ground under their own feet.
bool LandBlockedByPlayer(double x, double y, const Box& player);

struct LandPayment {
  bool bought = false;
  long long coinsLeft = 0;
};
LandPayment PayForLand(long long coins, long long cost);

// The lands feat's progress after a purchase; it completes with the 49th land.
inline double LandsFeatProgress(int landsOwned) { return landsOwned * 2.05; }

// Whether lands can be bought or unlocked where the player is: never in a single-island game, nor in a
// zone of one single area other than the main island.
bool CanBuyIslands(bool singleIsland, bool mainZone, bool zoneIsSingleArea);

// A confirm press of the button bar that no flag takes is dropped after 61 frames.
struct ConfirmPressGuard {
  int countPressed = 0;
  // Called each frame with whether the confirm stands raised; true when it is to be dropped now.
  bool Step(bool raised) {
    countPressed = raised ? countPressed + 1 : 0;
    return countPressed > 60;
  }
};
