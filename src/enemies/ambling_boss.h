#pragma once

#include "objects/creatures/parBoss.h"

// The body of the bosses that amble: the skeleton king and the demon boss. They pick a random drift
// every half to two seconds, walk half a pixel a frame along each axis that drifts, whatever its size,
// stop and turn at solids, water and dungeon doorways with a one-pixel side step, and raise dust as they
// go. A pose of their own (summoning, yelling) holds them still; frost wears off them ten times as fast.
// On a bridge they bob with the water whatever the floating animations option says.
class AmblingBoss : public parBoss {
 public:
  // A dust puff raised since the last creature sync.
  bool doAddDust = false;

  void OnCreate() override;
  bool BobsOnBridgesAlways() const override { return true; }

  TILLWICK_FIELDS(AmblingBoss, parBoss, doAddDust)

 protected:
  // A new drift, unless frozen or posing; the owning machine's choice.
  void Wander(bool posing);
  // The velocity eases toward the drift, or to rest while posing; dust while walking.
  void Steer(bool posing);
  // The frame's effects, the fast thaw that also stops the animation, then the half-pixel walk.
  void AmbleEndStep(bool walks);
  void FaceLocalPlayer();
  // Shadow, body, the frost mark; the health bar a quarter of the sprite below.
  void DrawShadowAndBody();
  void DrawFrostAndBar();

 private:
  void StepAxis(bool vertical);
  bool Blocked(double atX, double atY) const;
};
