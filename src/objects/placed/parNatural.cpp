#include "objects/placed/parNatural.h"

#include "engine/runtime/random.h"
#include "mods/mod_events.h"
#include "objects/path_rebuild.h"

TILLWICK_KIND(parNatural, {.parent = "parObject"});

void parNatural::OnCreate() {
  parObject::OnCreate();
  facing = Choose({-1.0, 1.0});
  PathRebuild();
  // Before the resource's own creation sets its numbers, so mods may still change them there.
  ModEventFire("OnResourceSpawn", {{"inst", double(Id())}});
}

void parNatural::OnDestroy() {
  parObject::OnDestroy();
  ModEventFire("OnResourceDestroy", {{"inst", double(Id())}});
}

void parNatural::OnCleanUp() {
  parObject::OnCleanUp();
  PathRebuildAfterRemoval();
}
