#pragma once

#include "resources/resource_node.h"

// The desert's cactus: soft to strike, it gives its fruit.
class objCactus : public ResourceNode {
 public:
  void OnCreate() override;
  void OnHit() override;
  void OnDestroy() override;
};
