#include "objects/placed/parStructure.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "content/content_registry.h"
#include "content/structure.h"
#include "crafting/machines/objPowerPlant.h"
#include "crafting/player_cost.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "inventory/drop_item.h"
#include "mods/mod_events.h"
#include "objects/path_rebuild.h"
#include "objects/player_find.h"
#include "player/skills.h"

TILLWICK_KIND(parStructure, {.parent = "parObject"});

namespace {

constexpr int kSpawnNoticeAlarm = 0;
constexpr double kInflationStep = 1.15;
constexpr double kSkillAddOn = 0.25;
constexpr double kWizardTowerAddOn = 99;
// Banks that share a wall: one exactly this far above, below or to either side.
constexpr double kBankNeighbour = 24;
constexpr double kBankNeighbourAddOn = 0.5;
constexpr double kPowerPlantAddOn = 3;

bool InRange(int structure, int low, int high) { return structure >= low && structure <= high; }

bool KindIs(const Instance& instance, std::string_view name) { return KindName(instance.Kind()) == name; }

}  // namespace

void parStructure::OnCreate() {
  parObject::OnCreate();
  structure = ToId(Structure::Fence);
  type = 0;
  facedir = 1;
  crafting = {kNoItem, 0};
  craftingOriginal = kNoItem;
  efficiency = 1;
  fuelCells = 0;
  fuelTimer = 0;
  fuelTimerMax = kFuelCellFrames;
  if (HasSkill(Skill::Architecture)) {
    hp *= 2;
    hpMax *= 2;
  }
  OnPlaced();
  PathRebuild();
  // One frame for the creator to set `structure` before mods hear of it.
  SetAlarm(kSpawnNoticeAlarm, 1);
}

void parStructure::OnAlarm(int index) {
  if (index != kSpawnNoticeAlarm) return;
  ModEventFire("OnStructureSpawn",
               {{"instance", static_cast<double>(Id())}, {"structure", static_cast<double>(structure)}});
}

double BuildingHitPoints(double perDamage) {
  return perDamage * PlayerDamage() * (HasSkill(Skill::Architecture) ? 2 : 1);
}

// Production efficiency: 1 plus what skills and the place add. Learning a skill counts from the next
// recomputation, which building, demolishing and the player's restore bring.
void parStructure::OnPlaced() {
  parObject::OnPlaced();
  double addOns = 0;
  if (KindIs(*this, "objSewingStation") && HasSkill(Skill::Sewing)) addOns += kSkillAddOn;
  if ((KindIs(*this, "objForge") || KindIs(*this, "objFurnace")) && HasSkill(Skill::Smelting)) {
    addOns += kSkillAddOn;
  }
  const bool industrial = InRange(structure, 0, 9) || structure == ToId(Structure::Locomotive) ||
                          structure == ToId(Structure::SpikeTrap) ||
                          structure == ToId(Structure::MasonryTable);
  if (industrial && HasSkill(Skill::Engineering)) addOns += kSkillAddOn;
  const bool farming = InRange(structure, ToId(Structure::Bridge), ToId(Structure::Quarry)) ||
                       structure == ToId(Structure::CarpentryStation);
  if (farming && HasSkill(Skill::Prowess)) addOns += kSkillAddOn;
  const bool magical =
      InRange(structure, ToId(Structure::InscriptionTable), ToId(Structure::SpiritCrystal)) ||
      structure == ToId(Structure::SigilMaker);
  if (magical && HasSkill(Skill::Conjuration)) addOns += kSkillAddOn;
  if (KindIs(*this, "objBank") && HasSkill(Skill::Treasury) && BankBeside()) addOns += kBankNeighbourAddOn;
  addOns += kPowerPlantAddOn * PowerPlantsReaching(*this);
  if ((KindIs(*this, "objCauldron") || KindIs(*this, "objInscriptionTable")) &&
      CurrentRoomName() == "rmWizardTowerInterior") {
    addOns += kWizardTowerAddOn;
  }
  efficiency = 1 + addOns;
}

bool parStructure::BankBeside() const {
  const KindId bank = FindKind("objBank");
  std::vector<Instance*> there;
  for (const auto& [dx, dy] : {std::pair{0.0, -kBankNeighbour}, std::pair{0.0, kBankNeighbour},
                               std::pair{-kBankNeighbour, 0.0}, std::pair{kBankNeighbour, 0.0}}) {
    there.clear();
    InstancePositionList(x + dx, y + dy, bank, there);
    if (std::ranges::any_of(there, [&](const Instance* other) { return other != this && other->Exists(); }))
      return true;
  }
  return false;
}

void parStructure::OnDestroy() {
  parObject::OnDestroy();
  if (ContentRegistry* content = GameContent()) {
    StructureRecord* record = StructureEdit(*content, structure);
    // Quarries and shrines keep their price where it rose to.
    if (record && structure != ToId(Structure::Quarry) && structure != ToId(Structure::Shrine)) {
      record->scaling = std::max(1.0, record->scaling / kInflationStep);
    }
    if (record && !record->placeable) RefundCost();
  }
  if (fuelCells > 0) DropItem(*this, Item::NuclearFuelCell, fuelCells);
  if (isNuclear) DropItem(*this, Item::NuclearMachinery, 1);
  for (const RecipeRow& row : QueuedRefund()) DropItem(*this, static_cast<Item>(row.item), row.count);
  // This one still counts as a neighbour in this pass; its absence counts from the next.
  RecomputeStructureEfficiency();
  ModEventFire("OnStructureDestroy",
               {{"instance", static_cast<double>(Id())}, {"structure", static_cast<double>(structure)}});
}

// What was paid, exactly; today's price for one that was not built from the build menu.
void parStructure::RefundCost() {
  if (!myMaterials.empty()) {
    for (const RecipeRow& row : myMaterials) DropItem(*this, static_cast<Item>(row.item), row.count);
    return;
  }
  const StructureCost cost = LocalStructureCost(*GameContent(), structure);
  for (const RecipeRow& row : cost.recipe) DropItem(*this, static_cast<Item>(row.item), row.count);
}

std::vector<RecipeRow> parStructure::QueuedRefund() const {
  std::vector<RecipeRow> refund;
  if (!HasJob() || crafting[1] <= 0) return refund;
  std::vector<RecipeRow> unit = craftingPaid;
  if (unit.empty()) {
    if (const ContentRegistry* content = GameContent()) unit = ItemRecipe(*content, JobItem(), 0);
  }
  for (const RecipeRow& row : unit) {
    if (row.item != kNoItem && row.count > 0) refund.push_back({row.item, row.count * crafting[1]});
  }
  return refund;
}

void parStructure::OnCleanUp() {
  parObject::OnCleanUp();
  myMaterials.clear();
  craftingPaid.clear();
  PathRebuildAfterRemoval();
}

void RecomputeStructureEfficiency() {
  // Culled structures too: they keep working off screen.
  TheWorld().ForEachInstance([](Instance& instance) {
    if (auto* structure = dynamic_cast<parStructure*>(&instance); structure && structure->Exists()) {
      structure->OnPlaced();
    }
  });
}
