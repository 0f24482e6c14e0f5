/*
 * Rolls the blast and extra drops that a kill adds, and scales experience by the gathering buffs.
 * KillBonuses tests each pickaxe row on its own, so one kill can pay out several times. The
 * nuclear row returns early without its gear, so a row added after it would be skipped for lesser
 * pickaxes.
 */
#include "objects/kill_bonus.h"

#include <array>
#include <string_view>

#include "assets/sound/effects.h"
#include "combat/objExplosion.h"
#include "content/item_ids.h"
#include "engine/audio/audio.h"
#include "engine/runtime/random.h"
#include "inventory/drop_item.h"
#include "objects/game_object.h"
#include "player/progress_queries.h"
#include "player/skills.h"

namespace {

constexpr double kBlastDiameter = 32;
constexpr double kGatheringBuffFactor = 1.5;

// A chance in percent, drawn as a real number from 0 to 100.
bool Chance(double percent) { return Random(100) < percent; }

// Compares the exact kind name, so a kind derived from a listed one must be listed itself to
// match.
bool NamedAmong(const GameObject& killed, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    if (killed.KindName() == name) return true;
  }
  return false;
}

}  // namespace

// The three name lists share no entry, so at most one factor applies: 10 experience from an
// objTree under Lumberjacking becomes 15, even with Mining active too.
double GatheringBuffXp(const GameObject& killed, double xp) {
  if (HasBuff(Buff::Lumberjacking) && NamedAmong(killed, {"objTree"})) xp *= kGatheringBuffFactor;
  if (HasBuff(Buff::Mining) && NamedAmong(killed, {"objRock", "objDesertRock", "objCrystal", "objVolcanoRock",
                                                   "objVolcanoRockBig", "objObsidianRock"}))
    xp *= kGatheringBuffFactor;
  if (HasBuff(Buff::Foraging) && NamedAmong(killed, {"objBush", "objCactus"})) xp *= kGatheringBuffFactor;
  return xp;
}

void KillBonuses(GameObject& killed, bool plant) {
  if (HasBuff(Buff::Enraged) || HasGear(Item::VoidPickaxe)) {
    if (objExplosion* blast = ExplosionCreate(killed.x, killed.y, kBlastDiameter, false, &killed)) {
      blast->xscale = blast->yscale = 1;
      // A plant's blast spares the player's side.
      if (plant) blast->ignoreAllies = true;
    }
  }
  if (HasGear(Item::SlimePickaxe) && Chance(25)) DropItem(killed, Item::Jelly, 1);
  // Repeated entries weight the amount: four of the seven are 1, two are 2 and one is 3.
  if (HasGear(Item::GoldenPickaxe) && Chance(50)) DropItem(killed, Item::Coin, Choose({1, 1, 1, 1, 2, 2, 3}));
  const bool lucky = HasBuff(Buff::Lucky);
  // Lucky and Prospecting add up: 1 percent with neither, 16 with both.
  if (HasGear(Item::CrystalPickaxe) &&
      Chance(1 + (lucky ? 10 : 0) + (HasSkill(Skill::Prospecting) ? 5 : 0))) {
    DropItem(killed, Choose({Item::Ruby, Item::Emerald, Item::Topaz, Item::Amethyst}), 1);
    SoundPlay(sndGemDrop, {.pitch = CosmeticRange(0.9, 1.1)});
  }
  if (HasGear(Item::CosmicPickaxe) && Chance(2 + (lucky ? 6 : 0))) {
    DropItem(killed, Item::StarFragment, 1);
    SoundPlay(sndStarFragmentDrop, {.pitch = plant ? 1.0 : CosmeticRange(0.9, 1.1)});
  }
  if (!HasGear(Item::NuclearPickaxe)) return;
  // A plant's sludge comes one time in four and stays on the ground; an object's is rarer and, with
  // Automation, comes straight into the bag.
  if (plant) {
    // Luck plays no part in this roll, while for objects it lifts 3.5 percent to 9.5.
    if (Chance(25)) DropItem(killed, Item::ToxicSludge, 1);
  } else if (Chance(3.5 + (lucky ? 6 : 0))) {
    DropItem(killed, Item::ToxicSludge, 1, {.collectAtOnce = HasSkill(Skill::Automation)});
  }
}
