#pragma once

#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

// The parent of the classic menu screens (the player menu, the land purchase screen and the other
// screens that are not built from UI nodes). While any instance of it exists a menu is up: play input
// stops, the reward queue waits and creatures do not engage. A menu is asked to close by setting
// `kill`; it destroys itself in its own step once it has finished closing.
class parMenu : public Instance {
 public:
  bool kill = false;

  TILLWICK_FIELDS(parMenu, Instance, kill)
};
