/*
 * Turns a row of the enemy table into a live creature, takes the player's blows and pays out the
 * kill. TakeRow fills in the numbers and, for a raider, sets the alarms from which OnAlarm picks
 * its velocities. StandardHit only lowers hp; the end step in parEntity later destroys the
 * creature, and OnDestroy then gives the rewards. The health bar reads hp and hpWhite against
 * hpMax, so all three must be kept in step.
 */
#include "objects/creatures/parEnemy.h"

#include <algorithm>
#include <cmath>

#include "assets/art/effects.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "combat/gear_held.h"
#include "combat/objExplosion.h"
#include "content/skill_ids.h"
#include "core/easing.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "frontend/game_mode.h"
#include "inventory/drop_item.h"
#include "inventory/holdings.h"
#include "mods/mod_events.h"
#include "mods/script_call.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "objects/creatures/parAlly.h"
#include "objects/player_find.h"
#include "objects/rewards.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "resources/yield.h"
#include "ui/effects/objCircle.h"
#include "ui/effects/objDissolveKill.h"
#include "world/notices.h"
#include "world/world_control.h"

TILLWICK_KIND(parEnemy, {.parent = "parPathfind"});

namespace {

constexpr int kBuffCombat = 12;
constexpr double kHardModeHp = 1.25;
constexpr double kHardModeAttack = 0.75;
constexpr double kHealthBarWidth = 12;
constexpr double kHealthBarHeight = 4;
constexpr Color kHealTint{0, 255, 0};

}  // namespace

// Both bounds are rounded down before the draw: 10 hit points with multiples 0.25 and 0.55 give a
// roll from 2 to 5.
double EnemyXpRoll(const EnemyRecord& row) {
  return double(IRandomRange(std::int64_t(std::floor(row.hp * row.xpMin)),
                             std::int64_t(std::floor(row.hp * row.xpMax))));
}

void parEnemy::OnCreate() {
  parPathfind::OnCreate();
  TakeRow();
}

void parEnemy::TakeRow() {
  // Fired before the row is read, so hp, damage and experience still hold their earlier values
  // here.
  ModEventFire("OnMobSpawn", {{"inst", double(Id())}});
  const EnemyRecord& row = EnemyGet(Enemy(enemy));
  type = int(row.type);
  dmg = row.damage;
  hp = hpMax = hpLast = row.hp;
  atkSpd = double(IRandomRange(std::int64_t(row.attackSpeedMin), std::int64_t(row.attackSpeedMax)));
  xp = EnemyXpRoll(row);
  // The experience is already rolled from the plain row, so hard mode does not raise it. A row of
  // 20 hp gives 25, and an atkSpd of 60 becomes 45.
  if (IsHardMode()) {
    hp *= kHardModeHp;
    hpMax = hpLast = hp;
    atkSpd *= kHardModeAttack;
  }
  // Culling must not stop an enemy of a two-player game; the dummy stays out of the list.
  if (objNetManager* manager = NetManager(); manager && Enemy(enemy) != Enemy::Dummy)
    manager->addAlwaysSyncIns(*this);
  // A row that a mod added runs its own start on the creature.
  if (const AddedEnemy* added = EnemyAdded(enemy); added && !added->initCallback.Empty()) {
    ScriptCall(added->initCallback, *this);
    // The callback can remove the creature; the raider's set-up, alarms included, is then skipped.
    if (!Exists()) return;
  }
  if (!IsRaider()) return;
  // A raider ambles: its wander and its steering are both slow, with the divisors the other way round.
  movementMaximum = RandomRange(0.2, 0.3);
  movementAcceleration = movementMaximum / 6;
  movementFriction = movementMaximum / 4;
  behaviourAttackTime = 50;
  maxSpd = RandomRange(0.2, 0.3);
  fric = maxSpd / 6;
  accel = maxSpd / 4;
  SetAlarm(0, 5);
  SetAlarm(1, 60);
  moveH = moveV = 0;
  engaged = false;
  drawWeapon = true;
  toolSwing = weaponScale = swingAnim = toSwing = 0;
  attackDelay = -1;
}

// A raider's next steering choice: a random drift while it has not noticed the player, else a rush at
// the player with a little spread. Alarm 1 only holds it back.
void parEnemy::OnAlarm(int index) {
  if (index != 0 || !IsRaider()) return;
  // Returning here leaves alarm 0 unset; only the two branches below arm it again.
  if (toolSwing != 0 || Alarm(1) > 0 || freeze > 0 || disappear) return;
  if (!engaged) {
    // Each axis draws its own sign, so a raider may drift diagonally, along one axis, or stand
    // still when both come up 0.
    moveH = RandomRange(maxSpd / 2, maxSpd) * Choose({-1.0, 0.0, 1.0});
    moveV = RandomRange(maxSpd / 2, maxSpd) * Choose({-1.0, 0.0, 1.0});
    SetAlarm(0, IRandomRange(15, 45));
    return;
  }
  if (const Instance* ally = InstanceNearest(x, y, KindOf<parAlly>())) {
    const double toward = PointDirection(x, y, ally->x, ally->y);
    // Speed and spread are drawn afresh for each axis, so the course can stray from a straight
    // line. With no ally found, the old velocity stays.
    moveH = LengthDirX(RandomRange(maxSpd / 3, maxSpd), toward + RandomRange(-30, 30));
    moveV = LengthDirY(RandomRange(maxSpd / 3, maxSpd), toward + RandomRange(-30, 30));
  }
  SetAlarm(0, IRandomRange(9, 21));
}

void parEnemy::OnEndStep() {
  if (IsRaider()) {
    // swingAnim stops at 100, well past the 50 that the easing spans. The swing starts at 120
    // degrees, mirrored by `facing`, and OnAlarm picks no new course until it is back at 0.
    swingAnim = std::min(100.0, swingAnim + 1);
    toolSwing = EaseBetweenValues(-120 * facing, 0, swingAnim, 50, Ease::ExpoOut, true);
    weaponScale = EaseBetweenValues(0.8, 0, swingAnim, 50, Ease::ExpoOut, true);
  }
  // Comes last because the inherited end step can destroy the creature.
  parPathfind::OnEndStep();
}

void parEnemy::OnCleanUp() {
  if (objNetManager* manager = NetManager()) manager->removeAlwaysSyncIns(*this);
  parPathfind::OnCleanUp();
}

void parEnemy::OnStep() {
  parPathfind::OnStep();
  // Keeps a client's own damage from bringing hp down to the 0 at which the end step destroys the
  // creature.
  if (isClient() && hp < 1) hp = 1;
}

void parEnemy::OnHit() { StandardHit({}); }

void parEnemy::StandardHit(const HitSteps& steps) {
  if (steps.forgetTarget) behaviourTarget = {};
  SoundPlay(steps.sound ? steps.sound : sndHitMeat, {.priority = 1, .pitch = CosmeticRange(0.9, 1.1)});
  if (WorldControl* control = TheWorldControl()) control->shake = Choose({-0.2, 0.2});
  flash = 8;
  if (steps.squash) {
    xscale = scale * 1.25;
    yscale = scale / 1.25;
  }
  // Must be taken before the blow. With hpMax 100 and hp 80, a blow of 30 leaves white at 80 over
  // 50, and the end step drains it by 2 a frame.
  hpWhite = hp;
  hp -= PlayerDamage();
  if (steps.boss != HitSteps::Boss::None) {
    const double damage = PlayerDamage();
    // A blow of 40 takes 10 more with Destruction and 5 more with a skull tool, 55 in all.
    if (HasSkill(Skill::Destruction)) hp -= damage / 4;
    if (steps.boss == HitSteps::Boss::Dungeon && killedByPlayer > 0 && HoldsGear(Item::Obliterator)) hp = 0;
    if (HoldsGear(Item::SkullPickaxe) || HoldsGear(Item::SkullSword) || HoldsGear(Item::SkullBow)) {
      hp -= damage / 8;
    }
  } else if (steps.obliterate && killedByPlayer > 0 && HoldsGear(Item::Obliterator)) {
    hp = 0;
  }
  checkAndSetInstanceDamage(*this, hp, PlayerDamage(), burn);
  CircleSpawnPreset(*this);
  if (PlayerHasBuff(buffs::kGreedy) && Random(100) < 75) {
    DropItem(*this, Item::Coin, 1, {.collectAtOnce = killedByPlayer <= 0 && HasSkill(Skill::Automation)});
    SoundPlay(sndCoinSpawn, {.pitch = CosmeticRange(0.9, 1.1)});
  }
}

void parEnemy::OnDestroy() {
  parPathfind::OnDestroy();
  ModEventFire("OnMobDeath", {{"inst", double(Id())}});
  DissolveKill(*this);
  // With the buff, 10 experience pays 15.
  if (xp > 0) GainXp(*this, PlayerHasBuff(kBuffCombat) ? xp * 1.5 : xp, false);
  // In a rage the player's kills burst.
  if (PlayerHasBuff(buffs::kEnraged)) {
    if (objExplosion* blast = ExplosionCreate(x, y, 32, false, this)) blast->xscale = blast->yscale = 1;
  }
  if (KindName() != "objSpikes" && (HasSkill(Skill::Hunting) || HoldsGear(Item::GoldenSword))) {
    // The sword alone gives 1 to 3 coins; the skill gives 2 to 6, with or without the sword. The
    // yield rule may still bring the count to 0.
    double coins = double(IRandomRange(1, 3));
    if (HasSkill(Skill::Hunting)) coins += double(IRandomRange(1, 3));
    const int count = Round(YieldCount(*this, coins, Coverage::Point));
    if (count > 0) DropItem(*this, Item::Coin, count);
  }
  FeatAdd(31, 1);
  objPlayer* player = LocalPlayer();
  // Coins and the feat need no local player; everything below does.
  if (!player) return;
  if (HasSkill(Skill::Renewal) && player->energy < player->energyMax) {
    const double gift = player->energyMax / 10;
    // `eat` is the energy level to reach, not an amount. With energyMax 100 and energy 40 it
    // becomes 50; another kill while it is still above 0 makes it 60.
    player->eat = player->eat <= 0 ? player->energy + gift : player->eat + gift;
    player->eat = std::clamp(player->eat, 0.0, player->energyMax);
    player->blend = kHealTint;
  }
  if (player->WornGear(ToId(Gear::VampireWings)) >= 0 && player->hp < player->hpMax && Random(100) < 30) {
    // Takes hp as it was before the heart is added, so it must precede the increment.
    HeartPop(player->hp);
    player->hp += 1;
    player->blend = kHealTint;
    SoundPlay(sndHeal, {.pitch = CosmeticRange(0.9, 1.1)});
  }
  if (HoldsGear(Item::NuclearSword) && Random(100) < 50) {
    DropItem(*this, Choose({Item::Uranium, Item::ToxicSludge}), 1);
  }
}

void parEnemy::OnDraw() {
  parPathfind::OnDraw();
  if (IsRaider() && drawWeapon && sprWeapon) {
    const double offset = -8 * facing;
    const double reach = 8 * facing;
    // The swing also shifts the weapon by up to 4 pixels: facing right at -120 degrees it sits 12
    // pixels ahead, at rest 8.
    DrawSpriteExt(sprWeapon, 0, xprevious + reach - std::clamp(toolSwing, -4.0, 4.0), yprevious - 1 + floatY,
                  (xscale + weaponScale) * facing, yscale + weaponScale, angle + offset + toolSwing, blend,
                  alpha);
  }
  const SpriteId sprite = Sprite();
  const double below = sprite ? GetSprite(sprite).height / 2.0 + 2 : 10;
  DrawHealthBar(below, below - 2);
}

void parEnemy::DrawHealthBar(double below, double partsBelow) const {
  if (hpMax <= 0 || hp >= hpMax) return;
  DrawSprite(sprHealthbar, 0, x, y + below);
  const auto width = [&](double part) {
    // The bar is 12 pixels wide, so 3 of 10 hit points round from 3.6 to 4.
    return static_cast<int>(std::round(std::clamp(part / hpMax, 0.0, 1.0) * kHealthBarWidth));
  };
  // White goes first; the fill for hp then covers it, leaving just the lost part showing.
  if (const int white = width(hpWhite); white > 0) {
    DrawSpritePart(sprHealthbar, 1, 0, 0, white, kHealthBarHeight, x - 6, y + partsBelow);
  }
  if (const int left = width(hp); left > 0) {
    DrawSpritePart(sprHealthbar, 2, 0, 0, left, kHealthBarHeight, x - 6, y + partsBelow);
  }
}

int parEnemy::CountByRule(int low, int high, Coverage coverage) {
  // Every call rolls anew, so a caller that needs the number must keep the result.
  return Round(YieldCount(*this, double(IRandomRange(low, high)), coverage));
}

int parEnemy::DropByRule(Item item, int low, int high, bool lighthouses, bool toLighthouseBox) {
  const Coverage coverage = !lighthouses ? Coverage::None : toLighthouseBox ? Coverage::Box : Coverage::Point;
  const int count = CountByRule(low, high, coverage);
  if (count > 0) DropItem(*this, item, count);
  return count;
}
