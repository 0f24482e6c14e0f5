/*
 * Handles two hazards: spikes that rise under whoever comes near, and electric spikes that travel
 * along a path. objSpikes starts out wild and becomes a placed trap through the kBecomePlaced
 * event; Placed then decides who triggers it, whether it can be hit and what it drops. Its OnStep
 * finds a stander and sets the animation direction, OnAnimationEnd stops it fully up or down, and
 * playedFlash, set while someone is near, lets OnCollision do damage. objElectricSpikes has no
 * such cycle and hurts by touch at any time.
 */
#include "enemies/objSpikes.h"

#include <algorithm>

#include "assets/art/enemies.h"
#include "assets/sound/effects.h"
#include "combat/damage.h"
#include "combat/gear_held.h"
#include "core/box_gap.h"
#include "core/easing.h"
#include "enemies/enemy_frame.h"
#include "engine/audio/audio.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/drop_item.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "objects/creatures/parAlly.h"
#include "objects/creatures/parCritter.h"
#include "objects/player_find.h"
#include "player/objPlayer.h"
#include "quests/puzzles/path_assets.h"
#include "ui/effects/objDamageNumber.h"
#include "world/game_world.h"
#include "world/world_control.h"

TILLWICK_KIND(objSpikes, {.parent = "parEnemy", .sprite = sprSpikes, .collidesWith = {"parEntity"}});

namespace {

constexpr double kPlacedDamage = 2;
constexpr double kRiseSpeed = 1;

double BoxDistance(const Instance& a, const Instance& b) { return BoxGap(a.BoundingBox(), b.BoundingBox()); }

}  // namespace

void objSpikes::OnCreate() {
  enemy = int(Enemy::Spikes);
  parEnemy::OnCreate();
  behaviourEngage = false;
  behaviourWander = false;
  movementOverride = true;
  imageSpeed = 0;
  imageIndex = 0;
  depth = -y + 1;
}

void objSpikes::OnUserEvent(int number) {
  if (number != kBecomePlaced) {
    parEnemy::OnUserEvent(number);
    return;
  }
  dmg = kPlacedDamage;
  spikeType = kPlaced;
}

void objSpikes::OnBeginStep() {
  parEnemy::OnBeginStep();
  // The checks below apply to wild spikes alone, so a placed trap can stand in any biome.
  if (Placed()) return;
  if (TheGameWorld().terrain.lands.GetBiome(x, y) != Biome::Graveyard) {
    DestroyInstance(*this, false);
    return;
  }
  if (const WorldControl* control = TheWorldControl(); control && control->killSpikes) DestroyInstance(*this);
}

// A placed trap that no player is near rises for the first enemy or critter on it, never for spikes.
Instance* objSpikes::NearestStander() const {
  // Enemies are searched before critters, and the first one in range ends the search, so the
  // result need not be the closest. The callback returns true to go on and false to stop.
  for (const KindId kind : {KindOf<parEnemy>(), KindOf<parCritter>()}) {
    Instance* found = nullptr;
    TheWorld().ForEach(kind, [&](Instance& other) {
      if (&other == this || other.Is<objSpikes>()) return true;
      if (PointDistance(x, y, other.x, other.y) > nearDist) return true;
      found = &other;
      return false;
    });
    if (found) return found;
  }
  return nullptr;
}

void objSpikes::OnStep() {
  if (isClient() && hp < 1) hp = 1;
  Instance* ally = InstanceNearest(x, y, KindOf<parAlly>());
  // Allies are measured by the gap between bounding boxes, while NearestStander measures between
  // origins, so a wide ally sets the spikes off sooner.
  const bool allyNear = ally && BoxDistance(*this, *ally) <= nearDist;
  near = Ref<Instance>(ally);
  // An ally in range takes precedence; the wider search runs just for a placed trap without one.
  if (Placed() && !allyNear) near = Ref<Instance>(NearestStander());
  if (!Placed() && !allyNear) near = {};
  if (Placed()) {
    hpWhite = Approach(hpWhite, 0, hpMax / 50);
    hp = std::min(hp, hpMax);
  }
  const int last = ImageNumber() - 1;
  if (near) {
    if (imageIndex < last) imageSpeed = kRiseSpeed;
    // The flash, stretch and sound play once per rise; the flag is cleared when nobody is near,
    // which readies the next one.
    if (!playedFlash) {
      playedFlash = true;
      flash = 8;
      yscale = 1.2 * scale;
      SoundPlay(sndSpikes, {.pitch = CosmeticRange(0.9, 1.15)});
    }
  } else {
    if (imageIndex > 0) imageSpeed = -kRiseSpeed;
    playedFlash = false;
  }
  depth = -y + 1;
}

void objSpikes::OnAnimationEnd() {
  imageSpeed = 0;
  // Reached at either end of the animation, so near tells which frame to hold: the last one when
  // raised, 0 when lowered.
  imageIndex = near ? ImageNumber() - 1 : 0;
}

void objSpikes::OnEndStep() {
  HandleDamageNumbers(*this);
  if (flash > 0) flash -= 1;
  angle = Approach(angle, 0, 20);
  xscale = Approach(xscale, scale, 0.05);
  yscale = Approach(yscale, scale, 0.05);
  blend = MergeColor(blend, colors::kWhite, 0.05);
  if (OnBridge(*this)) {
    // The x / 128 offset shifts the phase, so spikes side by side on a bridge do not bob in step.
    floatY = Wave(0, 2, 1.5, x / 128, Clock().Milliseconds() / 1000);
  } else {
    floatY = Approach(floatY, 0, 0.5);
  }
}

void objSpikes::OnCollision(Instance& other) {
  if (other.KindName() == "objClientPlayer" || other.Is<objSpikes>()) return;
  if (other.KindName() == "objToxicGuardian") {
    DestroyInstance(*this);
    return;
  }
  // Damage starts in the step that begins the rise, not when the spikes are fully up.
  if (playedFlash) DmgEntity(&other, dmg);
}

void objSpikes::OnHit() {
  // Wild spikes ignore hits altogether.
  if (!Placed()) return;
  if (WorldControl* control = TheWorldControl()) control->shake = Choose({-0.2, 0.2});
  flash = 8;
  // Wider and flatter by the same factor; at a scale of 1, the 1.25 width shrinks back by 0.05 a
  // frame in OnEndStep, taking 5 frames.
  xscale = scale * 1.25;
  yscale = scale / 1.25;
  hpWhite = hp;
  hp -= PlayerDamage();
  if (killedByPlayer > 0 && HoldsGear(Item::Obliterator)) hp = 0;
  checkAndSetInstanceDamage(*this, hp, PlayerDamage(), burn);
}

void objSpikes::OnDestroy() {
  // A placed trap gives back its item and skips the enemy's own death handling.
  if (Placed()) {
    DropItem(*this, Item::SpikeTrap, 1);
    return;
  }
  parEnemy::OnDestroy();
}

void objSpikes::OnDraw() {
  DustEntityDraw(dustParticles);
  DrawSelectionCursor();
  DrawGameObjectAt(*this, Sprite(), imageIndex, x, y + floatY);
  if (Placed()) DrawHealthBar(10, 8);
}

// --- The electric spikes -----------------------------------------------------------------------------

TILLWICK_KIND(objElectricSpikes,
              {.parent = "parEnemy", .sprite = sprElectricSpikes, .collidesWith = {"parAlly"}});

void objElectricSpikes::OnCreate() {
  enemy = int(Enemy::ElectricSpikes);
  parEnemy::OnCreate();
  behaviourEngage = false;
  behaviourWander = false;
  movementOverride = true;
  electrified = true;
  SetAlarm(0, 1);
}

// The frame after its creation the room has given it its route, if any.
void objElectricSpikes::OnAlarm(int index) {
  if (index != 0) return;
  // A route already set wins over a path number. With neither, or with a number PathAsset does not
  // know, no path is started.
  if (!hasRoute && path >= 0) {
    if (const Path* track = PathAsset(path)) {
      route = *track;
      hasRoute = true;
      // A numbered track lies where its points say.
      StartPath(route, kElectricSpikesSpeed, PathEndAction::Restart, true);
      return;
    }
  }
  if (hasRoute) StartPath(route, kElectricSpikesSpeed, PathEndAction::Restart, false);
}

void objElectricSpikes::OnStep() {
  // Replaces the inherited step without calling it, so movement comes from the path started in
  // OnAlarm.
  if (isClient() && hp < 1) hp = 1;
}

void objElectricSpikes::OnEndStep() {
  // In an opaque room the whole status update is skipped, not just the look, and depth keeps its
  // last value.
  if (RoomOpaque(DungeonRoomAt(x, y))) return;
  if (!EnemyStatusLook(*this, {.bob = EnemyLook::Bob::BridgeAlways, .zapHeight = 4})) return;
  depth = -y;
}

void objElectricSpikes::OnCollision(Instance& other) {
  // DmgPlayer takes no target, so contact counts just for this machine's own player.
  if (&other == LocalPlayer()) DmgPlayer(dmg);
}

void objElectricSpikes::OnHit() { StandardHit({.forgetTarget = false}); }

void objElectricSpikes::OnDestroy() {
  parEnemy::OnDestroy();
  if (noDrops) return;
  SoundPlay(sndRockDestroyed, {.pitch = CosmeticRange(0.9, 1.1)});
  DropByRule(Item::IronIngot, 1, 2, false);
}
