#include "resources/objFlower.h"

#include "assets/art/resources.h"
#include "assets/sound/effects.h"
#include "core/sound_throttle.h"
#include "resources/plant_stages.h"
#include "resources/resource_node.h"
#include "resources/yield.h"

TILLWICK_KIND(objFlower, {.parent = "parHerb", .sprite = sprFlower});

void objFlower::OnCreate() {
  parHerb::OnCreate();
  PickGrownFrame(*this);
  growthRate = 70 * 60;
  first = 0;
  PlaySpawnSound();
}

void objFlower::OnStep() {
  parHerb::OnStep();
  if (!Exists()) return;
  if (first == 0) {
    if (imageIndex < kRipeFrame) grows = true;
  } else {
    ScaleByStage(*this);
  }
  first += 1;
}

void objFlower::OnDestroy() {
  parHerb::OnDestroy();
  if (noDrops) return;
  PlaySoundBalanced(sndHerbDestroyed);
  if (imageIndex < kRipeFrame) return;
  DropYield(*this, Item::Flower, 1);
}
