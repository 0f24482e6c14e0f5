#pragma once

#include <optional>
#include <vector>

#include "engine/base/asset_ids.h"
#include "engine/runtime/paths/path.h"
#include "objects/creatures/parEntity.h"

// Every creature with a mind of its own: enemies, critters, livestock, the pet. Each carries a small
// state (idle and wander, chase, attack), its own path on the room's path grid, and the numbers that
// tune how it engages. Its step carries out the current state every frame; the decisions that need a
// path search (take up a chase, keep it, give up) come from PathfindProcess every 5 frames.
class parPathfind : public parEntity {
 public:
  enum State { kIdle = 0, kChase = 1, kAttack = 2 };
  enum PathfindEvent { kAttackEvent = 3, kScannedEvent = 8, kStateChangedEvent = 9 };
  enum class TargetType { Player = 0, Structure = 1, Animal = 2, Pickup = 3 };

  // One row of the target table; earlier rows rank higher. A minimum distance, when set, keeps the
  // creature from taking a target nearer than it.
  struct TargetRow {
    KindId kind;
    TargetType type = TargetType::Player;
    std::optional<double> minimumDistance;
  };

  int stateCurrent = kIdle;
  int statePrevious = kIdle;
  double stateTimer = 0;
  Path pathfindPath;
  // Pixels a frame along the path; anything between 0 and 1 goes at 1.
  double pathfindSpeed = 1;

  SpriteId sprIdle;
  SpriteId sprWalk;
  SpriteId sprAttack;
  SpriteId sprWeapon;
  bool behaviourAnimate = true;
  // Frames since the weapon's last swing.
  double swingAnim = 0;

  double movementHorizontal = 0;
  double movementVertical = 0;
  double movementAcceleration = 0;
  double movementFriction = 0;
  double movementMaximum = 1;
  bool behaviourWander = true;
  bool behaviourEngage = true;
  double behaviourEngagementDistance = 96;
  double behaviourEngagementTime = 120;
  bool behaviourEngageLoose = false;
  bool behaviourIgnoreMenus = false;
  bool behaviourAttackNonplayer = true;
  bool behaviourAttack = true;
  double behaviourAttackDistance = 24;
  double behaviourAttackTime = 40;
  std::vector<TargetRow> behaviourTargets;
  // Kinds never taken as targets, whatever the table says.
  std::vector<KindId> behaviourIgnore;
  Ref<Instance> behaviourTarget;
  TargetType behaviourTargetType = TargetType::Player;
  // The table row the target came from.
  int behaviourEngagementCurrent = -1;

  void OnCreate() override;
  void OnStep() override;
  // The default attack: strike the target when it is still in reach, and swing either way.
  virtual void OnAttack();

  // What follows a target scan, and every change of state.
  virtual void OnScanned() {}
  virtual void OnStateChanged() {}
  void OnUserEvent(int number) override;

  TILLWICK_FIELDS(parPathfind, parEntity, stateCurrent, statePrevious, stateTimer, pathfindSpeed,
                  movementHorizontal, movementVertical, movementAcceleration, movementFriction,
                  movementMaximum, behaviourWander, behaviourEngage, behaviourEngagementDistance,
                  behaviourEngagementTime, behaviourEngageLoose, behaviourIgnoreMenus,
                  behaviourAttackNonplayer, behaviourAttack, behaviourAttackDistance, behaviourAttackTime,
                  behaviourTarget, behaviourEngagementCurrent, behaviourAnimate, swingAnim)

  // Takes the first qualifying nearest instance of the table's rows as the target.
  void ScanTargets();
  // Searches a grid path to the point into `pathfindPath`.
  bool FindPathTo(double goalX, double goalY);

 private:
  void StepIdle();
  void StepChase();
  void StepAttack();
  void TakeHigherRankedTarget();
  void FaceTarget();
  void KickDust();
  void Animate(SpriteId sprite);
  bool Frozen() const { return freeze > 0; }
};

// Moves the creature into `state`: the previous state is kept, the timer restarts, the creature hears
// of the change and stops following its path. Nothing happens to an absent creature.
void PathfindSetState(parPathfind* creature, int state);
// The decision pass over every active pathfinder, run every 5 frames. `engagementPossible` is false while
// the world holds creatures back: a cutscene, the player asleep, a menu open.
void PathfindProcess(bool engagementPossible);
// Hits the creature's current target by its type: structures and animals lose the creature's damage.
void EnemyAttack(parPathfind& self);
