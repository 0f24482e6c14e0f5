#pragma once

#include "objects/game_object.h"

// A crystal lens set in the cave's walls that fires a beam straight ahead, every frame, for as long as
// the room stands. Its picture faces where it aims: frame 0 down, 1 up, 2 left, 3 right.
class objLaserEmitter : public GameObject {
 public:
  // Degrees: 0 right, 90 up, 180 left, 270 down; set by the layout.
  double aim = 0;
  // Where the beam ends this frame.
  double xDir = 0;
  double yDir = 0;
  double laserHeight = 0.15;

  void OnCreate() override;
  void OnStep() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objLaserEmitter, GameObject, aim, xDir, yDir, laserHeight)
};

// The picture of a machine that faces one of the four ways: 0 down, 1 up, 2 left, 3 right.
int FacingFrame(double aim);
