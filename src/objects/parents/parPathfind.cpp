/*
 * Sends the attack, scan and state-change events to their handlers and other numbers on to
 * parEntity, and performs the state change that raises the last of them.
 */
#include "objects/parents/parPathfind.h"

TILLWICK_KIND(parPathfind, {.parent = "parEntity"});

void parPathfind::OnUserEvent(int number) {
  switch (number) {
    case kAttackEvent: OnAttack(); break;
    case kScannedEvent: OnScanned(); break;
    case kStateChangedEvent: OnStateChanged(); break;
    default: parEntity::OnUserEvent(number); break;
  }
}

void PathfindSetState(parPathfind* creature, int state) {
  if (!creature || !creature->Exists()) return;
  creature->statePrevious = creature->stateCurrent;
  creature->stateCurrent = state;
  creature->stateTimer = 0;
  // The handler already sees the new state and a zero timer; a path it starts itself is ended by
  // the next call.
  creature->OnUserEvent(parPathfind::kStateChangedEvent);
  creature->EndPath();
}
