#pragma once

#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

// The hint of a run's first level: the screen dims and the goal springs up in the middle, then fades
// after four seconds. While it fades it swallows a fresh press of Interact, so a player tapping it away
// does not also swing at the ground.
class objVoidStart : public Instance {
 public:
  static constexpr int kLifeFrames = 240;

  double fade = 0;
  bool closing = false;
  double animTime = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnAlarm(int index) override;
  void OnGui() override;

  TILLWICK_FIELDS(objVoidStart, Instance, fade, closing, animTime)
};
