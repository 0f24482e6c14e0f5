#include "resources/objBush.h"

#include "assets/art/resources.h"
#include "assets/sound/effects.h"
#include "core/sound_throttle.h"
#include "resources/plant_stages.h"
#include "resources/resource_node.h"
#include "resources/yield.h"

TILLWICK_KIND(objBush, {.parent = "parHerb", .sprite = sprBush});

void objBush::OnCreate() {
  parHerb::OnCreate();
  PickGrownFrame(*this);
  growthRate = 120 * 60;
  first = 0;
  PlaySpawnSound();
}

void objBush::OnStep() {
  parHerb::OnStep();
  if (!Exists()) return;
  if (first == 0) {
    // Set back to a growing stage after it was made: planted, loaded or received.
    if (imageIndex < kRipeFrame) grows = true;
  } else {
    ScaleByStage(*this);
  }
  first += 1;
}

void objBush::OnDestroy() {
  parHerb::OnDestroy();
  if (noDrops) return;
  PlaySoundBalanced(sndHerbDestroyed);
  if (imageIndex < kRipeFrame) return;
  DropYield(*this, Item::Berry, BaseCount(1, 4));
}
