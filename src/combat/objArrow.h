#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/runtime/instance.h"
#include "ui/effects/trail.h"

// The player's arrow. It flies straight at 6 pixels a frame and hits what it meets with the player's
// damage: world objects, enemies and livestock, each at most once. An ordinary arrow ends at its first
// target; one shot from the cosmic bow pierces creatures and objects alike. Every arrow ends at the
// first solid that is not built over water, or when it leaves the room. The worn bow's tier adds frost,
// fire and, from the golden bow on, coins where the arrow ends.
class objArrow : public Instance {
 public:
  double speed = 6;
  double scale = 0;
  double scaleAnim = 0;
  double flash = 15;
  // The side arrows of a volley: the camera does not follow them.
  bool dontFollow = false;
  // The last positions, for the trail.
  Trail trail;
  // Every instance already hit, by id.
  std::vector<int> targets;

  void OnCreate() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnDestroy() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objArrow, Instance, speed, scale, scaleAnim, flash, dontFollow)

 private:
  bool HitOnce(Instance& target);
  void Strike(Instance& target);
};

// The bows in their order of tiers; an arrow's effects ask whether the worn bow is at least one of them.
bool WornBowAtLeast(int bow);

// Looses one arrow from the player in `direction`, and with the ballistics skill one more 15 degrees to
// each side that the camera does not follow.
void LooseArrows(double x, double y, double depth, double direction);
