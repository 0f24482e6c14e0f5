#include "objects/creatures/parPathfind.h"

#include <algorithm>

#include "assets/sound/effects.h"
#include "combat/damage.h"
#include "core/easing.h"
#include "crafting/structures/objSignpost.h"
#include "engine/audio/audio.h"
#include "engine/runtime/paths/path_grid.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/inventory.h"
#include "objects/creatures/parAlly.h"
#include "objects/creatures/parCritter.h"
#include "objects/path_rebuild.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parResource.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "objects/world_flags.h"
#include "ui/effects/dust_record.h"
#include "ui/effects/objCircle.h"
#include "world/world_control.h"

TILLWICK_KIND(parPathfind, {.parent = "parEntity"});

namespace {

constexpr double kAttackReachFactor = 1.5;
// The share of walking frames that raise a puff of dust.
constexpr double kDustChance = 0.35;

// Kinds named by the default tables that other folders define; a table row of a kind that does not
// exist yields nothing.
KindId Named(std::string_view name) { return FindKind(name); }

double DistanceBetween(const Instance& a, const Instance& b) { return PointDistance(a.x, a.y, b.x, b.y); }

// What is fetched must fit in the bag, or the fetcher would stand at it for ever.
bool RoomFor(const Instance& pickup) {
  const auto* item = dynamic_cast<const parResource*>(&pickup);
  return !item || HasEmptySlot(ToId(item->item));
}

// A signpost the player is still placing is not there yet to be attacked.
bool SignpostInHand(const Instance& structure) {
  const auto* sign = dynamic_cast<const objSignpost*>(&structure);
  return sign && !sign->placed;
}

// The blow lands with a thud, a small shake and a ring of sparks.
void BlowFeedback(GameObject& target) {
  if (WorldControl* control = TheWorldControl()) control->shake = Choose({-0.2, 0.2});
  CircleSpawnPreset(target);
}

}  // namespace

void parPathfind::OnCreate() {
  parEntity::OnCreate();
  behaviourTargets = {{.kind = KindOf<parAlly>(), .type = TargetType::Player}};
  if (!TheWorldFlags().invulnerableAnimals) {
    for (std::string_view animal : {"objChicken", "objSheep", "objMagicDeer", "objCow"}) {
      behaviourTargets.push_back({.kind = Named(animal), .type = TargetType::Animal});
    }
    behaviourTargets.push_back({.kind = FindKind("parStructure"), .type = TargetType::Structure});
  }
  behaviourIgnore.clear();
  for (std::string_view ignored :
       {"objVoidPortal", "objFairy", "objTorchBug", "objButterfly", "objDeathMoth", "objBeetle"}) {
    if (const KindId kind = Named(ignored)) behaviourIgnore.push_back(kind);
  }
}

void parPathfind::OnUserEvent(int number) {
  switch (number) {
    case kAttackEvent: OnAttack(); break;
    case kScannedEvent: OnScanned(); break;
    case kStateChangedEvent: OnStateChanged(); break;
    default: parEntity::OnUserEvent(number); break;
  }
}

void parPathfind::OnStep() {
  switch (stateCurrent) {
    case kIdle: StepIdle(); break;
    case kChase: StepChase(); break;
    case kAttack: StepAttack(); break;
    default: break;
  }
  if (!Exists()) return;
  if (behaviourEngageLoose && stateCurrent == kChase) TakeHigherRankedTarget();
  if (Frozen() && FreezeOnlySlows()) {
    h /= 2;
    v /= 2;
  } else if (Frozen()) {
    h = v = 0;
    EndPath();
    Animate(sprIdle);
    if (behaviourAnimate && sprIdle) imageIndex = 0;
  }
}

void parPathfind::Animate(SpriteId sprite) {
  if (behaviourAnimate && sprite) SetSprite(sprite);
}

void parPathfind::FaceTarget() {
  if (Frozen() || !behaviourTarget) return;
  facing = behaviourTarget->x > x ? 1 : -1;
}

// A walking creature now and then kicks up a puff of dust at its feet. The puffs are only looks, so they
// draw on the looks' own random numbers and leave the game's alone.
void parPathfind::KickDust() {
  if (Frozen() || CosmeticRng().Next() >= kDustChance) return;
  dustParticles.push_back(MakeDustRecord(x + CosmeticRange(-8, 8), BoundingBox().bottom, CosmeticRng()));
}

void parPathfind::StepIdle() {
  if (h != 0 || v != 0) {
    Animate(sprWalk);
    if (!Frozen()) facing = h > 0 ? 1 : -1;
    KickDust();
  } else {
    Animate(sprIdle);
  }
  if (behaviourWander) {
    h = Approach(h, movementHorizontal, movementAcceleration);
    v = Approach(v, movementVertical, movementAcceleration);
  }
  stateTimer += 1;
  if (stateTimer >= behaviourEngagementTime) {
    movementHorizontal = RandomRange(movementMaximum / 2, movementMaximum) * Choose({-1.0, 0.0, 1.0});
    movementVertical = RandomRange(movementMaximum / 2, movementMaximum) * Choose({-1.0, 0.0, 1.0});
    behaviourTarget = {};
    ScanTargets();
    stateTimer = 0;
    OnUserEvent(kScannedEvent);
  }
  EndPath();
  collisionEnabled = true;
}

// The path is taken up afresh every step from where the creature stands; PathfindProcess replaces it.
void parPathfind::StepChase() {
  Animate(sprWalk);
  FaceTarget();
  KickDust();
  h = v = 0;
  collisionEnabled = false;
  const double speed = pathfindSpeed > 0 && pathfindSpeed < 1 ? 1 : pathfindSpeed;
  StartPath(pathfindPath, speed, PathEndAction::Stop, false);
}

// The first attack comes a full attack time after entering the state, later ones every two.
void parPathfind::StepAttack() {
  Animate(sprIdle);
  FaceTarget();
  h = Approach(h, 0, movementFriction / 2);
  v = Approach(v, 0, movementFriction / 2);
  EndPath();
  collisionEnabled = true;
  stateTimer += 1;
  if (Frozen() || stateTimer < behaviourAttackTime) return;
  stateTimer = -behaviourAttackTime;
  if (behaviourTargetType == TargetType::Pickup) {
    if (behaviourTarget) TheWorld().RunUserEvent(*behaviourTarget, GameObject::kHit);
    PathfindSetState(this, kIdle);
    return;
  }
  if (!behaviourAttack) return;
  OnUserEvent(kAttackEvent);
  if (!Exists()) return;
  if (!behaviourTarget ||
      DistanceBetween(*this, *behaviourTarget) > kAttackReachFactor * behaviourAttackDistance) {
    PathfindSetState(this, kIdle);
  }
}

void parPathfind::TakeHigherRankedTarget() {
  stateTimer += 1;
  if (!behaviourTarget) return;
  const double current = DistanceToInstance(*this, *behaviourTarget);
  for (int row = 0; row < behaviourEngagementCurrent && row < static_cast<int>(behaviourTargets.size());
       ++row) {
    const TargetRow& candidate = behaviourTargets[row];
    if (!candidate.kind) continue;
    Instance* nearest = InstanceNearest(x, y, candidate.kind);
    if (!nearest || DistanceToInstance(*this, *nearest) >= current) continue;
    if (candidate.type == TargetType::Pickup && !RoomFor(*nearest)) continue;
    behaviourTarget = Ref<Instance>(nearest);
    behaviourTargetType = candidate.type;
    behaviourEngagementCurrent = row;
    return;
  }
}

bool parPathfind::FindPathTo(double goalX, double goalY) {
  return WorldPathGrid().FindPath(x, y, goalX, goalY, true, pathfindPath);
}

// Only the nearest instance of each row is tried: when it does not qualify, the row yields nothing.
void parPathfind::ScanTargets() {
  for (int row = 0; row < static_cast<int>(behaviourTargets.size()); ++row) {
    const TargetRow& candidate = behaviourTargets[row];
    if (!behaviourAttackNonplayer && candidate.kind != KindOf<parAlly>()) continue;
    if (!candidate.kind) continue;
    Instance* nearest = InstanceNearest(x, y, candidate.kind);
    if (!nearest || nearest == this) continue;
    const double distance = DistanceBetween(*this, *nearest);
    if (distance > behaviourEngagementDistance) continue;
    if (candidate.minimumDistance && distance <= *candidate.minimumDistance) continue;
    if (std::ranges::find(behaviourIgnore, nearest->Kind()) != behaviourIgnore.end()) continue;
    if (candidate.type == TargetType::Pickup && !RoomFor(*nearest)) continue;
    if (candidate.type == TargetType::Structure && SignpostInHand(*nearest)) continue;
    if (candidate.type != TargetType::Structure && !FindPathTo(nearest->x, nearest->y)) continue;
    behaviourTarget = Ref<Instance>(nearest);
    behaviourTargetType = candidate.type;
    behaviourEngagementCurrent = row;
    return;
  }
}

void parPathfind::OnAttack() {
  if (!behaviourTarget) {
    PathfindSetState(this, kIdle);
    return;
  }
  if (DistanceBetween(*this, *behaviourTarget) <= kAttackReachFactor * behaviourAttackDistance)
    EnemyAttack(*this);
  xscale = 1.15 * scale;
  yscale = 0.85 * scale;
  swingAnim = 0;
  blend = Color{255, 255, 0};
}

void PathfindSetState(parPathfind* creature, int state) {
  if (!creature || !creature->Exists()) return;
  creature->statePrevious = creature->stateCurrent;
  creature->stateCurrent = state;
  creature->stateTimer = 0;
  creature->OnUserEvent(parPathfind::kStateChangedEvent);
  creature->EndPath();
}

namespace {

// A creature pushed beyond an edge of the room comes back inside.
void KeepInsideRoom(parPathfind& creature) {
  const Box box = static_cast<const Instance&>(creature).BoundingBox();
  if (box.Empty()) return;
  const double left = creature.x - box.left;
  const double right = box.right - creature.x;
  const double top = creature.y - box.top;
  const double bottom = box.bottom - creature.y;
  const World& world = TheWorld();
  if (box.left < 0 || box.right >= world.RoomWidth()) {
    creature.x = Clamp(creature.x, left, world.RoomWidth() - right);
  }
  if (box.top < 0 || box.bottom >= world.RoomHeight()) {
    creature.y = Clamp(creature.y, top, world.RoomHeight() - bottom);
  }
}

void Decide(parPathfind& creature, bool engagementPossible) {
  const bool possible = engagementPossible || creature.behaviourIgnoreMenus;
  Instance* target = creature.behaviourTarget.Get();
  switch (creature.stateCurrent) {
    case parPathfind::kIdle: {
      if (!possible || !creature.behaviourEngage || !target) return;
      const Vec2 goal = PathNearest(target->x, target->y);
      if (creature.FindPathTo(goal.x, goal.y)) PathfindSetState(&creature, parPathfind::kChase);
      return;
    }
    case parPathfind::kChase: {
      if (!possible || !creature.behaviourEngage || !target) {
        PathfindSetState(&creature, parPathfind::kIdle);
        return;
      }
      const Vec2 goal = PathNearest(target->x, target->y);
      const double distance = PointDistance(creature.x, creature.y, goal.x, goal.y);
      if (distance > creature.behaviourEngagementDistance) {
        PathfindSetState(&creature, parPathfind::kIdle);
        creature.behaviourTarget = {};
      } else if (distance <= creature.behaviourAttackDistance) {
        PathfindSetState(&creature, parPathfind::kAttack);
      } else if (creature.FindPathTo(goal.x, goal.y)) {
        PathfindSetState(&creature, parPathfind::kChase);
      } else {
        PathfindSetState(&creature, parPathfind::kIdle);
      }
      return;
    }
    case parPathfind::kAttack:
      if (!possible) {
        PathfindSetState(&creature, parPathfind::kIdle);
        creature.behaviourTarget = {};
      }
      return;
    default: return;
  }
}

}  // namespace

void PathfindProcess(bool engagementPossible) {
  TheWorld().ForEach<parPathfind>([&](parPathfind& creature) {
    KeepInsideRoom(creature);
    Decide(creature, engagementPossible);
  });
}

// The local player is hurt through DmgPlayer, which judges dodging and invulnerability (the partner's
// avatar is judged on its own machine); structures and animals take the blow here.
void EnemyAttack(parPathfind& self) {
  auto* target = dynamic_cast<GameObject*>(self.behaviourTarget.Get());
  if (!target) return;
  switch (self.behaviourTargetType) {
    case parPathfind::TargetType::Structure:
      // The structure sounds its own material, as under the player's blow.
      if (const auto* structure = dynamic_cast<const parStructure*>(target))
        SoundPlay(structure->HitSound(), {.pitch = CosmeticRange(0.9, 1.1)});
      BlowFeedback(*target);
      if (auto* object = dynamic_cast<parObject*>(target)) object->animTime = 0;
      target->flash = 8;
      target->hpWhite = target->hp;
      target->hp -= self.dmg;
      target->regenDelay = 300;
      break;
    case parPathfind::TargetType::Animal:
      SoundPlay(sndHitMeat, {.pitch = CosmeticRange(0.9, 1.1)});
      BlowFeedback(*target);
      target->flash = 8;
      target->xscale = 1.25 * target->scale;
      target->yscale = target->scale / 1.25;
      target->hpWhite = target->hp;
      target->hp -= self.dmg;
      // An animal the enemy kills gives the player no experience.
      if (auto* animal = dynamic_cast<parCritter*>(target); animal && target->hp <= 0)
        animal->killedByEnemy = true;
      break;
    case parPathfind::TargetType::Player:
      if (target == PlayerFind(0)) DmgPlayer(self.dmg);
      break;
    case parPathfind::TargetType::Pickup: break;
  }
}
