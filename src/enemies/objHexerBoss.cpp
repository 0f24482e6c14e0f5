/*
 * Turns the hexer's single fan into a chain of single bolts. The inherited rhythm calls Fire,
 * which sets up a volley and arms alarm 2; the alarm calls Bolt, which shoots once and arms it
 * again until attacks reaches zero. The owning machine draws the table positions and the count,
 * and both machines then step through the tables in the same order.
 */
#include "enemies/objHexerBoss.h"

#include <algorithm>
#include <limits>

#include "assets/art/effects.h"
#include "assets/art/enemies.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "combat/objIceBolt.h"
#include "enemies/boss_frame.h"
#include "enemies/enemy_frame.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/drop_item.h"
#include "net/session/roles.h"

TILLWICK_KIND(objHexerBoss, {.parent = "parBoss", .sprite = sprHexer});

namespace {

constexpr double kBossScale = 2;
constexpr int kFreezeThaw = 10;
constexpr int kAngles = 81;
constexpr int kSpeeds = 30;
// Shifts the table's 0 to 80 to -40 to 40 degrees round the aim; the first entry, 59, becomes 19.
constexpr double kAngleCentre = 40;

}  // namespace

void objHexerBoss::OnCreate() {
  objHexer::OnCreate();
  selectionSize = 2;
  antiCull = true;
  scale = kBossScale;
  xscale = yscale = kBossScale / 2;
  Instance::xscale = Instance::yscale = kBossScale;
  attacks = 0;
  // -1 stands for no volley yet; Bolt clamps it to 0 before it reads a table.
  atkBoltAngleOffsetIndex = -1;
  atkBoltSpeedIndex = -1;
  SetAlarm(1, atkSpd);
}

double objHexerBoss::AimRange() const { return std::numeric_limits<double>::infinity(); }

// The shares are tested one by one, so they add up: of 100 hit points, 76 left gives 10 bolts, 75
// gives 15, 50 gives 20 and 25 gives 25.
int objHexerBoss::VolleySize() const {
  int bolts = 10;
  for (const double share : {0.75, 0.5, 0.25}) {
    if (hp <= hpMax * share) bolts += 5;
  }
  return bolts;
}

// A new volley: the owning machine draws where it starts in the tables and how long it runs; a client
// plays the values it was sent. A volley that starts while one runs replaces it.
void objHexerBoss::Fire() {
  if (OwningMachine()) {
    atkBoltAngleOffsetIndex = static_cast<int>(IRandomRange(0, kAngles - 1));
    atkBoltSpeedIndex = static_cast<int>(IRandomRange(0, kSpeeds - 1));
    attacks = VolleySize();
  }
  NextBoltIn();
}

// Alarms count whole frames, so a delay under one still waits the one frame: the volley never ends
// early for want of time.
void objHexerBoss::NextBoltIn() { SetAlarm(2, std::max(1.0, 60 * RandomRange(0, 0.5))); }

void objHexerBoss::OnAlarm(int index) {
  if (index == 2) Bolt();
}

void objHexerBoss::Bolt() {
  if (attacks <= 0) return;
  xscale = scale * 1.25;
  yscale = scale / 1.25;
  // Positions may arrive from the other machine or still be -1, and an index outside the tables
  // would read past them.
  atkBoltAngleOffsetIndex = std::clamp(atkBoltAngleOffsetIndex, 0, kAngles - 1);
  atkBoltSpeedIndex = std::clamp(atkBoltSpeedIndex, 0, kSpeeds - 1);
  if (Ref<objIceBolt> bolt = Create<objIceBolt>(xprevious + 8 * facing, yprevious - 16 - floatY, depth - 1)) {
    bolt->owner = Ref<Instance>(this);
    bolt->boltDirection = staffAngle + (kHexerBossAngles[atkBoltAngleOffsetIndex] - kAngleCentre);
    bolt->boltSpeed = kHexerBossSpeeds[atkBoltSpeedIndex];
  }
  SoundPlay(sndIceBolt, {.pitch = CosmeticRange(1, 1.2)});
  // Counts down even when no bolt could be made, so the chain always ends.
  attacks -= 1;
  // Wraps from 80 to 0. The longest volley, 25 bolts, is shorter than either table, so no entry
  // comes twice within one.
  atkBoltAngleOffsetIndex = (atkBoltAngleOffsetIndex + 1) % kAngles;
  atkBoltSpeedIndex = (atkBoltSpeedIndex + 1) % kSpeeds;
  if (attacks > 0) NextBoltIn();
}

bool objHexerBoss::Look() {
  if (!objHexer::Look()) return false;
  // Takes 9 more off than the hexer's own look does; these alone wear a freeze of 180 down in 20
  // looks.
  if (freeze > 0) freeze = std::max(0.0, freeze - (kFreezeThaw - 1));
  return true;
}

void objHexerBoss::OnHit() { StandardHit({.forgetTarget = false, .boss = HitSteps::Boss::Dungeon}); }

void objHexerBoss::OnDestroy() {
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): the boss drops its own loot, not a hexer's
  parEnemy::OnDestroy();
  SoundPlay(sndHexerDestroyed, {.pitch = CosmeticRange(0.9, 1.1)});
  DungeonBossFeat();
  const int count = BossLootCount(*this, 12);
  for (int i = 0; i < count; ++i) {
    DropItem(*this, Choose({Item::Leather, Item::Amethyst, Item::Ruby, Item::Topaz, Item::Emerald}), 1);
  }
  DungeonBossChest(*this, DungeonRoomAt(x, y), Item::SealThree);
}

void objHexerBoss::OnDraw() {
  // An opaque room hides everything, the health bar included.
  if (RoomOpaque(DungeonRoomAt(x, y))) return;
  DustEntityDraw(dustParticles);
  DrawSelectionCursor();
  DrawSpriteExt(sprShadow, 0, x + 0.5, y + 6, 2, 2, 0, colors::kWhite, 0.5 * alpha);
  DrawGameObjectAt(*this, Sprite(), imageIndex, x, y + floatY);
  if (freeze > 0) {
    DrawSpriteExt(sprFreezeEffect, 0, x, y - 4, xscale, yscale, 0, colors::kWhite,
                  std::min(1.0, freeze / 180));
  }
  const double below = GetSprite(sprHexer).height * scale / 5.0 + 2;
  DrawHealthBar(below, below - 2);
}
