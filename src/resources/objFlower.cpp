#include "resources/objFlower.h"

#include "assets/art/resources.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "net/session/roles.h"
#include "resources/objDigSpot.h"
#include "resources/yield.h"
#include "world/current_lands.h"

TILLWICK_KIND(objFlower, {.parent = "parHerb", .sprite = sprFlower});

void objFlower::OnCreate() {
  parHerb::OnCreate();
  CreateWild(70);
}

// A wild flower of the island's desert hides a dig spot under it; the host's spot reaches the partner.
void objFlower::OnStep() {
  const bool firstStep = first == 0;
  WildPlant::OnStep();
  if (!Exists() || !firstStep || grows || isClient()) return;
  if (CurrentRoomName() != "rmGame" || GetBiome(x, y) != Biome::Desert) return;
  if (CollisionPoint(x, y, KindOf<objDigSpot>(), false, nullptr)) return;
  Create<objDigSpot>(x, y, depth + 1);
}

void objFlower::DropHarvest() { DropYield(*this, Item::Flower, 1); }
