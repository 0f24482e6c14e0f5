#pragma once

#include "engine/runtime/instance.h"

// The white ghost of something that has just been destroyed: its sprite, flat white, fading out where
// it stood in about a quarter of a second. Creators give it the sprite, frame and facing of the dead
// thing.
class objDissolveKill : public Instance {
 public:
  double facing = 1;

  void OnCreate() override;
  void OnStep() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objDissolveKill, Instance, facing)
};

class GameObject;

// Leaves the ghost of `thing`, with its sprite, frame, facing and turn, where it is drawn.
void DissolveKill(const GameObject& thing);
// The same for a shot, which has no facing: its sprite, frame and turn.
void DissolveKill(const Instance& shot);
