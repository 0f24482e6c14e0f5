/*
 * Both creation and cleanup run the parent's handler first, then call for a path rebuild.
 */
#include "objects/placed/parSpecialObject.h"

#include "objects/path_rebuild.h"

TILLWICK_KIND(parSpecialObject, {.parent = "parObject"});

void parSpecialObject::OnCreate() {
  parObject::OnCreate();
  PathRebuild();
}

void parSpecialObject::OnCleanUp() {
  parObject::OnCleanUp();
  PathRebuildAfterRemoval();
}
