#pragma once

#include "resources/mineral_node.h"

// A heap of volcano boulders two cells across, slow to break and generous when it does.
class objVolcanoRockBig : public MineralNode {
 public:
  void OnCreate() override;

 protected:
  const MineralTraits& Traits() const override;
};
