#pragma once

#include <string>
#include <string_view>

#include "core/easing.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

// One eased value, named, for the press animation of a button that is not a menu node: the pressed
// button jumps to 0.8 of its size and springs back. An animation lives 100 steps whatever its duration;
// after that, and for any other name, readers get their default. Kinds that use it derive from it and
// run its step first.
class objAnimEase : public Instance {
 public:
  std::string animEaseID;
  Ease animEaseMode = Ease::ExpoOut;
  double animEaseVS = 0;
  double animEaseVE = 1;
  double animEaseTime = 100;
  double animEaseDuration = 60;

  void OnStep() override { UpdateAnimEase(); }

  // Starts the one animation of this instance, replacing whatever ran.
  void StartAnimEase(std::string_view id, double start, double end, double duration, Ease curve);
  // The running value of `id`, or `fallback` when `id` is not the one running.
  double GetAnimEase(std::string_view id, double fallback) const;
  void UpdateAnimEase();

  TILLWICK_FIELDS(objAnimEase, Instance, animEaseID, animEaseMode, animEaseVS, animEaseVE, animEaseTime,
                  animEaseDuration)
};

// start + (end - start) x the curve at time / duration, the progress held to 0..1.
double UpdateEaseInValue(double start, double end, double time, double duration, Ease curve);
