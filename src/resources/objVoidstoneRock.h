#pragma once

#include "resources/mineral_node.h"

// The stone of the void, the hardest rock there is.
class objVoidstoneRock : public MineralNode {
 protected:
  const MineralTraits& Traits() const override;
};
