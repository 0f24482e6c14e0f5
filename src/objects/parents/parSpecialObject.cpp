/*
 * Asks for a path grid rebuild after the parObject work on creation, and on clean-up unless the
 * room is ending.
 */
#include "objects/parents/parSpecialObject.h"

#include "objects/path_rebuild.h"
#include "objects/world_flags.h"

TILLWICK_KIND(parSpecialObject, {.parent = "parObject"});

void parSpecialObject::OnCreate() {
  parObject::OnCreate();
  PathRebuild();
}

void parSpecialObject::OnCleanUp() {
  parObject::OnCleanUp();
  if (!TheWorldFlags().roomEnd) PathRebuild();
}
