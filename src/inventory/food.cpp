/*
 * Runs the consumables: hearts are filled at once, while energy is only raised as a target in the
 * holdings' eat value. UsePotion builds on UseConsume, and the fairy shares the same two helpers.
 * The blend colour set on the player shows which kind of restoring took place.
 */
#include "inventory/food.h"

#include <cmath>

#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/use_script.h"
#include "engine/audio/audio.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/gain_item.h"
#include "inventory/holdings.h"
#include "inventory/inventory.h"
#include "inventory/reward_queue.h"
#include "objects/creatures/parEntity.h"
#include "objects/player_find.h"
#include "objects/rewards.h"
#include "player/skills.h"
#include "ui/effects/objFairyHealSfx.h"
#include "world/notices.h"
#include "world/world_control.h"

namespace {

constexpr Color kHealedTint = Color::FromNumber(65280);
constexpr Color kFairyTint = Color::FromNumber(65535);

void PlayAtRandomPitch(SoundId sound) { SoundPlay(sound, {.pitch = CosmeticRange(0.9, 1.1)}); }

// Stops adding at hpMax and drops the rest: with 3 of 5 hearts, a gain of 4 pops hearts 3 and 4
// and ends at 5. HeartPop gets the value before the increase.
void AddHearts(parEntity& player, int hearts) {
  for (int i = 0; i < hearts; ++i) {
    if (player.hp >= player.hpMax) continue;
    HeartPop(player.hp);
    player.hp += 1;
  }
}

// A meal on top of a pending one adds to it rather than starting from the current energy.
bool RaiseEnergyTarget(const Holdings& holdings, double energy) {
  // Refuses when the current energy or the pending target is already full, which also tells
  // callers not to tint the player for energy.
  if (energy <= 0 || holdings.energy >= holdings.energyMax || holdings.eat >= holdings.energyMax)
    return false;
  const double from = holdings.eat > 0 ? holdings.eat : holdings.energy;
  // With energy 40, a pending target of 60 and a meal of 30, the target becomes 90, not 70; it is
  // capped at energyMax.
  holdings.eat = std::clamp(from + energy, 0.0, holdings.energyMax);
  return true;
}

// The potions that announce a buff, from 89 on.
constexpr int kPotionBuffs[] = {buffs::kThunderbound, buffs::kGlittery, buffs::kLucky,       buffs::kWise,
                                buffs::kVenomous,     buffs::kEnraged,  buffs::kDragonheart, buffs::kGreedy};

}  // namespace

bool UseConsume(int item) {
  if (!ItemCanBeConsumed(item)) return false;
  ItemCarrier* carrier = LocalCarrier();
  parEntity* player = PlayerFind(0);
  const ItemRecord* record = GameItem(item);
  if (!carrier || !player || !record) return true;
  const double healing = record->healing;
  double energy = record->energy;
  // Only items without a sub-type count as a meal here, with the eating sound and the Gluttony
  // bonus.
  if (record->subType == ItemSubType::None) {
    PlayAtRandomPitch(sndEat);
    if (HasSkill(Skill::Gluttony)) {
      energy *= 1.2;
      // The XP comes from the energy already raised: a meal of 10 becomes 12 and gives 4 XP.
      GainXp(*player, std::ceil(energy / 3), true);
    }
  }
  if (healing > 0) {
    // The cast drops any fraction, so healing of 2.5 fills two hearts.
    AddHearts(*player, static_cast<int>(healing));
    player->blend = kHealedTint;
  }
  if (RaiseEnergyTarget(carrier->Carried(), energy)) player->blend = kHealedTint;
  return true;
}

bool UsePotion(int item) {
  // Consuming comes first, so a refused potion gives no XP, sound or buff.
  if (!UseConsume(item)) return false;
  ItemCarrier* carrier = LocalCarrier();
  parEntity* player = PlayerFind(0);
  if (carrier && player && HasSkill(Skill::SpellBind)) GainXp(*player, 10, true);
  PlayAtRandomPitch(sndDrinkPotion);
  // The table is indexed by distance from Thunderbolt, so its order must follow the item ids. An
  // id outside the table announces nothing.
  const int potion = item - ToId(Item::Thunderbolt);
  if (carrier && potion >= 0 && potion < static_cast<int>(std::size(kPotionBuffs))) {
    carrier->AnnounceBuff(kPotionBuffs[potion]);
  }
  return true;
}

bool UseBottledFairy(int item) { return UseBottledFairy(item, true); }

bool UseBottledFairy(int item, bool giveBottle) {
  ItemCarrier* carrier = LocalCarrier();
  parEntity* player = PlayerFind(0);
  if (carrier && player) {
    player->blend = kFairyTint;
    AddHearts(*player, static_cast<int>(std::ceil(player->hpMax / 2)));
    const ItemRecord* record = GameItem(item);
    // When energy rises too, the healed tint replaces the fairy tint set above.
    if (record && RaiseEnergyTarget(carrier->Carried(), record->energy)) player->blend = kHealedTint;
  }
  if (WorldControl* control = TheWorldControl()) {
    control->overlayColor = 65535;
    control->overlayAlpha = 0.5;
  }
  if (giveBottle) GainItem(ToId(Item::Bottle), 1);
  // The fairy rings its own chime as it comes out.
  if (player) Create<objFairyHealSfx>(player->x, player->y, player->depth);
  return true;
}

bool UseSpiritOrb(int item) {
  (void)item;
  AddToQueue(RewardKind::SpiritOrb, kNoItem);
  return true;
}

void RegisterConsumableUses() {
  SetUseScriptFunction(UseScript::Consume, UseConsume);
  SetUseScriptFunction(UseScript::Potion, UsePotion);
  // The cast picks the one-argument overload, which gives the bottle back.
  SetUseScriptFunction(UseScript::BottledFairy, static_cast<bool (*)(int)>(UseBottledFairy));
  SetUseScriptFunction(UseScript::SpiritOrb, UseSpiritOrb);
}
