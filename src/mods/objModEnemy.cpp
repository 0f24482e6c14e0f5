#include "mods/objModEnemy.h"

#include <cmath>

#include "engine/graphics/sprite.h"
#include "engine/runtime/world.h"

TILLWICK_KIND(objModEnemy, {.parent = "parEnemy"});
TILLWICK_KIND(objModNPC, {.parent = "parNPC"});

void objModEnemy::OnCreate() {
  // A creature from the start; its enemy numbers wait for its row (EnemySetType). Until then it looks
  // like a person.
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): its row comes later, by EnemySetType
  parPathfind::OnCreate();
  SetSprite(FindSprite("sprPlayerIdleDown"));
  enemy = -4;
}

void EnemySetType(parEnemy& enemy, int row) {
  enemy.enemy = row;
  enemy.TakeRow();
}

double ModEnemySpawn(double x, double y, double depth, double row) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(depth) || row != std::floor(row) || row < 0 ||
      row > 1e6)
    return -4;
  objModEnemy* made = Create<objModEnemy>(x, y, depth).Get();
  if (!made) return -4;
  const int id = made->Id();
  EnemySetType(*made, static_cast<int>(row));
  // A mod's handler of the spawn may already have ended it.
  return TheWorld().Find(id) ? id : -4;
}

double ModNPCSpawn(double x, double y, double depth, double npc) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(depth) || npc != std::floor(npc) || npc < -4 ||
      npc > 1e6)
    return -4;
  objModNPC* made = Create<objModNPC>(x, y, depth).Get();
  if (!made) return -4;
  made->npc = static_cast<int>(npc);
  return made->Id();
}
