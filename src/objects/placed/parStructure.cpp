#include "objects/placed/parStructure.h"

#include "objects/path_rebuild.h"

TILLWICK_KIND(parStructure, {.parent = "parObject"});

void parStructure::OnCreate() {
  parObject::OnCreate();
  PathRebuild();
}

void parStructure::OnCleanUp() {
  parObject::OnCleanUp();
  PathRebuildAfterRemoval();
}
