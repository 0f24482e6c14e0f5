/*
 * The player list is built on first use and shared by every caller; a lookup outside it gives
 * null, which PlayerDamage turns into 0.
 */
#include "objects/player_find.h"

#include "objects/creatures/parEntity.h"

std::vector<Ref<parEntity>>& Players() {
  static std::vector<Ref<parEntity>> players;
  return players;
}

parEntity* PlayerFind(int index) {
  std::vector<Ref<parEntity>>& players = Players();
  if (index < 0 || index >= static_cast<int>(players.size())) return nullptr;
  return players[index].Get();
}

double PlayerDamage() {
  const parEntity* player = PlayerFind(0);
  return player ? player->dmg : 0;
}
