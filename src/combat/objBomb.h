#pragma once

#include <optional>

#include "engine/audio/audio.h"
#include "objects/parZOZavObject.h"

// A lit bomb laid on the ground. Its fuse hisses for two and a half seconds, the bomb swelling faster
// and faster, then it blows up: an ordinary bomb in one blast that can hurt its layer, the EMP grenade
// (known by its picture) in four blasts that spare the player and a storm of lightning at everything
// around it. A blast sets off every other bomb close by ten frames later. It takes its cell like any
// solid and is shown on both machines of a two-player game.
class objBomb : public parZOZavObject {
 public:
  static constexpr int kChainAlarm = 0;

  // Steps burnt; the bomb goes off on the first step that finds it past 150.
  double fuse = 0;
  double range = 64;
  // The swell's own clock, in pulses.
  double pulse = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnAlarm(int index) override;
  void OnDestroy() override;
  void OnCleanUp() override;
  void OnDraw() override;
  bool DiesOfHitPoints() const override { return false; }

  bool IsEmp() const;
  void MakeEmp();

  TILLWICK_FIELDS(objBomb, parZOZavObject, fuse, range, pulse)

 protected:
  // Whether it is the EMP grenade is known once its layer has given it its picture.
  bool AnnouncedAtCreation() const override { return false; }

 private:
  bool announced_ = false;
  void EmpStorm();
};

// The atomic bomb: it falls from the sky onto its spot, then in one white flash destroys every plant
// and natural resource within 360 pixels, with their drops, and deals 100 damage to every enemy there.
// Only one falls at a time.
class objAtomicBomb : public Instance {
 public:
  double nukeDistance = 360;
  // How high above its spot the falling bomb is drawn.
  double nukeOffset = -320;
  double nukeDamage = 100;
  // 0 falling, 1 the flash, 2 the rumble after it.
  int nukeState = 0;
  double nukeFlash = 0;
  int nukeTick = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnDraw() override;
  void OnCleanUp() override;

  TILLWICK_FIELDS(objAtomicBomb, Instance, nukeDistance, nukeOffset, nukeDamage, nukeState, nukeFlash,
                  nukeTick)

 private:
  void Wipe();
  std::optional<VoiceId> nukeFallSound;
};

// The use of the bomb items: the atomic bomb falls at the player unless one is already falling (false
// then); the bomb and the EMP grenade are laid at the centre of the player's cell.
bool UseBomb(int item);
void RegisterBombUse();
