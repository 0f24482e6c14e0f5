#pragma once

#include "objects/placed/parStructure.h"

// Machines of the farm. They work in the machine tick of the world loop (crafting/object_process.h),
// culled ones too, so a machine far off screen works like one in view. Counters move by 20 a tick and
// so stay in frames.

// The sprinkler: keeps the tilled soil of the nine cells round it irrigated. Its first watering comes
// on its third tick, later ones every fourth (80 frames), whatever its efficiency. Built over a crop,
// it leaves the crop standing.
class objSprinkler : public parStructure {
 public:
  static constexpr double kFirstDelay = 30;
  static constexpr double kPeriod = 60;

  // Frames until the next watering.
  double irrigationDelay = kFirstDelay;

  void OnCreate() override;
  void OnHit() override;
  // The machine tick of the world loop waters.
  void OnMachineTick() override;

  TILLWICK_FIELDS(objSprinkler, parStructure, irrigationDelay)
};

// The sprinkler's tick: counts down, then irrigates whatever soil lies in the nine cells round it.
void HandleSprinklers(objSprinkler& sprinkler);
