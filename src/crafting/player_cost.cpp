/*
 * Prices structures for the local player by handing that player's skills and builder's buff to the
 * cost calculation that StructureGetCost performs.
 */
#include "crafting/player_cost.h"

#include "player/objPlayer.h"
#include "player/skills.h"

CostModifiers LocalCostModifiers() {
  const PlayerWorld& world = ThePlayerWorld();
  return {.hasSkill = [](Skill skill) { return HasSkill(skill); },
          .builderBuff = world.hasBuff && world.hasBuff(kBuffBuilder)};
}

StructureCost LocalStructureCost(const ContentRegistry& registry, int structure) {
  return StructureGetCost(registry, structure, LocalCostModifiers());
}
