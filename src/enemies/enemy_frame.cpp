/*
 * Gives enemy classes free functions to call from their own steps: finding a player, checking
 * whether an attack may start, steering, moving by whole pixels and settling the visible status.
 * Nothing is stored here between calls; the lasting state lives in the creature passed in, or in a
 * counter the caller lends by reference. The two motion functions share one stepping loop and
 * differ in how they get round a block. The status function can destroy its creature, so a caller
 * has to heed its result before touching the creature again.
 */
#include "enemies/enemy_frame.h"

#include <algorithm>
#include <cmath>

#include "combat/damage.h"
#include "core/box_gap.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/options.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/world.h"
#include "frontend/menu_state.h"
#include "net/session/roles.h"
#include "objects/creatures/parAlly.h"
#include "objects/creatures/parEnemy.h"
#include "objects/creatures/parFamiliar.h"
#include "objects/game_object.h"
#include "player/objPlayer.h"
#include "ui/effects/fire_effect.h"
#include "ui/effects/objDamageNumber.h"
#include "ui/effects/objSmallWhiteCircle.h"
#include "ui/effects/objZap.h"
#include "world/world_control.h"

namespace {

// Creatures stop a pixel short of the player, who blocks their steps: a touch reaches that far.
constexpr int kContactReach = 2;

}  // namespace

bool OwningMachine() { return isNotConnect() || isHost(); }

// Only the single nearest parAlly is considered. The range is then measured between the two boxes,
// not between their origins.
Instance* EngagedPlayer(const parEnemy& self, double range, bool anyDistance) {
  Instance* nearest = InstanceNearest(self.x, self.y, KindOf<parAlly>());
  if (!nearest) return nullptr;
  if (anyDistance || BoxGap(self.BoundingBox(), nearest->BoundingBox()) <= range) return nearest;
  return nullptr;
}

// Without a world control neither sleep nor a cutscene holds the attack back, and the menu test
// alone decides.
bool AttackAllowed(bool ignoreMenus) {
  const WorldControl* control = TheWorldControl();
  if (control && (control->sleeping || control->cutscene)) return false;
  return ignoreMenus || !IsMenuOpen();
}

bool HurtTouchedPlayer(parEnemy& self, double dmg) {
  objPlayer* player = LocalPlayer();
  if (!player || player->invulFrames > 0 || !Touching(self, *player)) return false;
  return DmgPlayer(dmg);
}

bool Touching(const Instance& self, const Instance& other) {
  const Box a = self.BoundingBox();
  const Box b = other.BoundingBox();
  // Growing one of the two boxes is enough to bridge a gap of two pixels; growing both would
  // bridge four.
  const Box reach{a.left - kContactReach, a.top - kContactReach, a.right + kContactReach,
                  a.bottom + kContactReach};
  return reach.Overlaps(b);
}

// With low 0.2, high 0.4 and factor 1 the result lies in -0.4 to -0.2, is 0, or lies in 0.2 to
// 0.4.
double DriftSpeed(double low, double high, double factor) {
  return RandomRange(low, high) * Choose({-factor, 0.0, factor});
}

void DriftVelocity(parEntity& self, double& fricDelay, double moveH, double moveV) {
  // The delay is the caller's own counter: set to 60, it gives 60 calls of acceleration, and
  // friction starts on the 61st.
  if (fricDelay > 0) {
    fricDelay -= 1;
    self.h = Approach(self.h, moveH, self.accel);
    self.v = Approach(self.v, moveV, self.accel);
  } else {
    self.h = Approach(self.h, 0, self.fric);
    self.v = Approach(self.v, 0, self.fric);
  }
}

GameObject* EnemyShotTarget(Instance& touched) {
  auto* thing = dynamic_cast<GameObject*>(&touched);
  if (!thing || touched.Is<parEnemy>() || touched.Is<parFamiliar>() || thing->isBug) return nullptr;
  return thing;
}

// --- The pieces shared by the night's and the dungeons' enemies -------------------------------------

bool ClearsAttackFlagAlone() {
  if (isNotConnect()) return true;
  if (!isHost()) return false;
  const KindId partner = FindKind("objClientPlayer");
  // A partner kind that can't be found counts as no partner.
  return !partner || TheWorld().Count(partner) == 0;
}

Instance* DungeonRoomAt(double x, double y) {
  const KindId room = FindKind("objDungeonRoom");
  return room ? InstancePosition(x, y, room) : nullptr;
}

bool RoomOpaque(const Instance* room) {
  if (!room) return false;
  // The cast is there for FindField, and the field is only read. A room without an `opaque` number
  // counts as revealed.
  const FieldSlot opaque = FindField(const_cast<Instance&>(*room), "opaque");
  return opaque.GetNumber().value_or(0) != 0;
}

bool OnBridge(const Instance& self) {
  const KindId bridge = FindKind("objBridge");
  return bridge && PlaceMeeting(self, self.x, self.y, bridge);
}

void ElectricSpark(const Instance& behind, double x, double y, Color color) { ZapSpark(behind, x, y, color); }

bool EnemyStatusLook(parEnemy& self, const EnemyLook& look) {
  HandleDamageNumbers(self);
  if (self.flash > 0) self.flash -= 1;
  self.angle = Approach(self.angle, 0, 20);
  self.xscale = Approach(self.xscale, self.scale, 0.05);
  self.yscale = Approach(self.yscale, self.scale, 0.05);
  self.blend = MergeColor(self.blend, colors::kWhite, 0.05);
  const auto bridgeBob = [&] {
    if (OnBridge(self)) {
      // The phase shifts with x, so creatures side by side don't bob in step.
      self.floatY = Wave(0, 2, 1.5, self.x / 128, Clock().Milliseconds() / 1000);
    } else {
      self.floatY = Approach(self.floatY, 0, 0.5);
    }
  };
  switch (look.bob) {
    case EnemyLook::Bob::Bridge:
      if (GameOptions().floatAnimations) bridgeBob();
      break;
    case EnemyLook::Bob::BridgeAlways: bridgeBob(); break;
    case EnemyLook::Bob::Wave:
      self.floatY = Wave(0, 2, look.wavePeriod, self.x / 128, Clock().Milliseconds() / 1000);
      break;
    case EnemyLook::Bob::None: break;
  }
  if (look.zaps && self.electrified && Random(100) < 30)
    ElectricSpark(self, self.x, self.y - look.zapHeight, look.zapColor);
  // A client holds health at 1 or more, which leaves the death below to the owning machine.
  if (isClient() && self.hp < 1) self.hp = 1;
  // With a maximum of 100 the trail shrinks while health is under 95, by 2 a call.
  if (self.hpMax > 0 && self.hp < 0.95 * self.hpMax)
    self.hpWhite = Approach(self.hpWhite, 0, self.hpMax / 50);
  self.hp = std::min(self.hp, self.hpMax);
  if (self.hp <= 0 && OwningMachine()) {
    DestroyInstance(self);
    return false;
  }
  if (look.fire && self.burn > 0) FireEffect(self, look.fireStart);
  if (look.poison && self.poison > 0 && Random(100) < 30) self.PoisonBubble();
  // Frost comes after the fade toward white, so its tint shows at full strength for as long as it
  // lasts.
  if (self.freeze > 0) {
    self.freeze -= 1;
    self.blend = Color{0, 128, 128};
    if (look.freezeStops) self.h = self.v = 0;
  }
  // Set last, the dye covers the frost tint as well; while the rainbow runs it stays out of the
  // way.
  if (self.rainbow <= 0 && self.dye != colors::kWhite) self.blend = self.dye;
  return true;
}

namespace {

// One axis of the pixel steps; `sideStep` handles the block and says whether it moved the creature.
template <class Side>
bool StepAxis(parEntity& self, bool vertical, const BlockTest& blocked, Side side) {
  double& speed = vertical ? self.v : self.h;
  const int direction = Sign(speed);
  if (direction == 0) return false;
  // Rounding up makes even a slow creature move: a speed of 0.3 takes one step, 2.3 takes three.
  const int steps = static_cast<int>(std::ceil(std::abs(speed)));
  for (int i = 0; i < steps; ++i) {
    const double nextX = vertical ? double(self.x) : self.x + direction;
    const double nextY = vertical ? self.y + direction : double(self.y);
    if (!blocked(nextX, nextY)) {
      (vertical ? self.y : self.x) += direction;
      continue;
    }
    // The side step runs once, and the steps left on this axis are dropped.
    side(nextX, nextY);
    speed = 0;
    return true;
  }
  return false;
}

}  // namespace

void SlideMotion(parEntity& self, const BlockTest& blocked) {
  for (const bool vertical : {true, false}) {
    StepAxis(self, vertical, blocked, [&](double nextX, double nextY) {
      const auto free = [&](int side) {
        return vertical ? !blocked(nextX + side * 8, nextY) : !blocked(nextX, nextY + side * 8);
      };
      const bool before = free(-1);
      const bool after = free(1);
      // Both sides free or both blocked gives no direction to prefer. Falling onto a block with
      // only the left place free moves x by -1.
      if (before == after) return;
      (vertical ? self.x : self.y) += before ? -1 : 1;
    });
  }
}

bool DriftMotion(parEntity& self, const BlockTest& blocked) {
  bool met = false;
  for (const bool vertical : {true, false}) {
    // `|=` runs the horizontal pass even when the vertical one was blocked; a short-circuiting
    // `||` would skip it.
    met |= StepAxis(self, vertical, blocked, [&](double nextX, double nextY) {
      for (const int side : {-1, 1}) {
        // The position is read afresh for each side. If the first test passes, x is one less and
        // the second probes 7 pixels right of the start, not 8; if that passes too, the creature
        // ends where it began.
        const double probeX = vertical ? self.x + side * 8 : nextX;
        const double probeY = vertical ? nextY : self.y + side * 8;
        if (!blocked(probeX, probeY)) (vertical ? self.x : self.y) += side;
      }
    });
  }
  return met;
}
