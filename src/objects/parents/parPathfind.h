#pragma once

#include "engine/runtime/paths/path.h"
#include "objects/parents/parEntity.h"

// Every creature with a mind of its own: enemies, critters, livestock, the pet. Each carries a small
// state (idle and wander, chase, attack), its own path on the room's path grid, and the numbers that
// tune how it engages.
class parPathfind : public parEntity {
 public:
  enum State { kIdle = 0, kChase = 1, kAttack = 2 };
  enum PathfindEvent { kAttackEvent = 3, kScannedEvent = 8, kStateChangedEvent = 9 };

  int stateCurrent = kIdle;
  int statePrevious = kIdle;
  double stateTimer = 0;
  Path pathfindPath;
  // Pixels a frame along the path; anything between 0 and 1 goes at 1.
  double pathfindSpeed = 1;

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
  Ref<Instance> behaviourTarget;

  // The attack when in reach, what follows a target scan, and every change of state.
  virtual void OnAttack() {}
  virtual void OnScanned() {}
  virtual void OnStateChanged() {}
  void OnUserEvent(int number) override;

  TILLWICK_FIELDS(parPathfind, parEntity, stateCurrent, statePrevious, stateTimer, pathfindSpeed,
                  movementHorizontal, movementVertical, movementAcceleration, movementFriction,
                  movementMaximum, behaviourWander, behaviourEngage, behaviourEngagementDistance,
                  behaviourEngagementTime, behaviourEngageLoose, behaviourIgnoreMenus,
                  behaviourAttackNonplayer, behaviourAttack, behaviourAttackDistance, behaviourAttackTime,
                  behaviourTarget)
};

// Moves the creature into `state`: the previous state is kept, the timer restarts, the creature hears
// of the change and stops following its path. Nothing happens to an absent creature.
void PathfindSetState(parPathfind* creature, int state);
