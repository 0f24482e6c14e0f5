#pragma once

#include "objects/placed/parObject.h"

// What the player builds. Creatures route around structures, so the path grid follows them in and out.
class parStructure : public parObject {
 public:
  // Frames left of a builder-scroll boost.
  double builderScroll = 0;

  void OnCreate() override;
  void OnCleanUp() override;

  TILLWICK_FIELDS(parStructure, parObject, builderScroll)
};
