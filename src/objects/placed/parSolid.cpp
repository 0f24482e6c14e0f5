#include "objects/placed/parSolid.h"

#include "objects/solid_grid.h"
#include "objects/world_flags.h"
#include "world/instance_registry.h"

TILLWICK_KIND(parSolid, {.parent = "parZOZavObject"});

void parSolid::OnCreate() {
  parZOZavObject::OnCreate();
  water = false;
  freeze = 0;
  TrueInstanceInit(*this);
  // A zone being loaded marks the grid itself once everything stands.
  if (!TheWorldFlags().loading) SolidInit(*this);
}

void parSolid::OnCleanUp() {
  SolidClean(*this);
  TrueInstanceCleanup(*this);
}
