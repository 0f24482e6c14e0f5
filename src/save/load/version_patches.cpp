#include "save/load/version_patches.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/content_registry.h"
#include "content/gear.h"
#include "content/item_ids.h"
#include "content/skill_ids.h"
#include "content/structure.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "crafting/pinned_recipe.h"
#include "engine/base/format.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "inventory/artifact_followers.h"
#include "inventory/gain_item.h"
#include "inventory/inventory.h"
#include "inventory/reward_queue.h"
#include "mods/mod_control.h"
#include "objects/creatures/companions.h"
#include "objects/placed/parStructure.h"
#include "player/cosmetic_look.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "resources/treasure.h"
#include "save/character_chunk.h"
#include "save/game_config.h"
#include "world/instance_registry.h"

namespace {

double NumericVersion(std::string_view version) {
  double number = 0;
  for (const char c : version) {
    if (c == '.') continue;
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number;
}

void Unlock(ContentRegistry& content, Item item, bool unlocked = true) {
  if (ItemRecord* record = ItemEdit(content, ToId(item))) record->unlocked = unlocked;
}

bool Locked(const ContentRegistry& content, Item item) {
  const ItemRecord* record = ItemGet(content, ToId(item));
  return record && !record->unlocked;
}

void UnlockStructure(ContentRegistry& content, Structure structure) {
  if (StructureRecord* record = StructureEdit(content, static_cast<int>(structure))) record->unlocked = true;
}

int Worn(const objPlayer* player, Gear category) {
  const auto index = static_cast<std::size_t>(ToId(category));
  return player && index < player->gearCurrent.size() ? player->gearCurrent[index] : kNoItem;
}

// The tier of the worn item among `tiers`, 1 for the first; 0 when none of them is worn.
template <std::size_t N>
int Tier(const objPlayer* player, Gear category, const Item (&tiers)[N]) {
  const int worn = Worn(player, category);
  for (std::size_t i = 0; i < N; ++i) {
    if (ToId(tiers[i]) == worn) return static_cast<int>(i) + 1;
  }
  return 0;
}

// Cosmetics that follow from the game as loaded: going without a backpack always, the four of the
// feat count from 11 feats on, and those of the worn artifacts and backpack.
void CosmeticLoadUnlocks(ContentRegistry& content, const objPlayer* player) {
  const auto unlock = [&](Cosmetic cosmetic) {
    if (CosmeticRecord* record = CosmeticEdit(content, ToId(cosmetic))) record->unlocked = true;
  };
  unlock(Cosmetic::NoBackpack);
  const bool console = IsConsole(GameInput().platform);
  // The count is the most feats ever completed on this installation, or in this game.
  const double feats = std::max<double>(TheGameConfig().totalFeatsAchieved, Feats().completedFeats);
  if (feats >= (console ? kConsoleFeatCountCosmeticsThreshold : kFeatCountCosmeticsThreshold)) {
    for (const Cosmetic cosmetic :
         {Cosmetic::Beanie, Cosmetic::Headphones, Cosmetic::Bandana, Cosmetic::PropellerCap})
      unlock(cosmetic);
  }
  if (!player) return;
  for (const int item : player->gearCurrent) UnlockCosmeticOfGear(item);
}

void SkillUnlocks(ContentRegistry& content) {
  if (HasSkill(Skill::Carpentry)) UnlockStructure(content, Structure::CarpentryStation);
  if (HasSkill(Skill::Summoning)) UnlockStructure(content, Structure::SigilMaker);
  if (HasSkill(Skill::Masonry)) UnlockStructure(content, Structure::MasonryTable);
  if (HasSkill(Skill::Fishing)) Unlock(content, Item::FishingRod);
  if (HasSkill(Skill::Craftsmanship)) Unlock(content, Item::Hammer);
  if (HasSkill(Skill::Railroads) && Locked(content, Item::Railroad)) {
    Unlock(content, Item::Railroad);
    Unlock(content, Item::Locomotive);
  }
  if (HasSkill(Skill::Transmutation)) Unlock(content, Item::VoidSteel);
  if (HasSkill(Skill::Astrology)) Unlock(content, Item::CosmicSteel);
  if (HasSkill(Skill::Physics)) {
    if (Locked(content, Item::NuclearPickaxe)) {
      for (std::optional<ItemRecord>& record : content.items) {
        if (record && record->subType == ItemSubType::Nuclear) record->unlocked = true;
      }
    }
    Unlock(content, Item::AtomicBomb);
  }
  if (HasSkill(Skill::Thaumaturgy)) {
    for (const Item item : {Item::PurplePigment, Item::WizardScroll, Item::MinerScroll, Item::DemonScroll,
                            Item::StarScroll, Item::GreedyMixture, static_cast<Item>(90), Item::DragonPhiltre,
                            Item::BloodFuryCocktail, Item::Mandragora})
      Unlock(content, item);
  }
}

// Price growth follows what stands in the room: 1.15 for each one built, bridges and sprinklers never.
void RecountScaling(ContentRegistry& content) {
  for (int number = 1; number < kGameStructures; ++number) {
    StructureRecord* record = StructureEdit(content, number);
    if (!record) continue;
    if (number == static_cast<int>(Structure::Bridge) || number == static_cast<int>(Structure::Sprinkler)) {
      record->scaling = 1;
      continue;
    }
    const KindId kind = FindKind(record->object);
    record->scaling = std::pow(1.15, kind ? TrueInstanceNumber(kind) : 0);
  }
}

// Saves before 2.25 kept the bag size and the motion that gear gives as they were then.
void RefitFromGear(objPlayer& player) {
  static constexpr Item kBackpacks[] = {Item::SmallBackpack, Item::MediumBackpack, Item::BigBackpack,
                                        Item::HugeBackpack, Item::TycoonBackpack};
  static constexpr Item kGloves[] = {Item::SlimeGloves,   Item::GoldenGloves, Item::SkullGloves,
                                     Item::CrystalGloves, Item::DemonGloves,  Item::VoidGloves,
                                     Item::CosmicGloves,  Item::NuclearGloves};
  static constexpr Item kBoots[] = {Item::SlimeBoots,   Item::GoldenBoots, Item::SkullBoots,
                                    Item::CrystalBoots, Item::DemonBoots,  Item::VoidBoots,
                                    Item::CosmicBoots,  Item::NuclearBoots};
  player.inventorySize =
      16 + (HasSkill(Skill::Gathering) ? 4 : 0) + 4 * Tier(&player, Gear::Backpack, kBackpacks);
  player.atkSpd = (0.45 - Tier(&player, Gear::Gloves, kGloves) * 0.045) * 60;
  player.accel = 0.15;
  player.fric = 0.15;
  player.maxSpd = 1.005;
  const int boots = Tier(&player, Gear::Boots, kBoots);
  player.accel += 0.015 * boots;
  player.fric += 0.015 * boots;
  for (int tier = 1; tier <= boots; ++tier)
    player.maxSpd = tier <= 2 ? player.maxSpd * 1.25 : player.maxSpd + 0.1;
}

// The last three chests of the game gave these; a save that opened them before they existed gets them.
void LateChestArtifacts(const objPlayer* player) {
  const int late = std::min(3, TheGame().treasureChestsOpened - 42);
  if (late >= 3 && Worn(player, Gear::FishNet) == kNoItem)
    AddToQueue(RewardKind::ItemPopUp, ToId(Item::FishNet));
  if (late >= 2 && Worn(player, Gear::LunarMedallion) == kNoItem)
    AddToQueue(RewardKind::ItemPopUp, ToId(Item::LunarMedallion));
  if (late >= 1 && Worn(player, Gear::MerchantMedallion) == kNoItem)
    AddToQueue(RewardKind::ItemPopUp, ToId(Item::MerchantMedallion));
}

// Chests opened past the 35th each owed an artifact. What the player owns of them (worn, kept in the
// bag or a vault, or waiting to be shown) counts as paid, and only artifacts are paid: a draw that comes up a
// spirit orb or an artifact the player owns already pays nothing, so the top-up runs out and never pays
// again.
void ArtifactTopUp(const objPlayer* player) {
  static constexpr std::pair<Gear, Item> kChestArtifacts[] = {
      {Gear::Glasses, Item::Glasses},
      {Gear::TopHat, Item::TopHat},
      {Gear::Lantern, Item::Lantern},
      {Gear::SkeletonMask, Item::SkeletonMask},
      {Gear::Quiver, Item::Quiver},
      {Gear::VampireWings, Item::VampireWings},
      {Gear::Shield, Item::Shield},
      {Gear::Halo, Item::Halo},
      {Gear::FishNet, Item::FishNet},
      {Gear::MerchantMedallion, Item::MerchantMedallion},
      {Gear::LunarMedallion, Item::LunarMedallion}};
  if (!player) return;
  const auto owned = [player](Gear category, Item item) {
    const auto& queue = RewardQueue();
    return Worn(player, category) != kNoItem || ItemCount(ToId(item)) > 0 ||
           std::find(queue.begin(), queue.end(), RewardRecord{RewardKind::ItemPopUp, ToId(item)}) !=
               queue.end();
  };
  int held = 0;
  for (const auto& [category, item] : kChestArtifacts) held += owned(category, item) ? 1 : 0;
  const int owed = std::max(0, TheGame().treasureChestsOpened - 35 - held);
  for (int i = 0; i < owed; ++i) {
    const int drawn = GetRandomTreasure();
    const auto artifact = std::find_if(std::begin(kChestArtifacts), std::end(kChestArtifacts),
                                       [drawn](const auto& row) { return ToId(row.second) == drawn; });
    if (artifact == std::end(kChestArtifacts) || owned(artifact->first, artifact->second)) continue;
    GainItem(drawn);
  }
}

// Saves before 2.25 counted the artifacts and the seals into their feats differently: the progress is
// worked out again from what is worn, and the worn artifacts take their effects.
void RecountArtifactsAndSeals(objPlayer& player) {
  static constexpr Gear kArtifacts[] = {
      Gear::Glasses,      Gear::TopHat,    Gear::PinkBow, Gear::Lantern,           Gear::SkeletonKey,
      Gear::SkeletonMask, Gear::FairyAura, Gear::Quiver,  Gear::VampireWings,      Gear::Shield,
      Gear::MagicScepter, Gear::Halo,      Gear::FishNet, Gear::MerchantMedallion, Gear::LunarMedallion};
  constexpr int kArtifactFeat = 82;
  constexpr int kSealFeat = 81;
  constexpr int kFairyAuraAlarm = 2;
  FeatTable& feats = Feats();
  if (!feats.unlocked[kArtifactFeat]) feats.progress[kArtifactFeat] = 0;
  for (const Gear category : kArtifacts) {
    const int item = Worn(&player, category);
    if (item == kNoItem) continue;
    UnlockCosmeticOfGear(item);
    if (category == Gear::Lantern || category == Gear::Halo) SummonArtifactFollower(item);
    if (category == Gear::FairyAura) player.SetAlarm(kFairyAuraAlarm, 7200);
    if (const KindId traps = FindKind("objFishTrap"); category == Gear::FishNet && traps) {
      std::vector<Instance*> found;
      TheWorld().ForEach(traps, [&found](Instance& trap) { found.push_back(&trap); });
      for (Instance* trap : found) TheWorld().RunUserEvent(*trap, 1);
    }
    if (!feats.unlocked[kArtifactFeat]) feats.progress[kArtifactFeat] += 6.67;
  }
  if (!feats.unlocked[kSealFeat]) feats.progress[kSealFeat] = 0;
  for (int seal = 0; seal < 9; ++seal) {
    const int item = Worn(&player, static_cast<Gear>(ToId(Gear::SealOne) + seal));
    if (item == kNoItem) continue;
    const int own = seal < 8 ? 5 + seal : 75;
    if (!feats.unlocked[own]) feats.progress[own] = 100;
    if (!feats.unlocked[kSealFeat]) feats.progress[kSealFeat] += 11.12;
  }
}

// Saves before 2.27 could leave two dig spots on one another: only one of them is kept.
void RemoveStackedDigSpots() {
  const KindId digSpot = FindKind("objDigSpot");
  if (!digSpot) return;
  std::vector<Instance*> spots;
  TheWorld().ForEach(digSpot, [&spots](Instance& spot) { spots.push_back(&spot); });
  std::vector<int> gone;
  for (Instance* spot : spots) {
    if (std::find(gone.begin(), gone.end(), spot->Id()) != gone.end()) continue;
    std::vector<Instance*> under;
    CollisionPointList(spot->x, spot->y, digSpot, true, spot, under, false);
    for (Instance* other : under) {
      if (std::find(gone.begin(), gone.end(), other->Id()) != gone.end()) continue;
      gone.push_back(other->Id());
      DestroyInstance(*other, false);
    }
  }
}

// Saves before 2.29 kept builder-scroll time on buildings that the scroll never speeds up.
void ClearBuilderScrolls(const ContentRegistry& content) {
  const KindId structures = FindKind("parStructure");
  if (!structures) return;
  static constexpr std::string_view kNeverSped[] = {"objBridge", "objVault", "objBrazier", "objSignpost"};
  for (int i = 0; i < TrueInstanceNumber(structures); ++i) {
    auto* structure = dynamic_cast<parStructure*>(TrueInstanceFind(structures, i));
    if (!structure) continue;
    if (structure->builderScroll > 5000) structure->builderScroll = 0;
    const std::string_view kind = KindName(structure->Kind());
    const StructureRecord* record =
        structure->structure < kGameStructures ? StructureGet(content, structure->structure) : nullptr;
    if (std::find(std::begin(kNeverSped), std::end(kNeverSped), kind) != std::end(kNeverSped) ||
        (record && record->type != StructureType::Base && record->placeable))
      structure->builderScroll = 0;
  }
}

// Saves before 2.30 did not keep the structure number of every building: one whose number does not
// name its own kind takes the first number that does, or the furnace's.
void FixStructureNumbers(const ContentRegistry& content) {
  Trace("Found pre-2.30 save, attempting to fix structures.");
  const KindId structures = FindKind("parStructure");
  int matched = 0;
  for (int i = 0; structures && i < TrueInstanceNumber(structures); ++i) {
    auto* structure = dynamic_cast<parStructure*>(TrueInstanceFind(structures, i));
    if (!structure) continue;
    const std::string_view kind = KindName(structure->Kind());
    const StructureRecord* own = StructureGet(content, structure->structure);
    if (own && own->object == kind) continue;
    structure->structure = static_cast<int>(Structure::Furnace);
    for (int number = 0; number < kGameStructures; ++number) {
      const StructureRecord* record = StructureGet(content, number);
      if (record && record->object == kind) {
        structure->structure = number;
        ++matched;
        break;
      }
    }
  }
  Trace(Format("Successfully fixed {} structures.", matched));
}

// More than one pet can only come of an old fault: one stays. A player who has learned to keep a pet
// and has none gets one.
void OnePet(const objPlayer* player) {
  KeepOnePet();
  const KindId pet = KindOf<objPet>();
  if (!player || !HasSkill(Skill::Pet) || TheGame().petType != 0 || TheWorld().Count(pet) > 0) return;
  TheGame().petType = static_cast<int>(IRandomRange(1, 5));
  Create<objPet>(player->x, player->y, player->depth - 1);
}

}  // namespace

bool VersionNumberIsValid(std::string_view version, std::string_view minimum) {
  return NumericVersion(version) >= NumericVersion(minimum);
}

void ApplyPatches(std::optional<std::string_view> version) {
  ContentRegistry* content = GameContent();
  if (!content) return;
  const std::string_view v = version.value_or("0");
  const auto below = [&](std::string_view gate) { return !VersionNumberIsValid(v, gate); };
  objPlayer* player = LocalPlayer();

  SkillUnlocks(*content);
  if (GreatestRodsWorn()) FeatSet(96, 100);
  for (const Item item :
       {Item::Bread, Item::CookedFish, Item::CookedMeat, Item::Thunderbolt, Item::LiquidLuck,
        Item::DraughtOfWisdom, Item::GreenPigment, Item::SageScroll, Item::DruidScroll, Item::BuilderScroll})
    Unlock(*content, item);
  LateChestArtifacts(player);
  if (below("100.0")) ArtifactTopUp(player);
  if (player) {
    FeatToolCollector();
    FeatAccessoryCollector();
  }
  RestorePinnedRecipe();
  // The upgraded rods come back with their worn base rods when the island room starts.
  for (const Item item : {Item::ThunderRod, Item::IceRod, Item::FireRod, Item::NecroRod, Item::StormRod,
                          Item::BlizzardRod, Item::MeteorRod, Item::DeathRod})
    Unlock(*content, item, false);
  Unlock(*content, Item::SigilToxic);
  if (!below("2.20")) RecountScaling(*content);
  if (below("2.25") && player) {
    RefitFromGear(*player);
    RecountArtifactsAndSeals(*player);
  }
  Unlock(*content, Item::BasicShovel);
  CosmeticLoadUnlocks(*content, player);
  if (below("2.27")) RemoveStackedDigSpots();
  if (below("2.29")) ClearBuilderScrolls(*content);
  OnePet(player);
  const StructureRecord* crystal = StructureGet(*content, static_cast<int>(Structure::SpiritCrystal));
  if (HasSkill(Skill::Spirituality) && crystal && !crystal->unlocked) {
    UnlockStructure(*content, Structure::SpiritCrystal);
    GainItem(ToId(Item::SpiritOrb), 2);
  }
  if (below("2.30")) FixStructureNumbers(*content);
}
