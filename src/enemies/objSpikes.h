#pragma once

#include "objects/creatures/parEnemy.h"

// A patch of iron spikes that rises when someone comes near and hurts whatever stands on it while up.
// The graveyard lands hold natural traps, which rise for players only and cannot be broken; the spike
// trap that the player builds also rises for enemies and critters, can be hit down and comes back as
// its item.
class objSpikes : public parEnemy {
 public:
  enum Kind { kNatural = 0, kPlaced = 1 };
  // The user event that makes a new trap the player's own.
  static constexpr int kBecomePlaced = 5;

  int spikeType = kNatural;
  // Who keeps the trap raised.
  Ref<Instance> near;
  double nearDist = 32;
  // Up (and hurting) from the first frame of its rise until it starts to sink.
  bool playedFlash = false;

  void OnCreate() override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnAnimationEnd() override;
  void OnCollision(Instance& other) override;
  void OnHit() override;
  void OnUserEvent(int number) override;
  void OnDestroy() override;
  void OnDraw() override;
  bool DiesOfHitPoints() const override { return spikeType == kPlaced; }
  bool PushesApart() const override { return false; }

  bool Placed() const { return spikeType == kPlaced; }

  TILLWICK_FIELDS(objSpikes, parEnemy, spikeType, near, nearDist, playedFlash)

 private:
  Instance* NearestStander() const;
};

// A breakable, ever-electrified hazard that rooms place, some of them gliding along a path the room
// gives them. It hurts the local player on touch.
class objElectricSpikes : public parEnemy {
 public:
  // The route the room gave it, when it has one: a track of its own, or the number of one of the
  // dungeons' numbered tracks (-4 for none).
  Path route;
  bool hasRoute = false;
  int path = -4;

  void OnCreate() override;
  void OnAlarm(int index) override;
  void OnStep() override;
  void OnEndStep() override;
  void OnCollision(Instance& other) override;
  void OnHit() override;
  void OnDestroy() override;
  bool PushesApart() const override { return false; }

  TILLWICK_FIELDS(objElectricSpikes, parEnemy, hasRoute, path)
};

// Pixels a frame along its route.
inline constexpr double kElectricSpikesSpeed = 1.2;
