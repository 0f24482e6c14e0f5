/*
 * Holds a shared base for enemies that drift about and shoot, and two casters built on it. The
 * step picks a target, lets the caster face it and fires when the attack timer has run out, then
 * plans the drift; the end step does the moving. The casters differ through the methods they
 * override for aiming, firing, looks and obstacles. Alarm 0 times the changes of drift and alarm 1
 * the shots. The owning machine decides both, and doAtk carries a shot to the clients, which fire
 * their own copy on seeing it set.
 */
#include "enemies/objHexer.h"

#include <algorithm>
#include <cmath>

#include "assets/art/effects.h"
#include "assets/art/enemies.h"
#include "assets/art/structures.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "combat/objFireball.h"
#include "combat/objIceBolt.h"
#include "core/box_gap.h"
#include "core/easing.h"
#include "enemies/enemy_frame.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/game_room.h"
#include "net/session/roles.h"
#include "objects/placed/parSolid.h"
#include "objects/world_flags.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "resources/objTreasureChest.h"
#include "ui/effects/objCircle.h"
#include "ui/effects/objSmallWhiteCircle.h"
#include "world/world_control.h"

TILLWICK_KIND(objHexer, {.parent = "parEnemy", .sprite = sprHexer});

namespace {

constexpr int kChallengeFeat = 21;
constexpr Color kFireRed{255, 0, 0};

double Pitch() { return CosmeticRange(0.9, 1.1); }

// The nearest instance of a kind within the casters' reach, and its distance between boxes.
std::pair<Instance*, double> NearestWithin(const Instance& self, std::string_view kindName, double range) {
  const KindId kind = FindKind(kindName);
  // The nearest is chosen by position, but its reach is measured between the two boxes, so a large
  // body counts as closer than its centre. Only that one instance is tested against the range.
  Instance* nearest = kind ? InstanceNearest(self.x, self.y, kind) : nullptr;
  if (!nearest) return {nullptr, 0};
  const double gap = BoxGap(self.BoundingBox(), nearest->BoundingBox());
  return gap <= range ? std::pair{nearest, gap} : std::pair<Instance*, double>{nullptr, 0};
}

}  // namespace

// --- The drift, the aim and the steps ----------------------------------------------------------------

void DriftCaster::OnCreate() {
  parEnemy::OnCreate();
  behaviourEngage = false;
  behaviourWander = false;
  movementOverride = true;
  maxSpd = RandomRange(0.5, 1);
  accel = maxSpd / 4;
  fric = maxSpd / 6;
  moveH = moveV = h = v = 0;
  // The same pair of -1 is what ChooseTarget leaves when nobody is in reach.
  targetX = targetY = -1;
  // The first shot comes after half a period, later ones after a whole one.
  SetAlarm(1, atkSpd / 2);
}

void DriftCaster::ChooseTarget() {
  const auto [local, localGap] = NearestWithin(*this, "objPlayer", AimRange());
  const auto [remote, remoteGap] = NearestWithin(*this, "objClientPlayer", AimRange());
  Instance* chosen = local;
  // On equal gaps the remote player is taken: at 40 and 40 the caster turns to the remote one.
  // With no local player in reach, any remote one in reach will do.
  if (remote && (!local || remoteGap <= localGap)) chosen = remote;
  targetX = chosen ? double(chosen->x) : -1;
  targetY = chosen ? double(chosen->y) : -1;
}

void DriftCaster::OnStep() {
  if (isClient() && hp < 1) hp = 1;
  if (RoomOpaque(DungeonRoomAt(x, y))) return;
  if (OwningMachine()) ChooseTarget();
  // When this fails the caster rests, but its attack timer is not set back, so a shot that fell
  // due meanwhile goes off on the first step that allows it.
  if (MayEngage() && HasTarget() && (freeze <= 0 || !FrostHolds())) {
    Face();
    // A shot leaves the flag set, and the owner cannot fire again while it is. Casters that clear
    // it themselves do so here, one step later, which leaves it standing for the end of the step
    // that fired.
    if (ClearsAttackFlagAlone()) doAtk = false;
    if (OwningMachine() && !doAtk && Alarm(1) <= 0) {
      Fire();
      SetAlarm(1, atkSpd);
      doAtk = true;
    } else if (isClient() && doAtk) {
      doAtk = false;
      Fire();
    }
  } else {
    Rest();
  }
  Wander();
}

void DriftCaster::Wander() {
  // Returning before the timer is looked at means a frozen caster picks no new drift until the
  // frost lets go.
  if (freeze > 0 && FrostHolds()) {
    h = v = 0;
    return;
  }
  if (Alarm(0) <= 0) {
    SetAlarm(0, WanderBase() + Random(WanderSpread()));
    fricDelay = 60;
    // Only the owner rolls the drift, since two machines rolling for themselves would send the
    // same caster different ways. The timer and the friction delay are set on both.
    if (OwningMachine()) {
      moveH = DriftSpeed(maxSpd / 2, maxSpd, 1);
      moveV = DriftSpeed(maxSpd / 2, maxSpd, 1);
    }
    if (!HasTarget()) facing = moveH >= 0 ? 1 : -1;
  }
  if (!OwningMachine()) {
    // A client does not work out the velocity and merely runs the delay down.
    if (fricDelay > 0) fricDelay -= 1;
    return;
  }
  DriftVelocity(*this, fricDelay, moveH, moveV);
}

bool DriftCaster::Blocked(double atX, double atY) const {
  if (PlaceMeeting(*this, atX, atY, KindOf<parSolid>())) return true;
  const WaterTest& water = TheWaterTest();
  // The water test may be unset, and then water blocks nothing. The third argument is true when
  // the tried position lies on the caster's present row, that is, for a purely sideways move.
  return water && water(atX, atY, atY == y, 0);
}

void DriftCaster::OnEndStep() {
  // In a room the player has not found yet the attack timer waits.
  if (RoomOpaque(DungeonRoomAt(x, y))) {
    // Set back to a full period each frame, so the player has that long after finding the room
    // before the first shot.
    SetAlarm(1, atkSpd);
    return;
  }
  if (!Look()) return;
  const bool met = DriftMotion(*this, [&](double atX, double atY) { return Blocked(atX, atY); });
  if (met) {
    // Meeting an obstacle cuts the present drift short, so that a new direction is rolled almost
    // at once instead of the caster pushing on against it.
    SetAlarm(0, 1);
    MetBlock();
  }
  depth = -y;
}

void DriftCaster::OnHit() { StandardHit({.forgetTarget = false}); }

// --- The hexer -----------------------------------------------------------------------------------------

void objHexer::OnCreate() {
  enemy = int(Row());
  DriftCaster::OnCreate();
  // The first drift begins 15 to 30 frames after it appears.
  SetAlarm(0, 15 + Random(15));
  staffFlash = 60;
  flash = 60;
  xscale = yscale = scale / 2;
  // It pops in with a ring of light.
  if (Ref<objCircle> ring = CircleSpawn(x, y - 2, depth, 16)) {
    for (std::size_t i = 0; i < ring->ar.size(); ++i) {
      // Steps of 22.5 degrees close the ring with sixteen circles: the last, at index 15, heads
      // for 337.5.
      ring->ar[i].direction = double(i) * 22.5;
      ring->ar[i].speed = 1.2;
      ring->ar[i].maxSize = 12;
    }
  }
}

bool objHexer::MayEngage() const {
  if (const WorldControl* control = TheWorldControl(); control && (control->cutscene || control->sleeping))
    return false;
  for (const std::string_view menu : {"parMenu", "objPlayerMenu", "uiInventory", "uiBuild", "uiCrafting"}) {
    // Menus are looked up by name, and a name that has no kind is passed over instead of holding
    // the hexer back.
    const KindId kind = FindKind(menu);
    if (kind && TheWorld().Any(kind)) return false;
  }
  return true;
}

void objHexer::Face() {
  staffAngle = PointDirection(x, y, targetX, targetY);
  facing = targetX >= x ? 1 : -1;
}

double objHexer::TipX() const { return xprevious + 8 * facing; }
double objHexer::TipY() const { return yprevious - 16 - floatY; }

void objHexer::Fire() {
  staffFlash = 15;
  xscale = 1.25 * scale;
  yscale = scale / 1.25;
  // The fan is spread about staffAngle, so Face must have run first; the step calls it just before
  // firing, on owner and client alike.
  for (const double spread : kHexerFan) {
    if (Ref<objIceBolt> bolt = Create<objIceBolt>(TipX(), TipY(), depth + 1)) {
      bolt->owner = Ref<Instance>(this);
      bolt->boltSpeed = 4;
      bolt->boltDirection = staffAngle + spread;
    }
  }
  SoundPlay(sndIceBolt, {.pitch = CosmeticRange(1, 1.2)});
}

// The staff turns back by 15 degrees a step, so from 90 it takes six steps to reach 0.
void objHexer::Rest() { staffAngle = Approach(staffAngle, 0, 15); }

bool objHexer::Look() {
  if (staffFlash > 0) staffFlash -= 1;
  return EnemyStatusLook(
      *this, {.bob = EnemyLook::Bob::Wave, .wavePeriod = 1.2, .zaps = false, .fireStart = kFireRed});
}

void objHexer::OnDestroy() {
  parEnemy::OnDestroy();
  if (noDrops) return;
  SoundPlay(sndHexerDestroyed, {.pitch = Pitch()});
  DropByRule(Item::Leather, 1, 2, false);
  // Only the owning machine goes on to the chest, so that two machines do not each make one.
  if (!dropsChest || !InGameRoom() || !OwningMachine()) return;
  // The chest falls for the last of the challenge to die, culled ones counted among the living.
  bool othersLeft = false;
  TheWorld().ForEachInstance([&](Instance& other) {
    auto* hexer = dynamic_cast<objHexer*>(&other);
    // The dying hexer is left out by comparing pointers, as it may still be listed while this
    // runs. The cast also lets in kinds derived from the hexer.
    if (hexer && hexer != this && hexer->Exists() && hexer->dropsChest) othersLeft = true;
  });
  if (othersLeft) return;
  Create<objTreasureChest>(x, y);
  SoundPlay(sndSecretFound, {.pitch = Pitch()});
  PadRumble(1, 1);
  CameraKick(1, -0.15, 0.35);
  // The feat is set only while it is not yet done, so later wins do not set it again.
  if (!FeatDone(kChallengeFeat)) FeatSet(kChallengeFeat, 100);
}

void objHexer::OnDraw() {
  if (RoomOpaque(DungeonRoomAt(x, y))) return;
  DustEntityDraw(dustParticles);
  DrawSelectionCursor();
  DrawSpriteExt(sprShadow, 0, x + 0.5, y, 0.75, 0.75, 0, colors::kWhite, 0.5 * alpha);
  DrawGameObjectAt(*this, Sprite(), imageIndex, x, y + floatY);
  // The staff is drawn upright; it points at the target while it aims and leans forward at rest.
  const double turn = HasTarget() ? staffAngle - 90 : -20 * facing;
  if (staffFlash > 0) SetFlatColor(colors::kWhite);
  DrawSpriteExt(sprHexerStaff, 0, x + 8 * facing, y - 10 + floatY, xscale, yscale, turn, blend, alpha);
  // The flat colour is drawing state and outlasts the call, so it must be cleared or the frost and
  // the bar would be drawn white too.
  if (staffFlash > 0) SetFlatColor(std::nullopt);
  if (freeze > 0) {
    // The ice thins out as the frost runs down: with 90 frames left it is drawn at half strength.
    DrawSpriteExt(sprFreezeEffect, 0, x, y - 4, xscale, yscale, 0, colors::kWhite, freeze / 180);
  }
  const double below = GetSprite(sprHexer).height / 3.0 + 2;
  DrawHealthBar(below, below - 2);
}

// --- The floating skull --------------------------------------------------------------------------------

TILLWICK_KIND(objFloatingSkull, {.parent = "parEnemy", .sprite = sprFloatingSkull});

void objFloatingSkull::OnCreate() {
  enemy = int(Enemy::FloatingSkull);
  DriftCaster::OnCreate();
  lightRadius = 0.5;
}

// Each burn tick also takes 20 off the time left to burn, so fire lasts a shorter while on a
// skull.
void objFloatingSkull::OnBurnTick() { burn -= 20; }

void objFloatingSkull::Face() { facing = targetX >= x ? 1 : -1; }

void objFloatingSkull::Fire() {
  xscale = 1.25 * scale;
  yscale = scale / 1.25;
  for (int i = 0; i < 6; ++i) {
    if (Ref<objFireball> ball = Create<objFireball>(x, y - kSkullMouth, depth + 1)) {
      ball->owner = Ref<Instance>(this);
      // Six balls at 0, 60 and so on up to 300 degrees leave no side open. They are not aimed; the
      // target only decides when the skull fires.
      ball->fireDirection = i * 60;
    }
  }
}

// Doorways block it as well as the usual obstacles, which keeps both its drift and its glide from
// carrying it out through one.
bool objFloatingSkull::Blocked(double atX, double atY) const {
  if (DriftCaster::Blocked(atX, atY)) return true;
  const KindId doorway = FindKind("objDungeonDoorway");
  return doorway && PlaceMeeting(*this, atX, atY, doorway);
}

bool objFloatingSkull::Look() {
  // The glide is a push of its own, added before the drift moves the skull in the same end step.
  // It loses 0.1 a frame, so a speed of 2 lasts 20 frames and covers about 21 pixels. An obstacle
  // ends it on the spot, without the last partial step.
  if (glideSpeed > 0) {
    const double nextX = x + LengthDirX(glideSpeed, glideDirection);
    const double nextY = y + LengthDirY(glideSpeed, glideDirection);
    if (Blocked(nextX, nextY)) {
      glideSpeed = 0;
    } else {
      x = nextX;
      y = nextY;
      glideSpeed = std::max(0.0, glideSpeed - 0.1);
    }
  }
  if (!EnemyStatusLook(*this, {.bob = EnemyLook::Bob::Wave, .wavePeriod = 1.2, .zaps = false, .fire = false}))
    return false;
  // About one frame in four adds a flame, somewhere within a third of the sprite's size to each
  // side of the mouth, rising within 30 degrees of straight up.
  if (Random(100) < 25) {
    const SpriteInfo& sprite = GetSprite(Sprite());
    Ref<objSmallWhiteCircle> flame = SingleCircleSpawn(
        x + RandomRange(-sprite.width / 3.0, sprite.width / 3.0),
        y - kSkullMouth + RandomRange(-sprite.height / 3.0, sprite.height / 3.0), depth - 1);
    flame->SetMotion(90 + RandomRange(-30, 30), RandomRange(0.2, 0.6));
    flame->colorOne = colors::kWhite;
    flame->colorTwo = Color{255, 255, 0};
    flame->glowing = true;
    flame->maxScale = RandomRange(4, 8);
    flame->fadeAmount = 600;
  }
  return true;
}

void objFloatingSkull::OnDestroy() {
  parEnemy::OnDestroy();
  if (noDrops) return;
  SoundPlay(sndSkeletonDestroyed, {.pitch = CosmeticRange(0.8, 1)});
  DropByRule(Item::Bone, 4, 8, false);
}

void objFloatingSkull::OnDraw() {
  // In an undiscovered room nothing is drawn, not even the shadow or the glow that would give the
  // skull away.
  if (RoomOpaque(DungeonRoomAt(x, y))) return;
  DustEntityDraw(dustParticles);
  DrawSelectionCursor();
  DrawSpriteExt(sprShadow, 0, x + 0.5, y, 0.75, 0.75, 0, colors::kWhite, 0.5 * alpha);
  DrawSpriteExt(sprGlow, 0, x, y - kSkullMouth - floatY, 0.25, 0.25, 0, kFireRed, 0.25 * alpha);
  DrawGameObjectAt(*this, Sprite(), imageIndex, x, y + floatY);
  if (freeze > 0) {
    DrawSpriteExt(sprFreezeEffect, 0, x, y - 4, xscale, yscale, 0, colors::kWhite, freeze / 180);
  }
  // The bar sits 15 pixels higher than the sprite's height alone would put it.
  const double below = -15 + GetSprite(sprFloatingSkull).height / 3.0 + 2;
  DrawHealthBar(below, below - 2);
}
