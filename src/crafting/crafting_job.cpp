#include "crafting/crafting_job.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/structure.h"
#include "core/sound_throttle.h"
#include "crafting/machines/objPowerPlant.h"
#include "crafting/object_process.h"
#include "crafting/player_cost.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/droids.h"
#include "inventory/drop_item.h"
#include "inventory/inventory.h"
#include "inventory/storage.h"
#include "mods/mod_events.h"
#include "objects/placed/parResource.h"
#include "objects/placed/parStructure.h"
#include "objects/rewards.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "ui/effects/objSmallWhiteCircle.h"

namespace {

constexpr double kTickFrames = 20;
constexpr double kBuilderScrollRate = 8;
constexpr double kElectrifiedRate = 4;
constexpr int kCoinsPerUnit = 8;
constexpr int kCoinsPerUnitWithEconomy = 12;
constexpr int kSeedBonus = 3;
constexpr double kMachineryChance = 10;
constexpr double kLandingDrop = 16;
// The ring that pops in front of a station as a unit comes out.
constexpr double kUnitRingScale = 12;

const ItemRecord* Record(int item) {
  const ContentRegistry* content = GameContent();
  return content ? ItemGet(*content, item) : nullptr;
}

std::vector<RecipeRow> Recipe(int item) {
  const ContentRegistry* content = GameContent();
  const int droids = static_cast<int>(FollowingDroids().size()) + AssignedDroids();
  return content ? ItemRecipe(*content, item, droids) : std::vector<RecipeRow>{};
}

double CraftingTimeOf(int item) {
  const ContentRegistry* content = GameContent();
  if (!content) return 0;
  return ItemCraftingTime(*content, item).value_or(0);
}

constexpr int kBuffCrafting = 11;
constexpr int kBuffIndustrious = 14;

bool CraftingBuffRuns() {
  const auto& hasBuff = ThePlayerWorld().hasBuff;
  return hasBuff && (hasBuff(kBuffCrafting) || hasBuff(kBuffIndustrious));
}

// Takes `times` units of the recipe and remembers one unit of it as what the job was paid with.
void PayRecipe(parStructure& station, const std::vector<RecipeRow>& recipe, int times) {
  station.craftingPaid.clear();
  for (const RecipeRow& row : recipe) {
    if (row.item == kNoItem || row.count <= 0) continue;
    RemoveItem(row.item, row.count * times);
    station.craftingPaid.push_back(row);
  }
}

// An endless job pays for its next unit when it can, and waits with nothing to make when it cannot.
void RefillEndless(parStructure& station) {
  const CraftAmount amount = GetItemMaxCraftAmount(station.JobItem());
  if (amount.times <= 0) return;
  station.crafting[1] = 1;
  PayRecipe(station, amount.recipe, 1);
}

// Set while the object tick runs a station that was culled and is only woken for its tick.
bool stationCulled = false;

bool IsGem(int item) { return item >= ToId(Item::Ruby) && item <= ToId(Item::Amethyst); }

int DrawGem() { return ToId(Item::Ruby) + static_cast<int>(IRandom(4)); }

// The output of a pressed alternative is the thing it stands for.
int OutputOf(int item) {
  if (item == ToId(Item::CoalAlt)) return ToId(Item::Coal);
  if (item == ToId(Item::SteelAlt)) return ToId(Item::Steel);
  return item;
}

int UnitCount(const parStructure& station) {
  const int item = station.crafting[0];
  int times = 1;
  if (item == ToId(Item::Coin)) times = HasSkill(Skill::Economy) ? kCoinsPerUnitWithEconomy : kCoinsPerUnit;
  if (IsSeed(item)) times += kSeedBonus;
  return times;
}

// Off screen nobody is there to pick the output up: it goes straight into the first vault that already
// stores that item. A slot only locked to the item does not count.
void DeliverToVault(const std::vector<Ref<parResource>>& dropped) {
  const parResource* first = dropped.empty() ? nullptr : dropped.front().Get();
  if (!first) return;
  const int item = ToId(first->item);
  for (StorageOwner* vault : Vaults()) {
    const bool stores =
        std::ranges::any_of(vault->Used(), [&](const StorageSlot& slot) { return slot.item == item; });
    auto* vaultInstance = dynamic_cast<Instance*>(vault);
    if (!stores || !vaultInstance) continue;
    for (const Ref<parResource>& ground : dropped) {
      parResource* resource = ground.Get();
      if (!resource || resource->kill) continue;
      resource->target = Ref<Instance>(vaultInstance);
      resource->OnUserEvent(1);
      DestroyInstance(*resource, false);
    }
    return;
  }
}

// The crafting feats: minted coins, everything else made, and what furnaces put out.
constexpr int kMintFeat = 42;
constexpr double kMintFeatPerCoin = 0.04;
constexpr int kMakerFeat = 45;
constexpr double kMakerFeatStep = 0.01;
constexpr int kFurnaceFeat = 41;
constexpr double kFurnaceFeatPerItem = 0.2;

void CompleteUnit(parStructure& station, double inc) {
  int times = UnitCount(station);
  if (station.crafting[0] == ToId(Item::Coin)) {
    FeatAdd(kMintFeat, times * kMintFeatPerCoin);
  } else {
    FeatAdd(kMakerFeat, kMakerFeatStep);
  }
  const ItemRecord* made = Record(station.crafting[0]);
  if (HasSkill(Skill::Machinery) && RandomRange(0, 100) <= kMachineryChance && made &&
      made->type != ItemType::Gear) {
    times *= 2;
    station.doubleItems = true;
    station.doubleItemsColour = parStructure::kDoubleItemsColour;
    station.blend = parStructure::kDoubleItemsColour;
  }
  if (station.isNuclear) times *= 2;
  const int output = OutputOf(station.crafting[0]);
  const ItemRecord* outputRecord = Record(output);
  // A gear item is one of a kind for the player, whatever bonuses say.
  if (outputRecord && outputRecord->gearCategory) times = 1;

  const std::vector<Ref<parResource>> dropped =
      DropItem(station, static_cast<Item>(output), times,
               {.collectAtOnce = HasSkill(Skill::Automation),
                .forced = true,
                .landing = Vec2{station.x, station.y + kLandingDrop}});
  ModEventFire("OnStructureCraft", {{"station", static_cast<double>(station.Id())},
                                    {"item", static_cast<double>(output)},
                                    {"quantity", static_cast<double>(times)},
                                    {"remaining", static_cast<double>(station.crafting[1] - 1)}});
  if (stationCulled) DeliverToVault(dropped);
  if (station.KindName() == "objFurnace") FeatAdd(kFurnaceFeat, times * kFurnaceFeatPerItem);
  if (station.isNuclear) {
    PlaySoundBalanced(sndCraftNuclear);
  } else if (station.craftSnd) {
    PlaySoundBalanced(station.craftSnd);
  }
  if (CraftingBuffRuns() && made) GainXp(station, std::ceil(made->value / 2), true);

  station.craftingTimer = 0;
  station.craftingTimerVisual = 0;
  station.animTime = 0;
  station.flash = 5;
  station.crafting[1] -= 1;
  if (station.crafting[1] <= 0) {
    if (station.infiniteCraft) {
      station.crafting[1] = 0;
      RefillEndless(station);
    } else {
      station.crafting[0] = kNoItem;
    }
  }
  RingSpawn(station.x, station.y, station.depth - station.selectionSize * 16, kUnitRingScale);
  // Each further gem of a transmutation starts one tick ahead.
  if (IsGem(station.crafting[0])) {
    station.craftingTime = CraftingTimeOf(ToId(Item::Transmutation));
    station.craftingTimer = inc;
    if (station.craftingOriginal == ToId(Item::Transmutation)) station.crafting[0] = DrawGem();
  }
}

bool Produces(const parStructure& structure) {
  const ContentRegistry* content = GameContent();
  const StructureRecord* record = content ? StructureGet(*content, structure.structure) : nullptr;
  return record && record->producer;
}

CraftAmount Affordable(std::vector<RecipeRow> recipe) {
  CraftAmount amount;
  amount.recipe = std::move(recipe);
  // A recipe that names an ingredient on two rows (a mod's may) pays both from the same stock.
  std::map<int, double> needed;
  for (const RecipeRow& row : amount.recipe) {
    if (row.count > 0) needed[row.item] += row.count;
  }
  for (const auto& [item, count] : needed) {
    amount.times = std::min(amount.times, std::floor(ItemCount(item) / count));
  }
  return amount;
}

}  // namespace

CraftAmount GetItemMaxCraftAmount(int item) { return Affordable(Recipe(item)); }

CraftAmount GetStructureMaxCraftAmount(int structure) {
  const ContentRegistry* content = GameContent();
  if (!content) return Affordable({});
  return Affordable(LocalStructureCost(*content, structure).recipe);
}

bool StartCraftingJob(parStructure& station, int item, int quantity, bool endless) {
  if (quantity <= 0 || !Record(item)) return false;
  const int units = endless ? 1 : quantity;
  const CraftAmount amount = GetItemMaxCraftAmount(item);
  if (amount.times < units) return false;
  CancelCraftingJob(station);
  PayRecipe(station, amount.recipe, units);
  station.crafting = {item, units};
  station.craftingOriginal = item;
  station.craftingTime = CraftingTimeOf(item);
  station.infiniteCraft = endless;
  return true;
}

void CancelCraftingJob(parStructure& station) {
  if (!station.HasJob()) return;
  // The refund is not the fruit of a kill, so it drops in a two-player game as well.
  for (const RecipeRow& row : station.QueuedRefund()) {
    DropItem(station, static_cast<Item>(row.item), row.count, {.forced = true});
  }
  station.craftingPaid.clear();
  station.crafting = {kNoItem, 0};
  station.craftingTimer = 0;
  station.craftingTimerVisual = 0;
  station.infiniteCraft = false;
}

bool ItemIsBeingCrafted(int item) {
  bool found = false;
  TheWorld().ForEachInstance([&](Instance& instance) {
    if (found || !instance.Exists()) return;
    if (const auto* structure = dynamic_cast<const parStructure*>(&instance)) {
      found = structure->crafting[0] == item;
    } else if (const auto* ground = dynamic_cast<const parResource*>(&instance)) {
      found = ToId(ground->item) == item;
    }
  });
  return found;
}

void HandleFuelCells(parStructure& structure) {
  if (!structure.isNuclear) return;
  if (structure.fuelTimer > 0 && structure.JobRuns()) structure.fuelTimer -= kTickFrames;
  if (structure.fuelTimer > 0) return;
  // A cell from the structure's own store, else from the first power plant in reach that holds one.
  objPowerPlant* plant = structure.fuelCells > 0 ? nullptr : PowerPlantWithCell(structure);
  if (structure.fuelCells > 0 || plant) {
    (plant ? plant->fuelCells : structure.fuelCells) -= 1;
    if (structure.fuelTimer == -1) PlaySoundBalanced(sndNuclearPowerUp);
    structure.fuelTimer = structure.fuelTimerMax;
    return;
  }
  // Dry: the power-down sound once, then a quiet search at every tick.
  if (structure.fuelTimer == 0) {
    PlaySoundBalanced(sndNuclearPowerDown);
    structure.fuelTimer = -1;
  } else if (structure.fuelTimer < 0) {
    structure.fuelTimer = -1;
  }
}

void HandleCrafting(parStructure& station) {
  const bool scrollCounts = station.builderScroll > 0;
  if (scrollCounts) station.builderScroll -= kTickFrames;
  if (station.infiniteCraft && station.HasJob() && station.crafting[1] == 0) RefillEndless(station);
  HandleFuelCells(station);
  if (station.isNuclear && station.fuelTimer <= 0) return;
  if (!station.JobRuns() || station.freeze > 0) return;
  if (!station.craftingTime) station.craftingTime = CraftingTimeOf(station.JobItem());
  if (station.craftingTimer <= 0 && station.craftingOriginal == ToId(Item::Transmutation)) {
    station.crafting[0] = DrawGem();
  }
  const double inc = (station.efficiency + (scrollCounts ? kBuilderScrollRate : 0) +
                      (station.electrified ? kElectrifiedRate : 0) + station.droidEfficiency) *
                     kTickFrames;
  station.craftingTimer += inc;
  station.craftingTimerVisual = std::max(station.craftingTimerVisual, station.craftingTimer);
  if (station.craftingTimer >= *station.craftingTime) CompleteUnit(station, inc);
}

void CraftingTick() {
  ForEachStructureAwake([](parStructure& structure, bool culled) {
    stationCulled = culled;
    if (Produces(structure)) HandleCrafting(structure);
    stationCulled = false;
    // The general cooldown of every structure: the builder scroll runs down here as well.
    if (structure.builderScroll > 0) structure.builderScroll -= kTickFrames;
  });
}
