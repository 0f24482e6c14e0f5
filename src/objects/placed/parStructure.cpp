#include "objects/placed/parStructure.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "assets/art/creatures.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/structure.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/sound_throttle.h"
#include "crafting/machines/objPowerPlant.h"
#include "crafting/player_cost.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/menu_state.h"
#include "input/touch_routing.h"
#include "inventory/droids.h"
#include "inventory/drop_item.h"
#include "mods/mod_events.h"
#include "net/session/roles.h"
#include "objects/creatures/companions.h"
#include "objects/path_rebuild.h"
#include "objects/player_find.h"
#include "objects/use_prompt.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "save/game_config.h"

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

// The droid's badge beside the machine it works at, and the depth its freed droid starts at.
constexpr double kBadgeX = 10;
constexpr double kBadgeLabelX = 13.5;
constexpr double kBadgeLabelY = 4;
constexpr double kBadgeLabelScale = 0.3;
constexpr double kFreedDroidDepth = 8;
// When the use prompt and the droid prompt show together, their centres stand this far apart: a
// glyph's width and a gap.
constexpr double kPromptsApart = 14;

void SyncAssignedCount(int count) {
  AssignedDroids() = std::max(0, count);
  TheGame().assignedDroids = AssignedDroids();
}

}  // namespace

LogicalInput DroidPromptInput() {
  return GameOptions().inputMethod == InputMethod::KeyboardMouse ? LogicalInput::B : LogicalInput::Y;
}

void parStructure::OnStep() {
  parObject::OnStep();
  if (!Exists()) return;
  if (assignedDroid != kNoItem) droidFloat = Wave(0, 2, 1.5, 0, Clock().Milliseconds() / 1000);
  DroidPromptStep();
}

// A partner in the host's world sets no droid to work: the host's machines are not this player's, and
// a droid left there would be gone with the session.
void parStructure::DroidPromptStep() {
  if (!assignDroid || IsMenuOpen()) return;
  const bool offered = !isClient() && (assignedDroid != kNoItem || !FollowingDroids().empty());
  const bool inReach = offered && PromptInReach(*this);
  PromptSpring(droidPrompt, playedDroidPromptSnd, inReach);
  const objPlayer* player = LocalPlayer();
  if (!inReach || !player->canMove || !InputCheckPressed(DroidPromptInput())) return;
  if (assignedDroid != kNoItem) {
    ReleaseDroid();
    SoundPlay(sndDroidActivate, {.pitch = CosmeticRange(0.65, 0.85)});
  } else {
    AssignDroid();
  }
}

void parStructure::AssignDroid() {
  std::vector<int>& free = FollowingDroids();
  if (free.empty() || assignedDroid != kNoItem) return;
  const int droid = free.front();
  free.erase(free.begin());
  SyncAssignedCount(AssignedDroids() + 1);
  assignedDroid = droid;
  droidEfficiency = 1;
  // Its follower goes to work; two droids of one look are two droids, so only one of them goes.
  const KindId kind = KindOf<objDroid>();
  for (int i = 0; i < TheWorld().Count(kind); ++i) {
    auto* follower = dynamic_cast<objDroid*>(TheWorld().Nth(kind, i));
    if (follower && follower->Exists() && follower->droidId == droid) {
      DestroyInstance(*follower);
      break;
    }
  }
  animTime = 0;
  flash = 5;
  SoundPlay(sndDroidActivate, {.pitch = CosmeticRange(1, 1.15)});
}

void parStructure::ReleaseDroid() {
  if (assignedDroid == kNoItem) return;
  const int droid = assignedDroid;
  assignedDroid = kNoItem;
  droidEfficiency = 0;
  SyncAssignedCount(AssignedDroids() - 1);
  FollowingDroids().push_back(droid);
  Ref<objDroid> freed = Create<objDroid>(x, y, depth - kFreedDroidDepth);
  if (objDroid* follower = freed.Get()) {
    follower->droidId = droid;
    if (objPlayer* player = LocalPlayer()) follower->following = Ref<Instance>(*player);
  }
}

void parStructure::TakeSavedDroid(double droid) {
  if (!std::isfinite(droid) || droid < 0 || droid >= kDroidSkins || droid != std::floor(droid)) {
    assignedDroid = kNoItem;
    droidEfficiency = 0;
    return;
  }
  assignedDroid = static_cast<int>(droid);
  droidEfficiency = 1;
}

void DrawStructureDroid(const parStructure& structure) {
  if (structure.assignedDroid != kNoItem) {
    const DroidIdentity& identity = DroidIdentityOf(structure.assignedDroid);
    const bool generic = TheGameConfig().switches.genericDroids != 0;
    DrawSpriteExt(sprDroidSkin, generic ? 0 : identity.frame, structure.x + kBadgeX,
                  structure.y + structure.droidFloat, 1, 1, 0, colors::kWhite, structure.alpha);
    if (!generic && !identity.label.empty()) {
      SetColor(identity.color);
      DrawTextTransformed(structure.x + kBadgeLabelX, structure.y + kBadgeLabelY, identity.label,
                          kBadgeLabelScale, kBadgeLabelScale, 0);
      SetColor(colors::kWhite);
    }
  }
  const bool both = structure.usePrompt[9] > 0 && structure.droidPrompt[9] > 0;
  const double apart = both ? kPromptsApart / 2 : 0;
  DrawUsePrompt(structure, 0, -apart);
  if (structure.droidPrompt[9] <= 0) return;
  if (GameOptions().inputMethod == InputMethod::Touch) Mobile().showY = true;
  DrawPromptGlyph(structure, structure.droidPrompt, DroidPromptInput(), apart);
}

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
  hitSounds = {sndHitRock1, sndHitRock1};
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

SoundId parStructure::HitSound() const { return hitSounds[static_cast<std::size_t>(IRandom(1))]; }

void parStructure::HitAndKnock() {
  parStructure::OnHit();
  PlaySoundBalanced(HitSound());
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
  // A droid at work here goes back to the player, however the building went; on a partner's machine
  // the droid is the host's, which the host frees.
  if (!isClient()) ReleaseDroid();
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
  TheWorld().ForEachInstanceOf<parStructure>([](parStructure& structure) {
    if (structure.Exists()) structure.OnPlaced();
  });
}
