#pragma once

#include "objects/game_object.h"
#include "ui/effects/trail.h"

// A drop of venom that drifts for a second and a half through whatever it meets, poisoning the world
// objects, enemies and livestock it touches and striking the plants, then shrinks away. The venomous
// buff throws four of them with every blow of the pickaxe, the sword or the obliterator.
class objVenomBolt : public GameObject {
 public:
  static constexpr int kLifeAlarm = 0;

  double boltSpeed = 0.5;
  double boltDirection = 0;
  double scaleAnim = 0;
  // Its life of 90 frames is over: it shrinks from 1.5 to nothing.
  bool shrinking = false;
  Trail trail;

  void OnCreate() override;
  void OnStep() override;
  void OnAlarm(int index) override;
  void OnDraw() override;

  TILLWICK_FIELDS(objVenomBolt, GameObject, boltSpeed, boltDirection, scaleAnim, shrinking)

 private:
  void Touch();
};

// The spray of four bolts of a blow under the venomous buff, at the aim and 30 and 15 degrees to one
// side and 15 to the other.
void VenomVolley(const GameObject& player, double aim);
// The volley of a blow, when the local player has the venomous buff: toward the mouse, or to the side
// the player faces.
void VenomVolleyIfVenomous();
