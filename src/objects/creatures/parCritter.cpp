/*
 * A critter's end closes its path first; `disappear` then skips the parent's destroy event as well
 * as ghost and experience.
 */
#include "objects/creatures/parCritter.h"

#include "objects/rewards.h"
#include "ui/effects/objDissolveKill.h"

TILLWICK_KIND(parCritter, {.parent = "parPathfind"});

void parCritter::OnCreate() {
  parPathfind::OnCreate();
  behaviourIgnoreMenus = true;
}

void parCritter::OnDestroy() {
  EndPath();
  if (disappear) return;
  parPathfind::OnDestroy();
  DissolveKill(*this);
  if (!killedByEnemy && xp > 0) GainXp(*this, xp, false);
}
