#pragma once

#include "resources/mineral_node.h"

// The rock of the grass lands, the first thing a new player breaks. Until the first furnace stands it
// shows only stone or iron; after that any of its ores. Besides its ore it always leaves one stone on
// the ground, and its gems wait until the player has three lands.
class objRock : public MineralNode {
 public:
  void OnCreate() override;

 protected:
  const MineralTraits& Traits() const override;
  bool RollsGem() const override;
};

// The first furnace the player builds brings a gold-ore rock to the first owned land, so that the gold
// that smelting opens up is there to be found at once. False when no free ground was found.
bool PlaceFirstFurnaceRock();
