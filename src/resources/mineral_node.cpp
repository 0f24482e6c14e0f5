/*
 * Carries a mineral from spawn to break on the numbers of its MineralTraits. OnCreate picks a
 * frame and rolls hit points, and OnDestroy reads the frame back through OreOfFrame, so the rock
 * gives the ore it shows.
 */
#include "resources/mineral_node.h"

#include "assets/sound/effects.h"
#include "inventory/drop_item.h"
#include "player/progress_queries.h"
#include "resources/yield.h"

Item OreOfFrame(OreTable table, int frame) {
  static constexpr Item kLowland[] = {Item::Stone, Item::IronOre, Item::GoldOre, Item::Coal};
  static constexpr Item kVolcanic[] = {Item::IronOre, Item::GoldOre, Item::Coal, Item::Stone};
  if (table == OreTable::None || frame < 0 || frame > 7) return Item::Stone;
  // Halving the frame gives two drawings to each ore: frame 5 is index 2, gold in the lowlands and
  // coal in the volcano. The check above keeps the index within 0 to 3.
  return (table == OreTable::Lowland ? kLowland : kVolcanic)[frame / 2];
}

void MineralNode::OnCreate() {
  parNatural::OnCreate();
  const MineralTraits& traits = Traits();
  if (traits.animated) {
    imageSpeed = 1;
  } else {
    PickAnyFrame();
  }
  RollHitPoints(traits.hp.low, traits.hp.high);
  PlaySpawnSound();
}

void MineralNode::OnHit() {
  parNatural::OnHit();
  PlayHitSound(sndHitRock1, sndHitRock2);
}

// The ore first, then stone, then the geologist's coal, then the gem: each drop its own heap.
void MineralNode::OnDestroy() {
  parNatural::OnDestroy();
  if (noDrops) return;
  const MineralTraits& traits = Traits();
  PlayDestroySound(sndRockDestroyed);
  AfterBreakSound();
  const Item main = traits.ore == OreTable::None ? traits.item : OreOfFrame(traits.ore, Frame());
  DropYield(*this, main, BaseCount(traits.main.low, traits.main.high, true));
  // The direct stone takes the place of the stone range, so a kind that sets both drops only the
  // single stone.
  if (traits.directStone) {
    DropItem(*this, Item::Stone, 1, {.collectAtOnce = AutoCollects(*this)});
  } else if (!traits.stone.Empty()) {
    DropYield(*this, Item::Stone, BaseCount(traits.stone.low, traits.stone.high, true));
  }
  if (HasSkill(Skill::Geology) && !traits.geologyCoal.Empty()) {
    DropYield(*this, Item::Coal, BaseCount(traits.geologyCoal.low, traits.geologyCoal.high, true));
  }
  if (RollsGem()) RollGem(*this, traits.gemPercent);
}
