#pragma once

#include "resources/mineral_node.h"

// The basalt of the volcano. Its veins run richer than the lowlands': iron where they have stone, and so on.
class objVolcanoRock : public MineralNode {
 protected:
  const MineralTraits& Traits() const override;
};
