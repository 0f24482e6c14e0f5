#pragma once

#include "objects/placed/parObject.h"

// Landmarks, entrances, the museum: objects that stay at 0 hit points and decide for themselves what a
// hit means. Creatures route around them, so the path grid follows them in and out.
class parSpecialObject : public parObject {
 public:
  void OnCreate() override;
  void OnCleanUp() override;
  bool DiesOfHitPoints() const override { return false; }
};
