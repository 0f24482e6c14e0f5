/*
 * Applies the held item to whatever the player aims at. Each use function plays its swing, finds
 * the target through Targeted or Colourable, and answers whether one item is used up. None of them
 * removes the used item, so an emptied bottle comes back as a separate GainItem.
 * RegisterBottleUses ties the functions to their use scripts.
 */
#include "inventory/bottles.h"

#include <cmath>
#include <string_view>

#include "assets/sound/effects.h"
#include "combat/livestock.h"
#include "content/item_ids.h"
#include "content/use_script.h"
#include "engine/audio/audio.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/gain_item.h"
#include "inventory/inventory.h"
#include "inventory/toolbar.h"
#include "inventory/tools.h"
#include "objects/creatures/critters.h"
#include "objects/creatures/parEntity.h"
#include "objects/placed/parHerb.h"
#include "objects/placed/parObject.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/selection.h"
#include "resources/objTreasureChest.h"
#include "world/dirt.h"
#include "world/notices.h"

namespace {

constexpr double kUseEnergy = 0.35;
constexpr double kRainbowFrames = 300 * 60;
constexpr double kCell = 16;

// Matched by exact kind name in KeepsOwnColours, so a kind renamed elsewhere must be renamed here
// too.
constexpr std::string_view kNotColoured[] = {"objMuseum",
                                             "objDruidTree",
                                             "objSpaceTower",
                                             "objAncientTombEntrance",
                                             "objSkullMazeEntrance",
                                             "objCrystalCaveEntrance",
                                             "objFireTempleEntrance"};

void PlayAround(SoundId sound, double low = 0.9, double high = 1.1) {
  SoundPlay(sound, {.pitch = CosmeticRange(low, high)});
}

// Null when nothing is selected, so callers test the result or pass it through a dynamic_cast,
// which keeps null as null.
Instance* Targeted() { return TheWorld().Find(GetSelectionData(0)); }

void Spend() {
  if (objPlayer* player = LocalPlayer()) player->EnergyDmg(kUseEnergy);
}

// Adds the filled bottle but leaves the empty one in place; the caller's true answer is what uses
// it up.
void Fill(Item filled) {
  PlayAround(sndBottleLiquid);
  Spend();
  GainItem(ToId(filled), 1);
  // GainItem calls ToolbarAdd for a flagged item, so selecting it has to come afterwards.
  if (ToolbarItemIsFlagged(ToId(filled))) ToolbarSelect(ToId(filled));
  // The filled bottle shows among the pick-ups, as a find from the ground does.
  ToastPickUp(ToId(filled), ItemCount(ToId(filled)));
}

// Objects and creatures that take a colour, the big landmarks excepted.
GameObject* Colourable() {
  Instance* target = Targeted();
  if (!target || !target->Exists()) return nullptr;
  if (!target->Is<parObject>() && !target->Is<parEntity>()) return nullptr;
  if (KeepsOwnColours(*target)) return nullptr;
  return dynamic_cast<GameObject*>(target);
}

// Stretches from the thing's own scale, not its current one, so repeated uses do not build up: a
// scale of 2 gives 2.4 by 1.6 each time.
void Squash(GameObject& thing) {
  thing.xscale = thing.scale * 1.2;
  thing.yscale = thing.scale * 0.8;
  thing.imageIndex = 0;
  thing.flash = 5;
}

}  // namespace

bool UseBottle(int) {
  PlaySwing(0.8, 1.0);
  Instance* target = Targeted();
  // The first match wins, in the order bug, cow, water, rainbow. A bug that cannot be captured
  // falls through to the later tests.
  if (auto* bug = dynamic_cast<BugBody*>(target); bug && bug->capturable) {
    Spend();
    bug->Capture();
    if (!FeatDone(55)) FeatAdd(55, 1);
    return true;
  }
  if (target && target->KindName() == "objCow") {
    Fill(Item::BottledMilk);
    PlayAround(sndCowHappy);
    return true;
  }
  // Water needs no target instance, and a cow aimed at takes precedence over it.
  if (GetSelectionWater()) {
    Fill(Item::BottledWater);
    return true;
  }
  if (target && target->KindName() == "objRainbow") {
    Fill(Item::BottledRainbow);
    return true;
  }
  return false;
}

bool UseBottledWater(int item) {
  if (!ItemCanBeConsumed(item)) return false;
  PlaySwing(0.9, 1.1);
  Instance* target = Targeted();
  if (target && target->Is<objDirtNode>()) {
    // Rounds down to the 16-pixel cell: x = 40 gives column 2, and x = -8 gives -1, where a plain
    // cast would give 0.
    const int column = int(std::floor(target->x / kCell));
    const int row = int(std::floor(target->y / kCell));
    const int soil = DirtAt(target->x, target->y);
    const bool planted = InstancePosition(target->x, target->y, KindOf<parHerb>()) != nullptr;
    // Soil that is already wet keeps its running time, yet the water is still used and the bottle
    // handed back.
    if (soil != kNoDirt && !DirtIrrigatedCell(column, row)) {
      // Watered soil is new soil: its two minutes start again, unless a plant stands on it.
      DestroyDirt(target->x, target->y);
      const int wet = CreateDirt(target->x, target->y, true);
      // The hold goes on the index just returned, because the old soil is gone.
      if (planted) DirtHoldDespawn(wet);
      PlayAround(sndWaterDirt);
    }
    if (planted && !FeatDone(37)) FeatAdd(37, 1);
    GainItem(ToId(Item::Bottle), 1);
    return true;
  }
  // A chest that is not burning leaves the water unused.
  if (auto* chest = dynamic_cast<objTreasureChestSmall*>(target); chest && chest->onFire) {
    chest->onFire = false;
    PlayAround(sndWaterDirt);
    GainItem(ToId(Item::Bottle), 1);
    return true;
  }
  return false;
}

bool UseBottledRainbow(int) {
  PlaySwing(0.8, 1.0);
  GameObject* target = Colourable();
  // A miss has played its swing by now but costs no energy.
  if (!target) return false;
  Spend();
  PlayAround(sndWaterDirt);
  // Set rather than added, so a second bottle restarts the 18000 frames instead of extending them.
  target->rainbow = kRainbowFrames;
  Squash(*target);
  if (!FeatDone(22)) FeatSet(22, 100);
  GainItem(ToId(Item::Bottle), 1);
  return true;
}

bool UseAnimalFeed(int) {
  PlaySwing(0.8, 1.0);
  auto* animal = dynamic_cast<LivestockBody*>(Targeted());
  if (!animal) return false;
  Spend();
  PlayAround(sndEat);
  // FeedAnimal decides whether the feed is used up; the energy and the sound are spent either way.
  return FeedAnimal(*animal);
}

bool UseDye(int item) {
  PlaySwing(0.8, 1.0);
  GameObject* target = Colourable();
  if (!target) return false;
  Spend();
  const bool remover = item == ToId(Item::DyeRemover);
  if (remover) {
    PlayAround(sndWaterDirt, 1.2, 1.4);
    target->dye = colors::kWhite;
    // Removing the dye also ends a running rainbow.
    target->rainbow = 0;
  } else {
    PlayAround(sndWaterDirt);
    GainItem(ToId(Item::Bottle), 1);
    target->dye = GetDyeColour(item);
  }
  target->blend = target->dye;
  Squash(*target);
  return !remover;
}

bool KeepsOwnColours(const Instance& thing) {
  for (std::string_view name : kNotColoured) {
    if (thing.KindName() == name) return true;
  }
  return false;
}

void RegisterBottleUses() {
  SetUseScriptFunction(UseScript::Bottle, UseBottle);
  SetUseScriptFunction(UseScript::BottledWater, UseBottledWater);
  SetUseScriptFunction(UseScript::BottledRainbow, UseBottledRainbow);
  SetUseScriptFunction(UseScript::AnimalFeed, UseAnimalFeed);
  SetUseScriptFunction(UseScript::Dye, UseDye);
}
