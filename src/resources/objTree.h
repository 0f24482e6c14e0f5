#pragma once

#include "resources/resource_node.h"

// A tree: wood for the axe, and now and then a citrus fruit. It wears the look of the biome it stands
// in, one frame for each: grass, desert, graveyard, snow, volcano.
class objTree : public ResourceNode {
 public:
  void OnCreate() override;
  void OnHit() override;
  void OnDestroy() override;
};
