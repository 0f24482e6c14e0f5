/*
 * Runs a boss as a state machine: idle counts up to logicTime and enters an attack, and attacks
 * return through BackToIdle. Enter and BackToIdle zero logicTick, and attacks take a tick of zero
 * as their first frame, so states must be changed through them. The toss sends out
 * objToxicCrystalThrow, which leaves an objToxicCrystal, whose fuse releases objToxicProjectile
 * globs; the laser works through an objToxicLaser that looks back at its guardian. Only the owning
 * machine chooses attacks and dash directions, while globs and beam hurt the local player of the
 * machine they run on.
 */
#include "enemies/objToxicGuardian.h"

#include <algorithm>
#include <cmath>

#include "assets/art/enemies.h"
#include "assets/sound/effects.h"
#include "combat/damage.h"
#include "combat/livestock.h"
#include "core/easing.h"
#include "core/sound_throttle.h"
#include "enemies/boss_frame.h"
#include "enemies/enemy_frame.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "net/session/record_tails.h"
#include "net/session/roles.h"
#include "objects/creatures/parAlly.h"
#include "objects/placed/parNatural.h"
#include "objects/placed/parSolid.h"
#include "objects/solid_grid.h"
#include "objects/world_flags.h"
#include "player/objPlayer.h"
#include "ui/effects/beams.h"
#include "ui/effects/objDissolveKill.h"
#include "world/game_world.h"

TILLWICK_KIND(objToxicGuardian, {.parent = "parBoss", .sprite = sprToxicGuardianSpawn});
TILLWICK_KIND(objToxicCrystalThrow, {.sprite = sprToxicCrystalThrow});
TILLWICK_KIND(objToxicCrystal, {.parent = "parObject", .sprite = sprToxicCrystal});
TILLWICK_KIND(objToxicProjectile, {.sprite = sprToxicProjectile});
TILLWICK_KIND(objToxicLaser, {});

namespace {

constexpr int kTossThrows = 4;
constexpr int kTossFrame = 10;
constexpr double kDashSpeed = 2;
constexpr double kRagedDashSpeed = 2.75;
constexpr int kRingCrystals = 8;
constexpr double kRingRadius = 24;
constexpr double kRingSpread = 16;
constexpr double kEyeX = -10;
constexpr double kEyeY = -68;
constexpr double kGlobHearts = 2;
constexpr double kGlobPoison = 60;
constexpr double kAnimalPoison = 240;
constexpr double kBeamReach = 132;
constexpr double kBeamBite = 0.135;
constexpr Color kRage{255, 0, 0};
constexpr Color kToxicGreen{0, 255, 0};

void Glob(double atX, double atY, double heading) {
  if (Ref<objToxicProjectile> glob = Create<objToxicProjectile>(atX, atY, -atY)) glob->heading = heading;
}

// The partner's copy of a crystal bursts when the host's does: a ring crystal waits longer than a tossed
// one, and the copy is made a few frames after the crystal landed.
const bool kCrystalFuseTravels = [] {
  // The constant is there for its initialiser, which registers the pair at program start. Reader
  // and writer must handle the tick and the time in the same order and width, or the fuse is
  // misread.
  RegisterRecordTail("objToxicCrystal", {[](MessageWriter& w, const Instance& i) {
                                           const auto& crystal = static_cast<const objToxicCrystal&>(i);
                                           w(Half{crystal.explodeTick}), w(Half{crystal.explodeTime});
                                         },
                                         [](MessageReader& r, Instance& i) {
                                           auto& crystal = static_cast<objToxicCrystal&>(i);
                                           crystal.explodeTick = r.HalfNumber();
                                           crystal.explodeTime = r.HalfNumber();
                                           return !r.Failed();
                                         }});
  return true;
}();

}  // namespace

void ClearToxicCrystals() {
  // explodeState is not set here, so crystals cleared this way release no globs.
  TheWorld().ForEach<objToxicCrystal>([](objToxicCrystal& crystal) { DestroyInstance(crystal, false); });
}

// --- The guardian -----------------------------------------------------------------------------------

void objToxicGuardian::OnCreate() {
  enemy = int(Enemy::ToxicGuardian);
  parBoss::OnCreate();
  behaviourEngage = false;
  behaviourWander = false;
  facing = 1;
  selectionSize = 2;
  antiCull = true;
  logicState = kAppearing;
  logicTick = 0;
  logicTime = kLogicTime;
  SetSprite(sprToxicGuardianSpawn);
  imageIndex = 0;
  AnnounceIslandBoss(*this, "bossName6");
}

double objToxicGuardian::AimAtTarget() const {
  const Instance* aim = target.Get();
  return aim ? PointDirection(x, y, aim->x, aim->y) : 270;
}

// The ring has no sprite of its own and keeps the idle one. The zeroed tick makes the new state's
// opening block run on the next step.
void objToxicGuardian::Enter(int state) {
  logicState = state;
  logicTick = 0;
  imageIndex = 0;
  switch (state) {
    case kToss: SetSprite(sprToxicGuardianAttack); break;
    case kLaser: SetSprite(sprToxicGuardianLaser); break;
    case kDash: SetSprite(sprToxicGuardianDash); break;
    default: break;
  }
}

// A dash turns the guardian the way it lunges; idle again it looks right, as its eye and its beam stand.
void objToxicGuardian::BackToIdle() {
  logicState = kIdle;
  logicTick = 0;
  imageIndex = 0;
  facing = 1;
  SetSprite(sprToxicGuardianIdle);
}

void objToxicGuardian::OnStep() {
  if (isClient() && hp < 1) hp = 1;
  if (OwningMachine()) {
    Instance* nearest = InstanceNearest(x, y, KindOf<parAlly>());
    // Chosen afresh on each step, so the aim can pass to another ally during an attack; with no
    // ally left the local player serves.
    target = nearest ? Ref<Instance>(*nearest) : Ref<Instance>();
  }
  if (!target) {
    if (objPlayer* player = LocalPlayer()) target = Ref<Instance>(*player);
  }
  // A state number outside the known range would match no case below and leave the boss stuck, so
  // it falls back to idle.
  if (logicState < kAppearing || logicState > kRing) BackToIdle();
  switch (logicState) {
    case kIdle:
      // A dash ends without clearing its speed, so it is stopped here on the first idle step.
      h = v = 0;
      SetSprite(sprToxicGuardianIdle);
      if (OwningMachine()) {
        logicTick += 1;
        // The draw is among three attacks, and a fourth joins once the guardian is enraged.
        if (logicTick >= logicTime) Enter(static_cast<int>(IRandomRange(1, logicEnraged ? 4 : 3)));
      } else {
        // Other machines hold the tick at zero while they wait, so a state that reaches them
        // starts with its opening block.
        logicTick = 0;
        imageIndex = 0;
      }
      break;
    case kToss: Toss(); break;
    case kLaser: Laser(); break;
    case kDash: Dash(); break;
    case kRing: Ring(); break;
    default: break;
  }
  // Rage sets in below a quarter, at 99 of 400 but not at 100, and is not taken back here if hit
  // points rise.
  if (hp < hpMax / 4) logicEnraged = true;
  blend = logicEnraged ? kRage : colors::kWhite;
}

// Four crystals over four swings, one at frame 10 of each; the fifth swing ends the state.
void objToxicGuardian::Toss() {
  SetSprite(sprToxicGuardianAttack);
  if (logicTick == 0) logicAttackCount = kTossThrows;
  logicTick += 1;
  const int frame = static_cast<int>(std::floor(imageIndex));
  if (frame == 0 && !playedThrowSound) {
    SoundPlay(sndToxicGuardianCrystalToss, {.pitch = CosmeticRange(0.9, 1.1)});
    playedThrowSound = true;
  }
  // The frame may pass 10 or rest on it for several steps, so the test is for 10 or later, and
  // logicAttack holds back a second throw until OnAnimationEnd clears it.
  if (frame < kTossFrame || logicAttack) return;
  if (logicAttackCount <= 0) {
    BackToIdle();
    return;
  }
  logicAttackCount -= 1;
  if (Ref<objToxicCrystalThrow> crystal = Create<objToxicCrystalThrow>(x, y, -y))
    crystal->targetInstance = target;
  logicAttack = true;
  playedThrowSound = false;
}

void objToxicGuardian::Laser() {
  SetSprite(sprToxicGuardianLaser);
  if (logicTick == 0) {
    SoundPlay(sndToxicGuardianLaserCharging, {.loop = true, .pitch = CosmeticRange(0.9, 1.1)});
    if (Ref<objToxicLaser> laser = Create<objToxicLaser>(x + kEyeX, y + kEyeY, -y)) {
      // The beam steps on its own but needs logicParent: without it, its first step would destroy
      // it.
      laser->logicParent = Ref<objToxicGuardian>(*this);
      laser->logicTime = logicTime;
      laser->logicEnraged = logicEnraged;
      laser->logicTarget = laser->logicTargetGoal = Vec2{double(laser->x), double(laser->y)};
    }
  }
  logicTick += 1;
  // With a logicTime of 60 the attack ends when the tick reaches 481, or 483 when enraged.
  if (logicTick > logicTime * 8 + (logicEnraged ? 2 : 0)) {
    TheWorld().ForEach<objToxicLaser>([](objToxicLaser& laser) { DestroyInstance(laser); });
    SoundStop(sndToxicGuardianLaserCharging);
    BackToIdle();
  }
}

void objToxicGuardian::Dash() {
  SetSprite(sprToxicGuardianDash);
  if (logicTick == 0) {
    // The heading is taken on the first frame alone, so the dash runs straight and does not follow
    // a target that steps aside.
    if (OwningMachine()) {
      const double pace = logicEnraged ? kRagedDashSpeed : kDashSpeed;
      h = LengthDirX(pace, AimAtTarget());
      v = LengthDirY(pace, AimAtTarget());
      facing = h >= 0 ? 1 : -1;
    }
    SoundPlay(sndToxicGuardianMovement, {.loop = true, .pitch = CosmeticRange(0.9, 1.1)});
  }
  logicTick += 1;
  if (logicTick > logicTime) {
    SoundStop(sndToxicGuardianMovement);
    BackToIdle();
  }
}

void objToxicGuardian::Ring() {
  if (logicTick == 0) {
    SoundPlay(sndToxicGuardianCrystalTossAOE, {.pitch = CosmeticRange(0.9, 1.1)});
    // The ring is laid by the host alone, as the tossed crystals are.
    const int crystals = MakesSummons() ? kRingCrystals : 0;
    for (int i = 0; i < crystals; ++i) {
      const double direction = i * 360.0 / kRingCrystals;
      const double atX = x + LengthDirX(kRingRadius, direction);
      const double atY = y + LengthDirY(kRingRadius, direction);
      if (Ref<objToxicCrystal> crystal = Create<objToxicCrystal>(atX, atY, -atY)) {
        crystal->explodeTime = logicTime * 6;
      }
    }
  }
  // Zero divides evenly too, so the first test keeps a glob from leaving at once. Globs go at
  // ticks 60, 120 and 180, the last just before the state ends.
  if (logicTick > 0 && std::fmod(logicTick, 60) == 0)
    Glob(x, y, AimAtTarget() + RandomRange(-kRingSpread, kRingSpread));
  logicTick += 1;
  if (logicTick > 180) BackToIdle();
}

// The end of a swing allows the next throw, and the end of the spawn animation is what lets the
// guardian out of kAppearing.
void objToxicGuardian::OnAnimationEnd() {
  logicAttack = false;
  if (logicState == kAppearing) BackToIdle();
}

void objToxicGuardian::OnHit() {
  StandardHit({.forgetTarget = false,
               .boss = HitSteps::Boss::Island,
               .sound = CosmeticRange(0, 1) < 0.5 ? sndHitRock1 : sndHitRock2});
}

void objToxicGuardian::OnCleanUp() {
  parBoss::OnCleanUp();
  // Both sounds loop, so a guardian removed in the middle of a laser or dash would leave them
  // playing.
  SoundStop(sndToxicGuardianLaserCharging);
  SoundStop(sndToxicGuardianMovement);
}

void objToxicGuardian::OnDestroy() {
  parBoss::OnDestroy();
  TheWorld().ForEach<objToxicLaser>([](objToxicLaser& laser) { DestroyInstance(laser); });
  IslandBossDeath(*this, {.deathSound = sndDarkBeetDestroyed,
                          .pitchLow = 0.9,
                          .pitchHigh = 1,
                          .countLow = 4,
                          .countHigh = 6,
                          .margin = 48,
                          .main = Item::ToxicSludge,
                          .mainPerCount = 0,
                          .mainFixed = 20 + static_cast<int>(IRandomRange(3, 6)),
                          .legendaryGems = 0,
                          .clampAfterDrops = true});
}

void objToxicGuardian::OnDraw() {
  DrawSpriteExt(sprShadow, 0, x, y, 3 * scale, 2.5 * scale, 0, colors::kWhite, 0.5 * alpha);
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): the guardian holds no raider's weapon
  parPathfind::OnDraw();
  DrawHealthBar(20, 18);
}

// --- The thrown crystal -----------------------------------------------------------------------------

void objToxicCrystalThrow::OnCreate() {
  Instance::xscale = Instance::yscale = 0.75;
  startPosition = Vec2{double(x), double(y)};
}

void objToxicCrystalThrow::OnBeginStep() {
  // Done here and not in OnCreate, because the guardian sets targetInstance only after creation
  // has run.
  if (targetCalculated) return;
  targetCalculated = true;
  const GameWorld& island = TheGameWorld();
  const KindId bridge = FindKind("objBridge");
  const Instance* aim = targetInstance.Get();
  Vec2 point = startPosition;
  // Takes the first point on a bridge, or on land clear of solids; a bridge counts even over
  // water. After 121 failed tries the last point is used as it is.
  for (int tries = 0; tries <= 120; ++tries) {
    point = aim ? Vec2{aim->x + RandomRange(-96, 96), aim->y + RandomRange(-96, 96)}
                : Vec2{startPosition.x + RandomRange(-128, 128), startPosition.y + RandomRange(-128, 128)};
    // GridCollision is given only the instance, so the crystal is moved to the point for the test
    // and put back below.
    x = point.x;
    y = point.y;
    const bool onBridge = bridge && InstancePosition(point.x, point.y, bridge);
    if (onBridge || (!island.terrain.WaterCollision(point.x, point.y) && !GridCollision(*this))) break;
  }
  // Snaps to the middle of the 16 pixel cell: 37 lies past 2 whole cells, so it becomes 32 + 8 =
  // 40.
  targetPosition = Vec2{std::floor(point.x / 16) * 16 + 8, std::floor(point.y / 16) * 16 + 8};
  x = startPosition.x;
  y = startPosition.y;
}

void objToxicCrystalThrow::OnStep() {
  if (tossTick < tossTime) {
    tossTick += 1;
    const double t = tossTick / tossTime;
    x = startPosition.x + (targetPosition.x - startPosition.x) * t;
    y = startPosition.y + (targetPosition.y - startPosition.y) * t;
    z = Arc(0, 36, 0, t, 0.8);
  } else {
    SoundPlay(sndBombPlace, {.pitch = CosmeticRange(0.9, 1.1)});
    // Copied first, since the members should not be read once the instance has been destroyed.
    const Vec2 at = targetPosition;
    DestroyInstance(*this);
    // The crystal it leaves is a world thing: the host lays it and the partner receives it, so that a
    // partner's crystal can be broken and is known to both.
    if (MakesSummons()) Create<objToxicCrystal>(at.x, at.y, -at.y);
    return;
  }
  // Shrinks from 0.9 on the ground to 0.7 at a height of 16 and 0.5 from 32 up.
  shadowScale = 0.9 + (0.5 - 0.9) * std::clamp(z / 32, 0.0, 1.0);
  depth = -(y + z);
}

void objToxicCrystalThrow::OnDraw() {
  DrawSpriteExt(sprShadow, 0, x, y + 3, shadowScale * (0.5 + Instance::xscale / 2),
                shadowScale * (0.5 + Instance::yscale / 2), 0, colors::kWhite, 0.5);
  DrawSpriteExt(sprToxicCrystalThrow, 0, x, y - z, Instance::xscale, Instance::yscale, tossTick * 12,
                colors::kWhite, 1);
}

// --- The toxic crystal ------------------------------------------------------------------------------

void objToxicCrystal::OnCreate() {
  parObject::OnCreate();
  hp = hpMax = double(IRandomRange(2, 4));
  xp = 0;
  imageSpeed = 0;
  imageIndex = 0;
  scale = xscale = yscale = 0.75;
  Instance::xscale = Instance::yscale = 0.75;
  antiCull = true;
}

void objToxicCrystal::OnStep() {
  parObject::OnStep();
  // A crystal whose hit points are gone must not go on to burst.
  if (hp <= 0) return;
  if (explodeTick > explodeTime) {
    // Set before the destruction, as OnDestroy reads it to tell a burst from a crystal that was
    // broken.
    explodeState = 1;
    DestroyInstance(*this);
    return;
  }
  explodeTick += 1;
}

void objToxicCrystal::OnHit() {
  parObject::OnHit();
  SoundPlay(CosmeticRange(0, 1) < 0.5 ? sndHitRock1 : sndHitRock2, {.pitch = CosmeticRange(0.9, 1.1)});
}

void objToxicCrystal::OnDestroy() {
  parObject::OnDestroy();
  // If the sound is already playing, another is added only a quarter of the time, which keeps many
  // crystals breaking together from piling it up.
  if (!SoundPlaying(sndRockDestroyed) || Random(100) < 25) {
    SoundPlay(sndRockDestroyed, {.pitch = CosmeticRange(0.9, 1.1)});
  }
  if (explodeState != 1) return;
  PlaySoundBalanced(sndBombExplode);
  const int count = static_cast<int>(IRandomRange(6, 10));
  const double offset = RandomRange(-35, 35);
  // One offset turns the whole fan and a small one is rolled per glob: 8 globs leave about 45
  // degrees apart, each up to 3 off its place.
  for (int k = 0; k < count; ++k) Glob(x, y, k * 360.0 / count + offset + RandomRange(-3, 3));
}

void objToxicCrystal::OnDraw() {
  parObject::OnDraw();
  // Swells from 1 to about 1.5 over the fuse, 1.25 at the half; the floor of 1 avoids a division
  // by zero.
  const double swell = 1 + 0.5 * explodeTick / std::max(1.0, explodeTime);
  SetBlendMode(BlendMode::Add);
  for (int i = 0; i < 3; ++i) {
    const double grow = CosmeticRange(0.8, 1.25) * swell * 0.75;
    DrawSpriteExt(sprToxicCrystal, 0, x, y, grow, grow, 0, colors::kWhite, 0.25);
  }
  SetBlendMode(BlendMode::Normal);
}

// --- The glob ---------------------------------------------------------------------------------------

void objToxicProjectile::OnCreate() {
  flash = 15;
  scale = 0;
  start = Vec2{double(x), double(y)};
}

void objToxicProjectile::OnStep() {
  angle = heading;
  // The trail is at half length 64 pixels from the start and at full length from 128.
  dist = std::min(1.0, PointDistance(start.x, start.y, x, y) / 128);
  scaleAnim = std::min(scaleAnim + 1, 60.0);
  scale = ElasticEaseOutShortcut(0, maxScale, scaleAnim, 60);
  if (flash > 0) flash -= 1;
  depth = -y - 2;
  if (OutsideRoom(*this)) {
    DestroyInstance(*this);
    return;
  }
  std::vector<Instance*> touched;
  InstancePlaceList(*this, x, y, KindOf<parObject>(), touched);
  const KindId rainbow = FindKind("objRainbow");
  for (Instance* other : touched) {
    const auto* object = dynamic_cast<const parObject*>(other);
    // Objects that are not crafted stop a glob, apart from rainbows. They are tested before
    // creatures, so a glob touching both an object and the player is spent on the object.
    if (object && !object->crafted && !(rainbow && other->IsKind(rainbow))) {
      DestroyInstance(*this);
      return;
    }
  }
  std::vector<Instance*> solids;
  InstancePlaceList(*this, x, y, KindOf<parSolid>(), solids);
  for (Instance* other : solids) {
    const auto* solid = dynamic_cast<const parSolid*>(other);
    if (solid && !solid->water) {
      DestroyInstance(*this);
      return;
    }
  }
  std::vector<Instance*> creatures;
  InstancePlaceList(*this, x, y, KindOf<parEntity>(), creatures);
  for (Instance* other : creatures) {
    if (IsLivestock(*other)) {
      // Invulnerable animals do not use up the glob, which flies on through them.
      if (TheWorldFlags().invulnerableAnimals) continue;
      auto* animal = dynamic_cast<GameObject*>(other);
      if (!animal) continue;
      animal->OnHit();
      animal->poison = kAnimalPoison;
      SoundPlay(sndPoison1, {.pitch = CosmeticRange(0.9, 1.1)});
      DestroyInstance(*this);
      return;
    }
    // Only this machine's own player is compared; creatures that are neither this player nor
    // livestock are passed through.
    if (objPlayer* player = LocalPlayer(); player == other) {
      // The poison depends on the damage having landed, but the glob is spent either way.
      if (DmgPlayer(kGlobHearts)) {
        player->poison = kGlobPoison;
        SoundPlay(sndPoison1, {.pitch = CosmeticRange(0.9, 1.1)});
      }
      DestroyInstance(*this);
      return;
    }
  }
}

void objToxicProjectile::OnEndStep() {
  // Moving after OnStep means that a place the glob has reached is tested before it goes on.
  x += LengthDirX(speed, heading);
  y += LengthDirY(speed, heading);
}

void objToxicProjectile::OnDestroy() { DissolveKill(*this); }

void objToxicProjectile::OnDraw() {
  DrawSpriteExt(sprShadow, 0, x, y + 8, 0.75, 0.5, 0, colors::kWhite, 0.5);
  DrawSpriteExt(sprToxicTrail, 0, x, y, dist, 1, heading, colors::kWhite, 0.8);
  DrawSpriteExt(sprToxicProjectile, 0, x, y, scale / maxScale, scale / maxScale, heading, colors::kWhite, 1);
  SetBlendMode(BlendMode::Add);
  DrawSpriteExt(sprToxicProjectile, 0, x + CosmeticRange(-2, 2), y + CosmeticRange(-2, 2), scale / maxScale,
                scale / maxScale, heading, Color{255, 0, 0}, 1.0 / 3);
  if (flash > 0) {
    DrawSpriteExt(sprToxicProjectile, 0, x, y, scale / maxScale, scale / maxScale, heading, colors::kWhite,
                  flash / 15);
  }
  SetBlendMode(BlendMode::Normal);
}

// --- The beam ---------------------------------------------------------------------------------------

void objToxicLaser::OnCreate() { logicTarget = logicTargetGoal = Vec2{double(x), double(y)}; }

void objToxicLaser::OnStep() {
  // A beam whose guardian has gone without its death (taken away by the world or a mod) goes with it,
  // rather than burning on from nowhere.
  const objToxicGuardian* guardian = logicParent.Get();
  if (!guardian) {
    DestroyInstance(*this);
    return;
  }
  x = guardian->x + kEyeX;
  y = guardian->y + kEyeY;
  depth = -(y + 128);
  objPlayer* player = LocalPlayer();
  if (!player) return;
  // Walks out in steps of 2 pixels, no further than the player or 132, moving the goal along. The
  // first natural object met ends the walk, loses 0.135 hit points a step and so shelters what is
  // behind it.
  const double reach = std::min(kBeamReach, PointDistance(x, y, player->x, player->y));
  const double toward = PointDirection(x, y, player->x, player->y);
  for (int along = 0; along <= reach; along += 2) {
    const double px = x + LengthDirX(along, toward);
    const double py = y + LengthDirY(along, toward);
    logicTargetGoal = Vec2{px, py};
    if (Instance* natural = CollisionPoint(px, py, KindOf<parNatural>(), false, nullptr)) {
      if (auto* thing = dynamic_cast<GameObject*>(natural)) thing->hp -= kBeamBite;
      break;
    }
  }
  // The beam's end closes 5 percent of the gap a step, 7 when enraged: a gap of 100 pixels shrinks
  // by 5, then by 4.75.
  const double follow = logicEnraged ? 0.07 : 0.05;
  logicTarget.x += (logicTargetGoal.x - logicTarget.x) * follow;
  logicTarget.y += (logicTargetGoal.y - logicTarget.y) * follow;
  // Tested up to the lagging end and not the goal, so a player who keeps moving can stay ahead of
  // the beam.
  if (CollisionLine(x, y, logicTarget.x, logicTarget.y, KindOf<objPlayer>(), true, nullptr) == player &&
      DmgPlayer(1)) {
    SoundPlay(sndToxicGuardianLaserFire, {.pitch = CosmeticRange(1.15, 1.3)});
  }
}

void objToxicLaser::OnDraw() {
  DrawLightning(*this, x, y, logicTarget.x, logicTarget.y, false, kToxicGreen);
  DrawLaserSimpler(x, y, logicTarget.x, logicTarget.y, kToxicGreen, std::sin(CosmeticRange(0, 0.6)));
}

void objToxicLaser::OnCleanUp() { SoundStop(sndToxicGuardianLaserCharging); }
