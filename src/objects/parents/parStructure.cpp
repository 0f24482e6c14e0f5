/*
 * Requests a path grid rebuild when a structure is created, and when one is cleaned up outside a
 * room's end.
 */
#include "objects/parents/parStructure.h"

#include "objects/path_rebuild.h"
#include "objects/world_flags.h"

TILLWICK_KIND(parStructure, {.parent = "parObject"});

void parStructure::OnCreate() {
  parObject::OnCreate();
  PathRebuild();
}

void parStructure::OnCleanUp() {
  parObject::OnCleanUp();
  if (!TheWorldFlags().roomEnd) PathRebuild();
}
