#pragma once

#include "content/item_ids.h"
#include "resources/resource_node.h"

// Rocks, crystals and their kin: struck with a pick, they break into their ore, sometimes stone besides,
// coal for a geologist and now and then a gem. Each mineral kind states its numbers in a MineralTraits;
// the drawing of an ore rock decides its ore, two frames for each.

// Which ore a rock's frame shows: stone, iron, gold and coal in the lowlands; iron, gold, coal and
// stone in the volcano's rock. Frames past the table are stone.
enum class OreTable { None, Lowland, Volcanic };
Item OreOfFrame(OreTable table, int frame);

struct Range {
  int low = 0;
  int high = 0;
  bool Empty() const { return high <= 0; }
};

struct MineralTraits {
  Range hp;
  // The main drop: the ore of the frame, or `item` where there is no ore table.
  OreTable ore = OreTable::None;
  Item item = Item::Stone;
  Range main;
  // Stone besides the ore, through the whole yield chain.
  Range stone;
  // One stone straight onto the ground, outside the chain.
  bool directStone = false;
  Range geologyCoal{1, 3};
  // 0: no gem roll at all.
  double gemPercent = 0;
  // The frame runs as an animation instead of standing still.
  bool animated = false;
};

class MineralNode : public ResourceNode {
 public:
  void OnCreate() override;
  void OnHit() override;
  void OnDestroy() override;

 protected:
  virtual const MineralTraits& Traits() const = 0;
  // Whether the gem roll is made at all this time.
  virtual bool RollsGem() const { return Traits().gemPercent > 0; }
  // Sounds that follow the break sound.
  virtual void AfterBreakSound() {}
};
