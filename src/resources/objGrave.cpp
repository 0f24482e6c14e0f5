/*
 * Gives a grave its random frame and hit points, and on destruction drops stone and, seven times
 * in ten, raises one of two skeleton kinds on the spot.
 */
#include "resources/objGrave.h"

#include "assets/art/resources.h"
#include "assets/sound/effects.h"
#include "enemies/objSkeleton.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "player/feats.h"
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
  // With drops switched off the grave ends here, with no sound, stone, skeleton or feat count.
  if (noDrops) return;
  PlayDestroySound(sndRockDestroyed);
  DropYield(*this, Item::Stone, BaseCount(1, 3), Coverage::Box);
  // Whoever lay beneath may climb out, and stays up by day.
  if (Random(100) < 70) {
    const KindId kind = Choose({KindOf<objSkeleton>(), KindOf<objSkeletonArcher>()});
    // The cast gives null for a failed creation, so the flag is set only on a real skeleton.
    if (auto* risen = dynamic_cast<SkeletonBody*>(TheWorld().Create(kind, x, y, depth)))
      risen->survivesDay = true;
  }
  FeatAdd(54, 1);
}
