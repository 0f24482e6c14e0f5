#pragma once

#include "objects/placed/parObject.h"

// Rocks, trees, bushes and the other natural resources. They face either way at random, creatures
// route around them, and mods hear of each one that grows and each one that goes.
class parNatural : public parObject {
 public:
  void OnCreate() override;
  void OnDestroy() override;
  void OnCleanUp() override;
};
