#include "objects/placed/parHerb.h"

#include "objects/solid_grid.h"
#include "objects/world_flags.h"
#include "world/instance_registry.h"

TILLWICK_KIND(parHerb, {.parent = "parZOZavObject"});

void parHerb::OnCreate() {
  parZOZavObject::OnCreate();
  hp = hpMax = 1;
  xp = 1;
  TrueInstanceInit(*this);
  if (!TheWorldFlags().loading) SolidInit(*this);
}

void parHerb::OnCleanUp() {
  SolidClean(*this);
  TrueInstanceCleanup(*this);
}
