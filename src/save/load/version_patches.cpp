#include "save/load/version_patches.h"

#include <cmath>

#include "content/content_registry.h"
#include "content/gear.h"
#include "content/item_ids.h"
#include "content/skill_ids.h"
#include "content/structure.h"
#include "crafting/pinned_recipe.h"
#include "inventory/gain_item.h"
#include "objects/placed/parStructure.h"
#include "player/cosmetic_look.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "save/character_chunk.h"
#include "world/instance_registry.h"

namespace {

double VersionNumber(std::string_view version) {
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
  if (Feats().completedFeats >= kFeatCountCosmeticsThreshold) {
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

}  // namespace

bool VersionNumberIsValid(std::string_view version, std::string_view minimum) {
  return VersionNumber(version) >= VersionNumber(minimum);
}

void ApplyPatches(std::optional<std::string_view> version) {
  ContentRegistry* content = GameContent();
  if (!content) return;
  const std::string_view v = version.value_or("0");
  const auto below = [&](std::string_view gate) { return !VersionNumberIsValid(v, gate); };
  objPlayer* player = LocalPlayer();

  SkillUnlocks(*content);
  for (const Item item :
       {Item::Bread, Item::CookedFish, Item::CookedMeat, Item::Thunderbolt, Item::LiquidLuck,
        Item::DraughtOfWisdom, Item::GreenPigment, Item::SageScroll, Item::DruidScroll, Item::BuilderScroll})
    Unlock(*content, item);
  RestorePinnedRecipe();
  // The upgraded rods come back with their worn base rods when the island room starts.
  for (const Item item : {Item::ThunderRod, Item::IceRod, Item::FireRod, Item::NecroRod, Item::StormRod,
                          Item::BlizzardRod, Item::MeteorRod, Item::DeathRod})
    Unlock(*content, item, false);
  Unlock(*content, Item::SigilToxic);
  if (!below("2.20")) RecountScaling(*content);
  if (below("2.25") && player) RefitFromGear(*player);
  Unlock(*content, Item::BasicShovel);
  CosmeticLoadUnlocks(*content, player);
  if (below("2.29")) {
    const KindId structures = FindKind("parStructure");
    for (int i = 0; structures && i < TrueInstanceNumber(structures); ++i) {
      if (auto* structure = dynamic_cast<parStructure*>(TrueInstanceFind(structures, i));
          structure && structure->builderScroll > 5000)
        structure->builderScroll = 0;
    }
  }
  const StructureRecord* crystal = StructureGet(*content, static_cast<int>(Structure::SpiritCrystal));
  if (HasSkill(Skill::Spirituality) && crystal && !crystal->unlocked) {
    UnlockStructure(*content, Structure::SpiritCrystal);
    GainItem(ToId(Item::SpiritOrb), 2);
  }
}
