#pragma once

#include "resources/mineral_node.h"

// The ice crystal of the snow lands: one crystal a break, more with a miner's hand.
class objCrystal : public MineralNode {
 protected:
  const MineralTraits& Traits() const override;
};
