#include "resources/mineral_node.h"

#include "assets/sound/effects.h"
#include "inventory/drop_item.h"
#include "player/progress_queries.h"
#include "resources/yield.h"

Item OreOfFrame(OreTable table, int frame) {
  static constexpr Item kLowland[] = {Item::Stone, Item::IronOre, Item::GoldOre, Item::Coal};
  static constexpr Item kVolcanic[] = {Item::IronOre, Item::GoldOre, Item::Coal, Item::Stone};
  if (table == OreTable::None || frame < 0 || frame > 7) return Item::Stone;
  return (table == OreTable::Lowland ? kLowland : kVolcanic)[frame / 2];
}

void MineralNode::OnCreate() {
  parNatural::OnCreate();
  const MineralSpec& spec = Spec();
  if (spec.animated) {
    imageSpeed = 1;
  } else {
    PickAnyFrame();
  }
  RollHitPoints(spec.hp.low, spec.hp.high);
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
  const MineralSpec& spec = Spec();
  PlayDestroySound(sndRockDestroyed);
  AfterBreakSound();
  const Item main = spec.ore == OreTable::None ? spec.item : OreOfFrame(spec.ore, Frame());
  DropYield(*this, main, BaseCount(spec.main.low, spec.main.high, true));
  if (spec.directStone) {
    DropItem(*this, Item::Stone, 1, {.collectAtOnce = AutoCollects(*this)});
  } else if (!spec.stone.Empty()) {
    DropYield(*this, Item::Stone, BaseCount(spec.stone.low, spec.stone.high, true));
  }
  if (HasSkill(Skill::Geology) && !spec.geologyCoal.Empty()) {
    DropYield(*this, Item::Coal, BaseCount(spec.geologyCoal.low, spec.geologyCoal.high, true));
  }
  if (RollsGem()) RollGem(*this, spec.gemPercent);
}
