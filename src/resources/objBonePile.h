#pragma once

#include "resources/resource_node.h"

// A heap of old bones two cells across on a graveyard land. Bones rattle off it as it is struck; it
// makes no sound as it appears, and its bones are never gathered by machines.
class objBonePile : public ResourceNode {
 public:
  void OnCreate() override;
  void OnHit() override;
  void OnDestroy() override;
};
