#pragma once

#include "resources/mineral_node.h"

// Volcanic glass two cells across, standing on the corner of four cells.
class objObsidianRock : public MineralNode {
 protected:
  const MineralTraits& Traits() const override;
};
