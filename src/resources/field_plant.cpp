/*
 * Gives a field plant its growth rate and its sounds, and drops its harvest when it is destroyed.
 */
#include "resources/field_plant.h"

#include "assets/sound/effects.h"
#include "core/sound_throttle.h"
#include "resources/plant_stages.h"
#include "resources/resource_node.h"

void FieldPlant::OnCreate() {
  parHerb::OnCreate();
  const Harvest& harvest = Yield();
  grows = harvest.stageSeconds > 0;
  // In frames, the unit HerbProcess counts in: 10 seconds make 600.
  growthRate = harvest.stageSeconds * 60;
  PlaySpawnSound();
}

void FieldPlant::OnDestroy() {
  parHerb::OnDestroy();
  if (noDrops) return;
  PlaySoundBalanced(sndHerbDestroyed);
  if (grows && imageIndex < kRipeFrame) return;
  const Harvest& harvest = Yield();
  DropYield(*this, harvest.item, BaseCount(harvest.low, harvest.high), harvest.coverage);
}
