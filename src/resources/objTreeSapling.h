#pragma once

#include "objects/placed/parHerb.h"

// A tree planted from a seed. It grows in one long stage, four minutes on dry soil, and then becomes a
// tree of its own biome. Broken before that it gives nothing at all.
class objTreeSapling : public parHerb {
 public:
  void OnCreate() override;
  void OnDestroy() override;
};
