/*
 * Turns the slime's hop into a boss attack by overriding the hooks that objSlime::OnStep calls.
 * MayHop and StartHop decide when and where the king jumps, the inherited step carries it through
 * the air, and Land adds Crush and sometimes RingOfSlimes to the ordinary landing. Rage, taken
 * from the king's own hit points, sets the pace and height of a hop and the wait before the next.
 */
#include "enemies/objSlimeKing.h"

#include <algorithm>

#include "assets/art/enemies.h"
#include "assets/music.h"
#include "assets/sound/effects.h"
#include "combat/gear_held.h"
#include "combat/hit_feedback.h"
#include "content/skill_ids.h"
#include "core/localization.h"
#include "enemies/boss_frame.h"
#include "enemies/enemy_frame.h"
#include "enemies/objDungeonIntro.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "inventory/drop_item.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parSpecialObject.h"
#include "objects/player_find.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "resources/yield.h"
#include "world/music_fader.h"
#include "world/world_control.h"

TILLWICK_KIND(objSlimeKing, {.parent = "parBoss", .sprite = sprSlimeKing});

namespace {

constexpr double kKingScale = 1.5;
constexpr double kRageCap = 1000;
constexpr double kLandingJitter = 32;
constexpr double kRingRadius = 25;
constexpr double kRingHp = 25;
constexpr double kRingChance = 33;
constexpr double kRoomMargin = 16;
constexpr double kDropMargin = 48;
constexpr double kRegenPause = 300;

}  // namespace

void objSlimeKing::OnCreate() {
  objSlime::OnCreate();
  scale = xscale = yscale = kKingScale;
  Instance::xscale = Instance::yscale = kKingScale;
  selectionSize = 2;
  lightRadius = 1;
  AnnounceIslandBoss(*this, "bossName3");
  // Clears the drift alarm that objSlime::OnCreate set; alarm 1 makes the first hop wait a full
  // atkSpd.
  SetAlarm(0, -1);
  SetAlarm(1, atkSpd);
}

double objSlimeKing::Rage() const {
  if (hp <= 0) return kRageCap;
  return std::min(kRageCap, hpMax / hp / 2);
}

// Pace tops out at a sixth of the maximum hit points, where rage is 3 and a hop of 60 steps takes
// 20 frames.
double objSlimeKing::HopPace() const { return std::clamp(Rage(), 1.0, 3.0); }

// Rage of 1 or less gives 48, 1.5 gives 72, and 2 or more gives 96.
double objSlimeKing::HopPeak() const { return std::clamp(48 * Rage(), 48.0, 96.0); }

// The inherited choice would be the red slime, since a living king makes SlimeKingRage positive.
SpriteId objSlimeKing::BodySprite() const { return sprSlimeKing; }

// Neither frost nor an open menu holds the king back; only sleep and cutscenes do.
bool objSlimeKing::MayHop() const {
  const WorldControl* control = TheWorldControl();
  if (control && (control->sleeping || control->cutscene)) return false;
  return engaged && grounded && Alarm(1) <= 0;
}

void objSlimeKing::StartHop() {
  // Capped at 2, so rage takes at most 120 frames off the wait, reached at a quarter of the
  // maximum hit points.
  const double c = std::clamp(Rage(), 0.0, 2.0);
  SetAlarm(1, std::max(0.0, atkSpd - c * 60));
  hitAnim = 0;
  start_x = x;
  start_y = y;
  // Up to 32 pixels of scatter on each axis means the king can miss even a player who stands
  // still.
  target_x = targetX + RandomRange(-kLandingJitter, kLandingJitter);
  target_y = targetY + RandomRange(-kLandingJitter, kLandingJitter);
  length = 60;
  timer = 0;
  blend = Color{255, 0, 0};
  SoundPlay(sndSlimeJump, {.pitch = CosmeticRange(VoiceLow(), VoiceHigh())});
}

void objSlimeKing::Land() {
  // The base landing must come first: it moves the king to the target point, from which Crush and
  // the ring then measure.
  objSlime::Land();
  Crush();
  // The ring comes from the host alone: a partner's own slimes would be unknown to it and never die.
  if (Random(100) < kRingChance && MakesSummons()) RingOfSlimes();
}

// Every world object under the landing but the special ones takes twice the king's damage.
void objSlimeKing::Crush() {
  std::vector<Instance*> under;
  InstancePlaceList(*this, x, y, KindOf<parObject>(), under);
  for (Instance* instance : under) {
    auto* object = dynamic_cast<parObject*>(instance);
    if (!object || instance->Is<parSpecialObject>()) continue;
    if (WorldControl* control = TheWorldControl()) control->shake = Choose({-0.2, 0.2});
    object->animTime = 0;
    object->flash = 8;
    HitBurst(object->x, object->y - 2, colors::kWhite, 8);
    // Takes the hit points from before the blow, so it has to come ahead of the subtraction.
    object->hpWhite = object->hp;
    object->hp -= 2 * dmg;
    object->regenDelay = kRegenPause;
  }
}

void objSlimeKing::RingOfSlimes() {
  const World& world = TheWorld();
  for (int i = 0; i < 5; ++i) {
    const double direction = i * 72;
    // Near an edge the ring is flattened rather than cut: with the king at x = 30, the slime at
    // 144 degrees would stand at about 9.8 and is put at 16.
    const double atX =
        std::clamp(x + LengthDirX(kRingRadius, direction), kRoomMargin, world.RoomWidth() - kRoomMargin);
    const double atY =
        std::clamp(y + LengthDirY(kRingRadius, direction), kRoomMargin, world.RoomHeight() - kRoomMargin);
    if (Ref<objSlime> slime = Create<objSlime>(atX, atY)) {
      // Replaces the hit points that OnCreate set up.
      slime->hp = slime->hpMax = kRingHp;
      // With alarm 0 cleared, the drift test in objSlime::OnStep passes at once instead of after
      // the usual first delay.
      slime->SetAlarm(0, -1);
    }
  }
}

// The slime's reaction with the boss's extra bites instead of the obliterator's one-blow kill.
void objSlimeKing::OnHit() {
  StandardHit({.forgetTarget = false, .squash = false, .boss = HitSteps::Boss::Island});
  hitDelayAnim = 15;
  hitAnim = 0;
}

void objSlimeKing::OnDestroy() {
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): the king drops its own loot, not a slime's
  parEnemy::OnDestroy();
  IslandBossDeath(*this, {.deathSound = sndSlimeDestroyed,
                          .countLow = 3,
                          .countHigh = 4,
                          .margin = kDropMargin,
                          .main = Item::Jelly,
                          .mainPerCount = 5,
                          .legendaryGems = 1});
}

void objSlimeKing::DrawShadow() {
  DrawSpriteExt(sprShadow, 0, x, y + 5, shadow_scale * (0.5 + xscale), shadow_scale * (0.5 + yscale), 0,
                colors::kWhite, 0.5 * alpha);
}
