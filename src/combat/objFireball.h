#pragma once

#include "engine/runtime/ref.h"
#include "objects/game_object.h"
#include "ui/effects/dust_record.h"

// A ball of fire that weaves along its way and bursts into a blast at the first thing it meets. It goes
// out when the one who threw it is gone; an enemy's fireball passes other enemies.
class objFireball : public GameObject {
 public:
  Ref<Instance> owner;
  double fireDirection = 0;
  double fireSpeed = 0.25;
  double maxSpd = 1.3;
  double maxScale = 1;
  double scaleAnim = 0;
  // The small fireball of the fire rods: a smaller blast.
  bool tiny = false;
  // The weave: its side, its phase and step in radians, its reach, and the point it weaves about.
  double dir = 1;
  double t = 0;
  double increment = 0;
  double amplitude = 0;
  double shift = 0;
  double xx = 0;
  double yy = 0;
  bool started = false;
  // The embers it sheds as it flies.
  DustList dustParticles;

  void OnCreate() override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnDraw() override;
  void OnDrawEnd() override;

  TILLWICK_FIELDS(objFireball, GameObject, owner, fireDirection, fireSpeed, maxSpd, maxScale, scaleAnim, tiny,
                  dir, t, increment, amplitude, shift, xx, yy, started)

 private:
  bool Bursts();
  void Burst();
};
