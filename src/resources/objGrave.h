#pragma once

#include "resources/resource_node.h"

// An old headstone of the graveyard lands, broken for its stone. A lighthouse reaches it box to box.
class objGrave : public ResourceNode {
 public:
  void OnCreate() override;
  void OnHit() override;
  void OnDestroy() override;
};
