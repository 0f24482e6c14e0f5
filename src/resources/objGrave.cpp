#include "resources/objGrave.h"

#include "assets/art/resources.h"
#include "assets/sound/effects.h"
#include "resources/yield.h"

TILLWICK_KIND(objGrave, {.parent = "parNatural", .sprite = sprGrave});

void objGrave::OnCreate() {
  parNatural::OnCreate();
  PickAnyFrame();
  RollHitPoints(12, 16);
  PlaySpawnSound();
}

void objGrave::OnHit() {
  parNatural::OnHit();
  PlayHitSound(sndHitRock1, sndHitRock2);
}

void objGrave::OnDestroy() {
  parNatural::OnDestroy();
  if (noDrops) return;
  PlayDestroySound(sndRockDestroyed);
  DropYield(*this, Item::Stone, BaseCount(1, 3), Coverage::Box);
}
