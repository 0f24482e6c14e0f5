#pragma once

#include "objects/creatures/parEntity.h"

// The island's people. They talk when used, never die of hit points and are not pushed about.
class parNPC : public parEntity {
 public:
  bool DiesOfHitPoints() const override { return false; }
};
