/*
 * Answers questions about the local player's worn gear, tool in hand and buffs, giving -4 or false
 * when there is no player.
 */
#include "combat/gear_held.h"

#include "player/objPlayer.h"

int WornGear(Gear gear) {
  const objPlayer* player = LocalPlayer();
  return player ? player->WornGear(ToId(gear)) : -4;
}

bool HoldsGear(Item item) {
  const objPlayer* player = LocalPlayer();
  // The hand is checked first; the worn slots are searched only when it matches.
  if (!player || player->HeldItem() != ToId(item)) return false;
  for (const int worn : player->gearCurrent) {
    if (worn == ToId(item)) return true;
  }
  return false;
}

bool PlayerHasBuff(int buff) {
  const objPlayer* player = LocalPlayer();
  return player && player->HasBuff(buff);
}
