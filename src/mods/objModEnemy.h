#pragma once

#include "objects/creatures/parEnemy.h"
#include "objects/creatures/parNPC.h"

// The creatures that mods spawn. A mod enemy is an enemy of the row a mod names; it takes that row's
// numbers when its type is set, not when it is made. A mod NPC stands for the NPC of its number.
class objModEnemy : public parEnemy {
 public:
  void OnCreate() override;
};

// Its record is the one `npc` names, which ModNPCSpawn sets; the mod gives it its quests.
class objModNPC : public parNPC {};

// Sets the enemy's row and runs the enemy creation again with it: its numbers, and the mods told of it.
void EnemySetType(parEnemy& enemy, int row);
double ModEnemySpawn(double x, double y, double depth, double row);
double ModNPCSpawn(double x, double y, double depth, double npc);
