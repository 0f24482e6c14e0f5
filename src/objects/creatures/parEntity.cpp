#include "objects/creatures/parEntity.h"

#include <algorithm>
#include <cmath>

#include "core/easing.h"
#include "core/game_options.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "net/session/roles.h"
#include "objects/creatures/parAlly.h"
#include "objects/creatures/parCritter.h"
#include "objects/creatures/parFamiliar.h"
#include "objects/creatures/parNPC.h"
#include "objects/placed/footprint.h"
#include "objects/placed/parObject.h"
#include "objects/world_flags.h"
#include "player/objPlayer.h"
#include "player/selection.h"
#include "quests/dungeons/dungeon_rooms.h"
#include "ui/effects/fire_effect.h"
#include "ui/effects/objDamageNumber.h"
#include "ui/effects/objSmallWhiteCircle.h"
#include "ui/effects/objZap.h"
#include "world/instance_registry.h"
#include "world/world_control.h"

TILLWICK_KIND(parEntity, {.parent = "parZOZavObject", .collidesWith = {"parEntity"}});

namespace {

bool Excluded(const Instance& found, KindId kind, const std::vector<KindId>& excluded) {
  if (found.Kind() == kind) return false;
  return std::ranges::any_of(
      excluded, [&](KindId out) { return found.Kind() == out || DirectParentIs(found.Kind(), out); });
}

Instance* FirstKept(const std::vector<Instance*>& found, KindId kind, const std::vector<KindId>& excluded) {
  for (Instance* instance : found) {
    if (!Excluded(*instance, kind, excluded)) return instance;
  }
  return nullptr;
}

}  // namespace

void parEntity::OnCleanUp() { TrueInstanceCleanup(*this); }

void parEntity::OnCreate() {
  parZOZavObject::OnCreate();
  TrueInstanceInit(*this);
  h = v = 0;
  facing = Choose({-1.0, 1.0});
  scale = 1;
  xscale = yscale = scale;
  flash = 0;
  angle = 0;
  hp = hpMax = hpLast = 3;
  hpWhite = 0;
  dmg = atkSpd = xp = 0;
  burn = poison = freeze = 0;
}

void parEntity::OnBeginStep() {
  DustEntityStep(dustParticles);
  if (!hpSettled_) {
    hpLast = hp;
    hpSettled_ = true;
  }
  HandleDamageNumbers(*this);
}

void parEntity::OnDestroy() {
  parZOZavObject::OnDestroy();
  if (noDrops || disappear) return;
  // A creature's end is felt in the hands and jolts the view; the jolt's side is only a look.
  PadRumble(0.8, 0.8);
  if (WorldControl* control = TheWorldControl()) control->shake = CosmeticRng().Next() < 0.5 ? -1 : 1;
  HandleDamageNumbers(*this);
}

void parEntity::OnEndStep() {
  // A creature in a dungeon chamber that the player has not opened yet waits there, unseen.
  if (!Is<parAlly>()) {
    const objDungeonRoom* chamber = DungeonRegionAt(x, y);
    if (chamber && chamber->opaque) return;
  }
  HandleDamageNumbers(*this);
  SettleLook();
  BobOnBridge();
  if (isClient() && hp < 1) hp = 1;
  if (hpMax > 0 && hp < 0.95 * hpMax) {
    hpWhite = Approach(hpWhite, 0, hpMax / 50);
    if (hp <= 0 && DiesOfHitPoints()) {
      DestroyInstance(*this);
      return;
    }
  }
  if (electrified && Random(100) < 30) ZapSpark(*this, x, y);
  if (burn > 0) FireEffect(*this);
  if (poison > 0) PoisonBubble();
  Thaw();
  if (rainbow > 0) {
    blend = RainbowBlend();
  } else if (dye != colors::kWhite) {
    blend = dye;
  }
  if (!movementOverride && collisionEnabled) Move();
  depth = -y;
}

void parEntity::SettleLook() {
  if (flash > 0) flash -= 1;
  if (rotate) angle = Approach(angle, 0, 20);
  xscale = Approach(xscale, scale, 0.05);
  yscale = Approach(yscale, scale, 0.05);
  blend = MergeColor(blend, colors::kWhite, 0.05);
}

// On a bridge a creature bobs with the water, in a wave that runs along the bridge; off it, it settles.
void parEntity::BobOnBridge() {
  static const KindId bridge = FindKind("objBridge");
  if ((GameOptions().floatAnimations || BobsOnBridgesAlways()) && bridge &&
      PlaceMeeting(*this, x, y, bridge)) {
    floatY = Wave(0, 2, 1.5, x / 128, Clock().Milliseconds() / 1000);
  } else {
    floatY = Approach(floatY, 0, 0.5);
  }
}

// A green bubble rising off a poisoned creature.
void parEntity::PoisonBubble() const {
  Ref<objSmallWhiteCircle> bubble = SingleCircleSpawn(x + RandomRange(-6, 6), y + RandomRange(-6, 4), depth);
  bubble->SetMotion(90 + RandomRange(-60, 60), RandomRange(0.2, 0.6));
  bubble->colorOne = Color{0, 128, 0};
  bubble->maxScale = RandomRange(3, 6);
}

void parEntity::Thaw() {
  if (freeze <= 0) return;
  freeze -= 1;
  // The slime king keeps its own colours under the ice.
  static const KindId slimeKing = FindKind("objSlimeKing");
  if (!slimeKing || Kind() != slimeKing) blend = Color{0, 128, 128};
  if (FreezeOnlySlows()) {
    h /= 2;
    v /= 2;
  } else {
    h = v = 0;
  }
}

void parEntity::Move() {
  MoveAxis(Axis::Horizontal);
  MoveAxis(Axis::Vertical);
}

// One pixel at a time, as many pixels as the speed rounded up. At a block the creature tries a whole
// look-ahead to either side and, when one is open, edges one pixel that way; the axis stops either way.
void parEntity::MoveAxis(Axis axis) {
  const bool horizontal = axis == Axis::Horizontal;
  double& speed = horizontal ? h : v;
  const int direction = Sign(speed);
  if (direction == 0) return;
  for (int moved = 0; moved < std::abs(speed); ++moved) {
    const double nextX = horizontal ? x + direction : double(x);
    const double nextY = horizontal ? double(y) : y + direction;
    if (!EntityCollision(nextX, nextY, horizontal, direction * kEntityLookAhead)) {
      (horizontal ? x : y) += direction;
      continue;
    }
    // Up or left is tried first.
    for (int side : {-1, 1}) {
      const double probeX = horizontal ? nextX : nextX + side * kEntityLookAhead;
      const double probeY = horizontal ? nextY + side * kEntityLookAhead : nextY;
      if (!EntityCollision(probeX, probeY, horizontal, direction * kEntityLookAhead)) {
        (horizontal ? y : x) += side;
        break;
      }
    }
    speed = 0;
    return;
  }
}

void parEntity::DrawSelectionCursor() const {
  if (const objPlayer* player = LocalPlayer(); player && GetSelectionData(0) == Id()) {
    DrawSpriteExt(FootprintCursor(selectionSize), player->imageIndex, x, y, 1, 1, 0, colors::kWhite, alpha);
  }
}

void parEntity::OnDraw() {
  DustEntityDraw(dustParticles);
  DrawSelectionCursor();
  DrawGameObject(*this);
}

bool parEntity::EntityCollision(double atX, double atY, bool horizontal, double lookAhead) const {
  std::vector<Instance*> there;
  InstancePlaceList(*this, atX, atY, kAnyKind, there);
  // Gates and their like decide alone, whatever else stands there.
  for (Instance* instance : there) {
    const auto* thing = dynamic_cast<const GameObject*>(instance);
    if (!thing) continue;
    if (const std::optional<bool> passable = thing->PassableFor(*this)) return !*passable;
  }
  for (Instance* instance : there) {
    if (const auto* object = dynamic_cast<const parObject*>(instance)) {
      if (!object->movementCollide) return false;
      break;
    }
  }
  // A solid the creature already stands in (a bomb dropped at its feet) lets it walk out again.
  std::vector<Instance*> standingIn;
  bool checkedStandingIn = false;
  for (Instance* instance : there) {
    if (!instance->Is<parSolid>()) continue;
    if (!checkedStandingIn) {
      InstancePlaceList(*this, x, y, KindOf<parSolid>(), standingIn);
      checkedStandingIn = true;
    }
    if (std::ranges::find(standingIn, instance) == standingIn.end()) return true;
  }
  const WaterTest& water = TheWaterTest();
  return water && water(atX, atY, horizontal, lookAhead);
}

bool parEntity::PushesApart() const {
  return freeze <= 0 && !Is<parFamiliar>() && !Is<parCritter>() && !Is<parNPC>();
}

// Overlapping creatures drift apart half a pixel a frame on each axis.
void parEntity::OnCollision(Instance& other) {
  auto* creature = dynamic_cast<parEntity*>(&other);
  if (!creature || !PushesApart() || !creature->PushesApart()) return;
  const double away = PointDirection(other.x, other.y, x, y);
  const double stepX = LengthDirX(0.5, away);
  const double stepY = LengthDirY(0.5, away);
  const WaterTest& water = TheWaterTest();
  const auto blocked = [&](double atX, double atY) {
    return PlaceMeeting(*this, atX, atY, KindOf<parSolid>()) || (water && water(atX, atY, true, 0));
  };
  // Never into a solid, nor off the shore into the water.
  if (!blocked(x + LengthDirX(1, away), y)) x += stepX;
  if (!blocked(x, y + LengthDirY(1, away))) y += stepY;
}

Instance* EntityPlace(const Instance& self, double x, double y, KindId kind,
                      const std::vector<KindId>& excluded) {
  std::vector<Instance*> found;
  InstancePlaceList(self, x, y, kind, found);
  return FirstKept(found, kind, excluded);
}

Instance* EntityRectangle(const Instance& self, double x1, double y1, double x2, double y2, KindId kind,
                          const std::vector<KindId>& excluded) {
  std::vector<Instance*> found;
  CollisionRectangleList(x1, y1, x2, y2, kind, false, &self, found);
  return FirstKept(found, kind, excluded);
}
