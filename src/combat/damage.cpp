/*
 * Turns a damage figure into a hit on the local player or on a creature. DmgPlayer runs through
 * its refusals in a fixed order, and the first that applies ends the call before hearts, shake or
 * sound are touched. The player's invulFrames links one call to the next: a landed hit and a
 * cutscene refusal both raise it, and later calls are turned away while it is above 0. DmgEntity
 * sorts its target by direct parent kind and either hands over to DmgPlayer or strikes the
 * creature itself.
 */
#include "combat/damage.h"

#include <algorithm>
#include <array>

#include "assets/sound/effects.h"
#include "combat/hit_feedback.h"
#include "content/gear.h"
#include "content/item_ids.h"
#include "content/skill_ids.h"
#include "engine/audio/audio.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/holdings.h"
#include "mods/mod_events.h"
#include "net/session/objNetManager.h"
#include "objects/creatures/parAlly.h"
#include "objects/creatures/parCritter.h"
#include "objects/creatures/parEnemy.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "resources/void/objVoidPortal.h"
#include "ui/effects/objCircle.h"
#include "ui/effects/objDodgeSfx.h"
#include "world/notices.h"
#include "world/world_control.h"

namespace {

constexpr std::array kBootDodge = {
    std::pair{Item::SlimeBoots, 5.0},   std::pair{Item::GoldenBoots, 10.0},
    std::pair{Item::SkullBoots, 15.0},  std::pair{Item::CrystalBoots, 20.0},
    std::pair{Item::DemonBoots, 25.0},  std::pair{Item::VoidBoots, 30.0},
    std::pair{Item::CosmicBoots, 35.0}, std::pair{Item::NuclearBoots, 40.0},
};

// A gear id past the end of gearCurrent reads as -4, the same as an empty slot; a negative id
// becomes a huge index in the cast and ends there too.
int Worn(const objPlayer& player, Gear gear) {
  const auto index = static_cast<std::size_t>(ToId(gear));
  return index < player.gearCurrent.size() ? player.gearCurrent[index] : -4;
}

bool KindExists(const char* name) {
  // The kind is looked up by name and may not be registered, so it is tested before the world is
  // asked.
  const KindId kind = FindKind(name);
  return kind && TheWorld().Any(kind);
}

// The bugs that are caught in a bottle, never hurt.
bool Capturable(const Instance& instance) {
  for (const char* name : {"objFairy", "objTorchBug", "objButterfly", "objDeathMoth", "objBeetle"}) {
    if (instance.KindName() == name) return true;
  }
  return false;
}

}  // namespace

double PlayerDodgeChance() {
  const objPlayer* player = LocalPlayer();
  if (!player) return 0;
  double chance = 0;
  const int boots = Worn(*player, Gear::Boots);
  // The boots set the base and the rest adds to it: Nuclear Boots with Evasion, a shield and the
  // buff give 40 + 15 + 15 + 20 = 90, so some hits still land at the very best.
  for (const auto& [item, percent] : kBootDodge) {
    if (boots == ToId(item)) chance = percent;
  }
  if (HasSkill(Skill::Evasion)) chance += 15;
  if (Worn(*player, Gear::Shield) >= 0) chance += 15;
  if (player->HasBuff(buffs::kDragonheart)) chance += 20;
  return chance;
}

bool DmgPlayer(double dmg, bool avoidDodge) {
  objPlayer* player = LocalPlayer();
  if (!player || player->hp <= 0 || player->invulFrames > 0) return false;
  WorldControl* control = TheWorldControl();
  if ((control && control->cutscene) || KindExists("objItemGet")) {
    // Reached only with invulFrames at 0 or below, so the grace does not pile up while hits keep
    // coming during a cutscene.
    player->invulFrames += kCutsceneGrace;
    return false;
  }
  if (PortalBeingPassed()) return false;
  const double chance = PlayerDodgeChance();
  // The test for a chance above 0 matters because the comparison is inclusive: a roll of exactly 0
  // would otherwise dodge for a player without any dodge gear. A dodge leaves invulFrames alone,
  // so the next hit rolls again.
  if (!avoidDodge && chance > 0 && Random(100) <= chance) {
    Create<objDodgeSfx>(player->x, player->y, player->depth);
    // The dodge feats: ten dodges, and one dodge of a hit that would have ended the player.
    FeatAdd(52, 10);
    if (player->hp <= dmg) FeatSet(53, 100);
    ModEventFire("OnPlayerDamage", {{"dodge", 1}, {"damage", dmg}});
    return false;
  }
  if (control) control->unscarred = false;
  player->hp = std::clamp(player->hp - dmg, 0.0, 10000.0);
  // The heart just lost pops on the HUD; the last one goes without, into the death screen.
  if (player->hp > 0) HeartPop(player->hp);
  player->invulFrames = kHurtInvulnerability;
  player->blend = Color::FromNumber(kPlayerHurtColor);
  if (control) {
    control->shake = Choose({-2.0, 2.0});
    control->hitZoom = -0.2;
    control->overlayAlpha = 0.8;
    control->overlayColor = kPlayerHurtColor;
  }
  PadRumble(1, 1);
  HitBurst(player->x, player->y - 2, Color::FromNumber(kPlayerHurtColor), 10);
  SoundPlay(sndPlayerDmg, {.pitch = CosmeticRange(0.9, 1.1)});
  ModEventFire("OnPlayerDamage", {{"dodge", 0}, {"damage", dmg}});
  return true;
}

void DmgEntity(Instance* instance, double dmg) {
  if (!instance || !instance->Exists()) return;
  const KindId kind = instance->Kind();
  if (DirectParentIs(kind, KindOf<parAlly>())) {
    DmgPlayer(dmg);
    return;
  }
  // Only the direct parent counts; a kind further down the family is left alone.
  if (!DirectParentIs(kind, KindOf<parCritter>()) && !DirectParentIs(kind, KindOf<parEnemy>())) return;
  if (Capturable(*instance)) return;
  auto* creature = dynamic_cast<parEntity*>(instance);
  if (!creature) return;
  SoundPlay(sndHitMeat, {.pitch = CosmeticRange(0.9, 1.1)});
  if (WorldControl* control = TheWorldControl()) control->shake = Choose({-0.2, 0.2});
  creature->flash = 8;
  // Stretched by 1.25 and flattened by the same factor: at scale 1 the creature becomes 1.25 wide
  // and 0.8 high, which keeps its area.
  creature->xscale = 1.25 * creature->scale;
  creature->yscale = creature->scale / 1.25;
  CircleSpawnPreset(*creature);
  creature->hpWhite = dmg;
  creature->hp -= dmg;
  checkAndSetInstanceDamage(*creature, creature->hp, dmg, creature->burn);
}
