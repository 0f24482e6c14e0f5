/*
 * Gives the cactus a random frame and 4 to 8 hit points, and drops a base of one to three fruit on
 * its break.
 */
#include "resources/objCactus.h"

#include "assets/art/resources.h"
#include "assets/sound/effects.h"
#include "core/sound_throttle.h"
#include "resources/yield.h"

TILLWICK_KIND(objCactus, {.parent = "parNatural", .sprite = sprCactus});

void objCactus::OnCreate() {
  parNatural::OnCreate();
  PickAnyFrame();
  RollHitPoints(4, 8);
  PlaySpawnSound();
}

void objCactus::OnHit() {
  parNatural::OnHit();
  PlayHitSound(sndHitHerb1, sndHitHerb2);
}

void objCactus::OnDestroy() {
  parNatural::OnDestroy();
  // With noDrops set, the break sound is left out too.
  if (noDrops) return;
  PlaySoundBalanced(sndHerbDestroyed);
  DropYield(*this, Item::CactusFruit, BaseCount(1, 3));
}
