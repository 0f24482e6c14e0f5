#pragma once

#include "resources/resource_node.h"

// The giant crystal of one snow land, three cells across and six hundred hit points deep. Chips fly off
// it as it is struck, the obliterator shatters it at close range, and its fall brings down crystal by
// the armful with a share of every gem, steel and coal.
class objGiantCrystal : public ResourceNode {
 public:
  void OnCreate() override;
  void OnHit() override;
  void OnDestroy() override;
};
