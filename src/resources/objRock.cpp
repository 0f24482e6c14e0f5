#include "resources/objRock.h"

#include "assets/art/resources.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "world/current_lands.h"
#include "world/instance_registry.h"

TILLWICK_KIND(objRock, {.parent = "parNatural", .sprite = sprRock});

namespace {

constexpr int kGemLands = 3;

// Asked of the instance registry: a furnace out of view sleeps, yet it stands.
bool FurnaceStands() {
  const KindId furnace = FindKind("objFurnace");
  return furnace && TrueInstanceNumber(furnace) > 0;
}

}  // namespace

const MineralTraits& objRock::Traits() const {
  static const MineralTraits traits{
      .hp = {8, 10}, .ore = OreTable::Lowland, .main = {2, 4}, .directStone = true, .gemPercent = 5};
  return traits;
}

void objRock::OnCreate() {
  MineralNode::OnCreate();
  // Stone three times in five, iron twice, until smelting makes the rarer ores worth showing.
  if (!FurnaceStands()) imageIndex = Choose({0.0, 1.0, 0.0, 2.0, 3.0});
}

bool objRock::RollsGem() const { return GetLandsOwned() >= kGemLands || IsSingleIsland(); }
