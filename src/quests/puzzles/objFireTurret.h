#pragma once

#include "engine/runtime/ref.h"
#include "objects/placed/parObject.h"

// A stone head in the fire temple's walls that spits a fireball straight ahead every few seconds, but
// only while the player is in its chamber and the chamber has been seen. Its picture faces where it
// aims: frame 0 down, 1 up, 2 left, 3 right.
class objFireTurret : public parObject {
 public:
  // Frames between shots, drawn once when it is made: 2 to 4 seconds.
  double atkSpd = 120;
  // Degrees: 0 right, 90 up, 180 left, 270 down; set by the layout.
  double aim = 0;
  // The chamber it stands in, or none.
  Ref<Instance> currentDungeonRoom;

  void OnCreate() override;
  void OnStep() override;
  void OnAlarm(int index) override;

  TILLWICK_FIELDS(objFireTurret, parObject, atkSpd, aim, currentDungeonRoom)
};
