#pragma once

#include <vector>

#include "objects/creatures/parEnemy.h"

// A floating eye that never moves and burns a charged beam into an ally. On the islands it is always
// powered and aims at whoever comes within 54 pixels; in a dungeon it is powered by its triggers and
// aims at whoever shares its room. Its beam stops at the first thing in the way (a tree, a wall), hurts
// the local player, breaks cracked walls and powers receptors. It runs alike on every machine.
class objWatcher : public parEnemy {
 public:
  // The ids of the instances whose electricity powers it; empty for a watcher powered by its place or
  // its creator. A room names them, so an id may name an instance that is gone or not yet made.
  std::vector<double> triggers;
  Ref<Instance> target;
  // Frames charged, up to atkSpd.
  double attackCharge = 0;
  // Where the beam ends and what it met there.
  Ref<Instance> beamBlocker;
  double beamX = 0;
  double beamY = 0;
  // Whether this watcher started the charge loop and the laser loop.
  bool alarmSound = false;
  bool alarmSound2 = false;

  void OnCreate() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnHit() override;
  void OnDestroy() override;
  void OnRoomEnd() override;
  void OnDraw() override;
  bool PushesApart() const override { return false; }

  // The share of the charge done, 0 to 1.
  double Charge() const { return atkSpd > 0 ? attackCharge / atkSpd : 0; }
  bool Firing() const { return target && attackCharge >= atkSpd; }

  TILLWICK_FIELDS(objWatcher, parEnemy, triggers, target, attackCharge, beamX, beamY, alarmSound, alarmSound2)

 private:
  void PowerDown();
  void StopLoops();
  void Aim();
  void Fire();
  void ChooseTarget();
};

// The eye sits this high above the watcher's feet; its beam starts there.
inline constexpr double kWatcherEye = 18;
// How near an ally must come on the islands, between boxes.
inline constexpr double kWatcherRange = 54;
// Frames of charge: in a dungeon, on the islands, and in the room of the thunder spirit boss.
inline constexpr double kWatcherCharge = 210;
inline constexpr double kWatcherChargeIsland = 120;
inline constexpr double kWatcherChargeBossRoom = 300;
