#pragma once

#include <array>
#include <vector>

#include "content/item_ids.h"
#include "engine/base/asset_ids.h"
#include "engine/base/math.h"
#include "objects/game_object.h"

// Fishing: the rod casts a float that arcs out to the first open water ahead, waits a while for a bite,
// shows "caught!" for about a second, and yields the catch when it is reeled in during that window.
// Reeling in early, walking away or switching tools ends it. One float at a time; it is the player's
// own, never shared with a second player.
class objBobber : public GameObject {
 public:
  double bobberCastDirection = 1;
  Vec2 bobberTarget;
  int bobberCastState = 0;
  double bobberCastTimer = 0;
  Vec2 bobberOffset;
  double bobberWave = 0;
  double bobberAnimationTick = 0;
  bool bobberLanded = false;
  bool bobberWater = false;
  std::vector<double> lineOffset;
  int lineMaximum = 0;
  // The catch on the hook (-4 none) and its label's scale, angle, colour and animation timer.
  int caughtItem = -4;
  SpriteId caughtSprite;
  double caughtScale = 0;
  double caughtAngle = 0;
  Color caughtColor;
  double caughtTimer = 100;
  double missScale = 0;
  double missAngle = 0;
  Color missColor;
  double missTimer = 100;
  double missTimeout = 0;
  double catchTimer = 0;
  double catchTime = 0;
  double catchTimeout = 0;

  void OnCreate() override;
  void OnEndStep() override;
  void OnDraw() override;
  // 0 reel in, 1 collect and end, 2 arm.
  void OnUserEvent(int number) override;

  TILLWICK_FIELDS(objBobber, GameObject, bobberCastDirection, bobberCastState, bobberCastTimer, bobberWave,
                  bobberAnimationTick, bobberLanded, bobberWater, lineMaximum, caughtItem, caughtTimer,
                  missTimer, missTimeout, catchTimer, catchTime, catchTimeout)

 private:
  void Arm();
  void Collect();
  Vec2 FloatAt() const;
};

// The catch of a bite: fish half the time, else seaweed or sand; the void's kraken eyes; a rare find of
// the biome under the float once four lands are owned.
Item RollCatch(double floatX, double floatY);
// The rod's use: casts a float, or reels in the one out.
bool UseFishingRod(int item);
void RegisterFishingUse();
