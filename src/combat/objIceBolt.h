#pragma once

#include "engine/runtime/ref.h"
#include "objects/game_object.h"

// A shard of ice that flies straight and freezes the first thing it strikes. From the player it hits
// world objects, enemies and livestock; from anyone else it hits world objects and livestock and hurts
// and freezes the local player. A solid that is not water stops it.
class objIceBolt : public GameObject {
 public:
  Ref<Instance> owner;
  double boltSpeed = 5;
  double boltDirection = 0;
  double maxScale = 1;
  double scaleAnim = 0;
  // The share of the first 128 pixels flown, for the frost trail.
  double dist = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnDestroy() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objIceBolt, GameObject, owner, boltSpeed, boltDirection, maxScale, scaleAnim, dist)

 private:
  bool FromPlayer() const;
  // Runs the hit of what it struck, marks the player's kill, freezes it; the bolt is gone after.
  void Strike(GameObject& struck, bool freezes);
};

// Frames of frost for what a bolt strikes, and for the player a bolt hurts.
inline constexpr double kIceBoltFreeze = 240;
inline constexpr double kIceBoltPlayerFreeze = 120;
