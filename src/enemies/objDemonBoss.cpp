/*
 * Drives the boss with two alarms on top of the shared ambling movement: alarm 0 picks the next
 * stretch of wandering and alarm 1 starts a yell. The yell sprite doubles as the state: while it
 * shows, the wandering and steering calls are told so, and the end of its animation brings the
 * walk back and sets alarm 0 again. Opaque rooms hold back steering, looks and yells, but not the
 * alarms.
 */
#include "enemies/objDemonBoss.h"

#include <algorithm>
#include <cmath>

#include "assets/art/enemies.h"
#include "assets/sound/effects.h"
#include "content/skill_ids.h"
#include "enemies/boss_frame.h"
#include "enemies/enemy_frame.h"
#include "engine/audio/audio.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/drop_item.h"
#include "net/session/roles.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "resources/yield.h"

TILLWICK_KIND(objDemonBoss, {.parent = "parBoss", .sprite = sprDemonBossWalk});

namespace {

constexpr double kYellPeriod = 600;
constexpr double kRoomMargin = 16;
constexpr double kDungeonRoomMargin = 18;
constexpr double kMouthX = 10;
constexpr double kMouthY = -20;

struct Bounds {
  double left;
  double top;
  double right;
  double bottom;
};

}  // namespace

void objDemonBoss::OnCreate() {
  enemy = int(Enemy::DemonBoss);
  AmblingBoss::OnCreate();
  SetSprite(sprDemonBossWalk);
  SetAlarm(0, 5);
  SetAlarm(1, kYellPeriod);
}

bool objDemonBoss::Hidden() const { return RoomOpaque(DungeonRoomAt(x, y)); }

void objDemonBoss::OnAlarm(int index) {
  if (index == 0) Wander(Hidden() || Sprite() == sprDemonBossYell);
  if (index == 1) Yell();
}

// Every ten seconds, also while hidden, so that it yells soon after the player has found it.
void objDemonBoss::Yell() {
  // Set again before the return below, because otherwise a yell that falls due while hidden would
  // end the cycle until a hit restarted it.
  SetAlarm(1, kYellPeriod);
  if (Hidden()) return;
  SetSprite(sprDemonBossYell);
  imageIndex = 0;
  // This comes before the mouth is worked out, since the mouth lies 10 pixels to whichever side
  // the boss faces.
  FaceLocalPlayer();
  const World& world = TheWorld();
  // The whole room with its margin serves where the boss stands in no dungeon room.
  Bounds bounds{kRoomMargin, kRoomMargin, world.RoomWidth() - kRoomMargin, world.RoomHeight() - kRoomMargin};
  if (const Instance* room = DungeonRoomAt(x, y)) {
    const Box box = room->BoundingBox();
    bounds = {box.left + kDungeonRoomMargin, box.top + kDungeonRoomMargin, box.right - kDungeonRoomMargin,
              box.bottom - kDungeonRoomMargin};
  }
  // Clamping needs a high bound that is not below the low one. In a room narrower than its two
  // margins the high bound is raised to the low one, and the point lands on the left or top bound.
  const auto inside = [&](double px, double py) {
    return std::pair{std::clamp(px, bounds.left, std::max(bounds.left, bounds.right)),
                     std::clamp(py, bounds.top, std::max(bounds.top, bounds.bottom))};
  };
  SoundPlay(sndDemonYell, {.pitch = CosmeticRange(0.8, 1.2)});
  // The pose and the sound have already happened on this machine; only the creatures are limited
  // to a machine that makes summons.
  if (!MakesSummons()) return;
  const objPlayer* player = LocalPlayer();
  const double mouthX = x + kMouthX * facing;
  const double mouthY = y + kMouthY;
  if (const KindId skull = FindKind("objFloatingSkull")) {
    const int count = static_cast<int>(IRandomRange(1, 2));
    for (int i = 0; i < count; ++i) {
      Instance* made = TheWorld().Create(skull, mouthX, mouthY, depth - 1);
      if (!made) continue;
      const double aim = player ? PointDirection(mouthX, mouthY, player->x, player->y) : 270;
      made->SetSpeed(RandomRange(2, 5));
      made->SetDirection(aim + RandomRange(-30, 30));
      // The aim is taken from the mouth, but the skull then starts from the boss's own position
      // held inside the bounds, as the mouth may reach over a wall.
      const auto [sx, sy] = inside(x, y);
      made->x = sx;
      made->y = sy;
    }
  }
  // Exactly half counts: with 1000 hit points at most, the demons start coming at 500.
  if (hp <= hpMax / 2) {
    if (const KindId demon = FindKind("objDemon")) {
      const auto [dx, dy] = inside(x, y - 20);
      TheWorld().Create(demon, dx, dy, depth - 1);
    }
  }
}

void objDemonBoss::OnAnimationEnd() {
  // The walk ends its animation too, and must not set the wander alarm each time round.
  if (Sprite() != sprDemonBossYell) return;
  SetSprite(sprDemonBossWalk);
  SetAlarm(0, 30);
}

void objDemonBoss::OnStep() {
  if (isClient() && hp < 1) hp = 1;
  if (Hidden()) return;
  Steer(Sprite() == sprDemonBossYell);
}

void objDemonBoss::OnEndStep() {
  if (Hidden()) return;
  AmbleEndStep(true);
}

void objDemonBoss::OnHit() {
  StandardHit({.forgetTarget = false, .boss = HitSteps::Boss::Dungeon});
  // One hit in five brings the yell forward to the next alarm. If it is already yelling, the yell
  // starts over from its first frame and summons again.
  if (Random(100) < 20) SetAlarm(1, 1);
}

void objDemonBoss::OnDestroy() {
  AmblingBoss::OnDestroy();
  SoundPlay(sndDemonDestroyed, {.pitch = CosmeticRange(0.9, 1.1)});
  DungeonBossFeat();
  double count = YieldCount(*this, double(IRandomRange(5, 10)), Coverage::Point);
  // Looting is applied before the rounding, so a yield of 7 becomes 10.5 and then 11. That one
  // number is used for all three items.
  if (HasSkill(Skill::Looting)) count *= 1.5;
  const int n = static_cast<int>(std::round(count));
  if (n > 0) {
    DropSpread(*this, {{Item::DemonHorn, n}, {Item::Meat, n}, {Item::Ruby, n}});
  }
  DungeonBossChest(*this, DungeonRoomAt(x, y), Item::SealFour);
}

void objDemonBoss::OnDraw() {
  DrawShadowAndBody();
  DrawFrostAndBar();
}
