#pragma once

#include "engine/runtime/ref.h"
#include "objects/game_object.h"

// The one blast of the game: on its first frame it hurts and sets alight every world object, plant and
// creature within its range (less 10 pixels), melts the frozen chest and may hurt the local player; then
// it plays out and fades. An enemy's blast spares enemies.
class objExplosion : public GameObject {
 public:
  double range = 64;
  bool dmgPlayer = true;
  // The instance that is spared, if any.
  Ref<Instance> ignore;
  // Spares the local player (the player's own blasts).
  bool ignoreAllies = false;
  bool dealtDmg = false;
  double aoeAlpha = 1;
  bool kill = false;

  void OnCreate() override;
  void OnStep() override;
  void OnAnimationEnd() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objExplosion, GameObject, range, dmgPlayer, ignore, ignoreAllies, dealtDmg, aoeAlpha, kill)

 private:
  void Blast();
  bool Spared(const Instance& other) const;
};

// A blast at (x, y), one depth unit in front of `caller` when there is one; the caller may set what it
// spares and its damage before its first step.
objExplosion* ExplosionCreate(double x, double y, double diameter, bool damagePlayer,
                              const Instance* caller = nullptr);
