/*
 * Replaces the spirit's step with one whose numbers grow with phase, while touch damage is
 * inherited as it stands. OnStep settles phase from the hit points first, then Decide may open a
 * combo, and once the wind-up is over NextDash spends one move at a time and lets Summon roll for
 * help. The owning machine picks the goals; the others count moves and flash alongside it, so that
 * a combo comes to its end there too.
 */
#include "enemies/objThunderSpiritBoss.h"

#include <algorithm>
#include <cmath>

#include "assets/art/effects.h"
#include "assets/art/enemies.h"
#include "assets/art/structures.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/easing.h"
#include "enemies/boss_frame.h"
#include "enemies/enemy_frame.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "inventory/drop_item.h"
#include "net/session/roles.h"
#include "objects/creatures/parAlly.h"

TILLWICK_KIND(objThunderSpiritBoss,
              {.parent = "parBoss", .sprite = sprThunderSpirit, .collidesWith = {"parAlly"}});

namespace {

constexpr double kBossScale = 2;
constexpr int kFreezeThaw = 10;
constexpr int kTrailLength = 24;
constexpr double kRoomMargin = 16;
constexpr int kLoot = 8;
constexpr Color kCyan{0, 255, 255};
constexpr Color kRed{255, 0, 0};

SoundId Thunder() {
  const double roll = CosmeticRange(0, 3);
  return roll < 1 ? sndThunder1 : roll < 2 ? sndThunder2 : sndThunder3;
}

// The size must be at least 32, twice the margin, since std::clamp needs a lower bound that is not
// above the upper.
double IntoRoom(double value, double size) { return std::clamp(value, kRoomMargin, size - kRoomMargin); }

}  // namespace

void objThunderSpiritBoss::OnCreate() {
  objThunderSpirit::OnCreate();
  selectionSize = 2;
  antiCull = true;
  scale = xscale = yscale = kBossScale;
  Instance::xscale = Instance::yscale = kBossScale;
  phase = 1;
  enemySpawned = 0;
  // The first combo comes after half a rest, unless the room is opaque, where the inherited
  // OnEndStep sets the full atkSpd again.
  SetAlarm(0, atkSpd / 2);
}

// The combo starts on the owning machine when the timer is out and the nearest ally shares the boss's
// dungeon room, or anywhere in the void; a client starts the combos it is sent.
void objThunderSpiritBoss::Decide() {
  if (!OwningMachine()) {
    if (doAtk) {
      doAtk = false;
      StartAttack();
      // StartAttack leaves moves at 3, so the phase's own count, 4, 8 or 12, has to be written
      // after it.
      moves = 4 * phase;
      enemySpawned = 0;
    }
    return;
  }
  if (ClearsAttackFlagAlone()) doAtk = false;
  Instance* ally = InstanceNearest(x, y, KindOf<parAlly>());
  if (!ally) return;
  targetX = ally->x;
  targetY = ally->y;
  if (Alarm(0) > 0 || doAtk) return;
  Instance* room = DungeonRoomAt(x, y);
  if (!IsVoidZone() && !(room && DungeonRoomAt(ally->x, ally->y) == room)) return;
  doAtk = true;
  // The floor of 1 matters when atkSpd is small: 150 less 180 in phase 3 would be negative.
  SetAlarm(0, std::max(1.0, atkSpd - 60 * phase));
  StartAttack();
  moves = 4 * phase;
  enemySpawned = 0;
}

void objThunderSpiritBoss::OnStep() {
  if (isClient() && hp < 1) hp = 1;
  TrailCalculate(trail, x, y, kTrailLength);
  // With hpMax at 1000 the changes come at 660 and 330. std::max keeps phase 3 from falling back
  // when hit points rise again.
  if (hp <= hpMax * 0.66) phase = std::max(phase, 2);
  if (hp <= hpMax * 0.33) phase = 3;
  Decide();
  if (attackDelay > 0) {
    attackDelay -= 1;
    if (attackDelay <= 4) flash = 8;
    return;
  }
  const double step = PointDistance(x, y, moveX, moveY) / 4;
  x = Approach(x, moveX, step);
  y = Approach(y, moveY, step);
  if (flash <= 0 && moves > 0) NextDash(DungeonRoomAt(x, y));
}

// The next dash needs no room: about its own place anywhere, about the room's middle in a dungeon.
void objThunderSpiritBoss::NextDash(Instance* room) {
  moves -= 1;
  if (OwningMachine()) {
    const World& world = TheWorld();
    if (room) {
      moveX = room->x + RandomRange(-kSpiritRoomReach, kSpiritRoomReach);
      moveY = room->y + RandomRange(-kSpiritRoomReach, kSpiritRoomReach);
    } else {
      // Without a room the new goal is up to 48 pixels from the boss on either axis and is kept 16
      // inside the world's edge: from x 20 a roll of -48 gives -28, which becomes 16.
      moveX = IntoRoom(x + RandomRange(-kSpiritRoomReach, kSpiritRoomReach), world.RoomWidth());
      moveY = IntoRoom(y + RandomRange(-kSpiritRoomReach, kSpiritRoomReach), world.RoomHeight());
    }
  }
  flash = 8;
  targets.clear();
  SoundPlay(Thunder(), {.pitch = CosmeticRange(0.8, 1)});
  Summon();
}

// From the second phase a dash may call a powered watcher or a thunder spirit, up to three a combo in
// phase 2 and five in phase 3. Only the owning machine calls them; the partner sees them made.
void objThunderSpiritBoss::Summon() {
  // 1.5 times phase is 3 in phase 2 and 4.5 in phase 3, and a count of 4 is still below 4.5, hence
  // the fifth summon. The chance per dash below is 16 and 24 percent.
  if (phase < 2 || enemySpawned >= 1.5 * phase || !MakesSummons()) return;
  if (Random(100) >= 8 * phase) return;
  enemySpawned += 1;
  const KindId kind = FindKind(Random(100) < 50 ? "objWatcher" : "objThunderSpirit");
  if (!kind) return;
  const World& world = TheWorld();
  Instance* made =
      TheWorld().Create(kind, IntoRoom(x, world.RoomWidth()), IntoRoom(y, world.RoomHeight()), depth + 1);
  if (made && made->KindName() == "objWatcher") {
    // Set by field name through reflection, so the watcher's class need not be known here; without
    // such a field nothing is set.
    if (FieldSlot powered = FindField(*made, "electrified")) powered.SetBool(true);
  }
}

void objThunderSpiritBoss::OnEndStep() {
  objThunderSpirit::OnEndStep();
  // Takes a further 9 a frame, so a freeze of 180 is gone within 20 frames.
  if (freeze > 0) freeze = std::max(0.0, freeze - (kFreezeThaw - 1));
}

void objThunderSpiritBoss::OnHit() {
  StandardHit({.forgetTarget = false,
               .squash = false,
               .boss = HitSteps::Boss::Dungeon,
               .sound = CosmeticRange(0, 1) < 0.5 ? sndHitRock1 : sndHitRock2});
  // Written after StandardHit so that it stands: 2.2 wide and about 1.82 high, which keeps the
  // area the same.
  xscale = scale * 1.1;
  yscale = scale / 1.1;
}

void objThunderSpiritBoss::OnDestroy() {
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): the boss drops its own loot, not a spirit's
  parEnemy::OnDestroy();
  SoundPlay(sndRockDestroyed, {.pitch = CosmeticRange(0.9, 1.1)});
  DungeonBossFeat();
  // Each machine that sees the boss fall drops its own share.
  const int count = BossLootCount(*this, kLoot);
  for (int i = 0; i < count; ++i) {
    // Out of six equal parts Steel has three and the other items one each.
    const double roll = RandomRange(0, 6);
    const Item item = roll < 1   ? Item::Thunderbolt
                      : roll < 4 ? Item::Steel
                      : roll < 5 ? Item::RoyalSteel
                                 : Item::IronIngot;
    DropItem(*this, item, 1, {.forced = true});
  }
  DungeonBossChest(*this, DungeonRoomAt(x, y), Item::SealOne);
}

void objThunderSpiritBoss::OnDraw() {
  if (RoomOpaque(DungeonRoomAt(x, y))) return;
  DustEntityDraw(dustParticles);
  DrawSelectionCursor();
  DrawTrailExt(trail, 8 * scale, kCyan, {}, 1, 0.25);
  DrawSpriteExt(sprShadow, 0, x + 0.5, y + 6, 2, 2, 0, colors::kWhite, 0.5 * alpha);
  DrawSpriteExt(sprGlow, 0, x, y - 24 - floatY, 0.5, 0.5, 0, kRed, 0.3 * alpha);
  DrawGameObjectAt(*this, Sprite(), imageIndex, x, y + floatY);
  if (freeze > 0) {
    DrawSpriteExt(sprFreezeEffect, 0, x, y - 4, xscale, yscale, 0, colors::kWhite,
                  std::min(1.0, freeze / 180));
  }
  const double below = GetSprite(sprThunderSpirit).height * scale / 3.0 + 2;
  DrawHealthBar(below, below - 2);
}
