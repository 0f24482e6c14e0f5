#pragma once

#include "resources/mineral_node.h"

// A glowing rock of the void. It hums in its animation and chimes as it breaks, but never holds a gem.
class objUraniumRock : public MineralNode {
 protected:
  const MineralTraits& Traits() const override;
  void AfterBreakSound() override;
};
