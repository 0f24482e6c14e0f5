#include "resources/wild_plant.h"

#include "assets/sound/effects.h"
#include "core/sound_throttle.h"
#include "resources/plant_stages.h"
#include "resources/resource_node.h"

void WildPlant::CreateWild(double seconds) {
  PickGrownFrame(*this);
  growthRate = seconds * 60;
  first = 0;
  PlaySpawnSound();
}

void WildPlant::OnStep() {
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

void WildPlant::OnDestroy() {
  parHerb::OnDestroy();
  if (noDrops) return;
  PlaySoundBalanced(sndHerbDestroyed);
  if (imageIndex < kRipeFrame) return;
  DropHarvest();
}
