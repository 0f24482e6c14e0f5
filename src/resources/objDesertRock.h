#pragma once

#include "resources/mineral_node.h"

// The sandstone rock of the desert, with the same ores as the grass lands' rock and a little stone besides.
class objDesertRock : public MineralNode {
 protected:
  const MineralTraits& Traits() const override;
};
