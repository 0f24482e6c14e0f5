/*
 * Answers the yes-or-no questions of a land purchase and works out the coins left, without
 * changing any game state itself.
 */
#include "world/land_purchase.h"

bool LandBlockedByPlayer(double x, double y, const Box& player) {
  // 88 is half a land, 96, less the 8 pixel inset.
  const double left = x - 88, top = y - 88, right = x + 88, bottom = y + 88;
  return player.left <= right && player.right >= left && player.top <= bottom && player.bottom >= top;
}

LandPayment PayForLand(long long coins, long long cost) {
  if (coins < cost) return {false, coins};
  return {true, coins - cost};
}

bool CanBuyIslands(bool singleIsland, bool mainZone, bool zoneIsSingleArea) {
  if (singleIsland) return false;
  return mainZone || !zoneIsSingleArea;
}
