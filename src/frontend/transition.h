#pragma once

#include <string>
#include <string_view>

#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

// The room change that the player causes: menus, doors, dungeon entrances, death, leaving a session.
// The creator sets the target right after creating it; on its first frame the transition picks the
// music for the target, changes the room and goes. While one exists a room change is under way, and
// the player, the reward queue, the touch controls and menu buttons wait.
class objTransition : public Instance {
 public:
  // A room name, or with `targetIsZone` a zone to load in the game room (the zone itself is
  // TheGameEntry().zoneLoadTarget). Empty while unset: the transition then waits.
  std::string target;
  bool targetIsZone = false;
  // Play the first forest track after entering a zone.
  bool restoreMusic = false;
  bool init = true;

  void OnBeginStep() override;
  void OnStep() override;

  TILLWICK_FIELDS(objTransition, Instance, target, targetIsZone, restoreMusic, init)
};

// Starts a transition into a room.
void TransitionToRoom(std::string_view room);
// Starts a transition into the zone named by `zoneText` in the game room.
void TransitionToZone(std::string_view zoneText, bool restoreMusic = false);
// Through the loading room to `room`: the loading bar runs, then the room.
void TransitionThroughLoading(std::string_view room);
// A room change is under way.
bool TransitionRunning();
