#pragma once

#include <vector>

#include "engine/runtime/ref.h"
#include "net/session/record_tails.h"
#include "objects/creatures/parEntity.h"
#include "objects/placed/parObject.h"

class objDungeonRoom;

// The doors between a dungeon's chambers and the keys that open some of them. A door opens when every
// enemy of its kill list is dead, when its ice has melted under a beam, or when the player carries the
// key it wants into its chamber: the white boss key, or a key of its colour lock.
class objDungeonDoor : public parObject, public SyncedObjectState {
 public:
  // Ids of the enemies whose deaths open it; an id that is gone, or never was, counts as dead.
  std::vector<int> toKill;
  bool kill = false;
  bool frozen = false;
  // The ice left is the common `freeze` (180 full), and the laser heat left the common `burn` (a beam
  // sets 5 frames of it); `meltTo` is where the ice is heading and never rises.
  double meltTo = 180;
  bool bossDoor = false;
  // The tint of the key that opens it, as the game stores colours; white for no lock.
  int colorLock = 0xFFFFFF;

  bool DiesOfHitPoints() const override { return false; }
  void OnCreate() override;
  void OnStep() override;
  void OnAlarm(int index) override;
  void OnHit() override;
  void OnDraw() override;
  void OnDestroy() override;
  // The generic burning status never touches a door; its heat is its own `burn`.
  void OnBurnTick() override {}

  void write_to_buffer_of_synced_object(MessageWriter& writer) const override;
  void read_from_buffer_of_synced_object(MessageReader& reader, bool initial) override;

  TILLWICK_FIELDS(objDungeonDoor, parObject, toKill, kill, frozen, meltTo, bossDoor, colorLock)

 private:
  void BeginOpening();
  void CallKeys(bool boss);
};

// A key lying in the dungeon. Picked up, it trails the player; inside the chamber of a door that wants
// it, it flies to the door, and both are gone. The crystal cave's key starts in ice that beams thaw.
class objBossKey : public parEntity {
 public:
  // `usable` is false while frozen, and the ice left is the common `freeze`.
  Ref<Instance> following;
  bool solved = false;
  double reflectLaser = 0;
  Ref<objDungeonRoom> currentDungeonRoom;

  bool PushesApart() const override { return false; }
  void OnCreate() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnUse() override;
  void OnHit() override {}
  void OnDraw() override;

  // The tint as the game stores colours.
  int Tint() const;

  TILLWICK_FIELDS(objBossKey, parEntity, following, solved, reflectLaser, currentDungeonRoom)

 private:
  double squash_ = 100;
  double bob_ = 0;
  void Thaw();
  void CastBeams();
};
