#pragma once

#include "content/item.h"

// What using an item does, by name, as the item table gives it. The inventory registers each script's
// function when the game starts; an item whose script has no function yet cannot be used.
enum class UseScript {
  None,
  AnimalFeed,
  Bomb,
  Bottle,
  BottledFairy,
  BottledRainbow,
  BottledWater,
  Consume,
  Dye,
  FishingRod,
  Hammer,
  Landfill,
  NuclearMachinery,
  Obliterator,
  Pickaxe,
  PlaceableItem,
  Potion,
  RepairKit,
  Scroll,
  Seed,
  SharedRepositoryScroll,
  Shovel,
  Sigil,
  SpiritOrb,
  Sword,
  Count
};

void SetUseScriptFunction(UseScript script, ItemUseFunction* function);
ItemUseFunction* UseScriptFunction(UseScript script);
