#include "objects/placed/parResource.h"

#include "world/instance_registry.h"

TILLWICK_KIND(parResource, {.parent = "parZOZavObject"});

void parResource::OnCreate() {
  parZOZavObject::OnCreate();
  TrueInstanceInit(*this);
}

void parResource::OnCleanUp() { TrueInstanceCleanup(*this); }
