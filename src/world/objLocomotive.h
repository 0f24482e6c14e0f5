#pragma once

#include <optional>

#include "engine/audio/audio.h"
#include "engine/runtime/paths/path.h"
#include "net/session/record_tails.h"
#include "objects/placed/parSpecialObject.h"

// The locomotive: a building set on a rail, which the local player boards with Interact and drives
// along the track with the direction inputs. Each input plans a route along the rails from the cell the
// locomotive stands on; the locomotive follows it at a steady speed, carrying its unseen driver, and at
// the end of the route plans on in the way last asked for, so a loop is driven round and round and a
// dead end is waited at. Interact again sets the driver down on the nearest dry free ground. It takes
// hits like any building, shows its health and falls apart into its item at 0 hit points. In a
// two-player game the host's journeys are shown on the partner's copy: where it stands, its heading and
// the route it follows.
class objLocomotive : public parSpecialObject, public SyncedObjectState {
 public:
  // The user event that sets the local player down beside it.
  static constexpr int kLeave = 4;

  Path locoPath;
  // The direction asked for (0 right, 1 down, 2 left, 3 up), -1 for none; and the one last planned.
  int locoDirection = -1;
  int locoDirectionPrev = -1;
  bool locoActive = false;
  // Steps under way, for the smoke; never reset.
  int locoTimer = 0;
  // Steps until the next direction input is read.
  int inputCooldown = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnDraw() override;
  void OnHit() override;
  void OnUse() override;
  void OnUserEvent(int number) override;
  void OnDestroy() override;
  void OnCleanUp() override;
  bool DiesOfHitPoints() const override { return true; }

  // Whether the local player rides this one.
  bool Ridden() const;

  void write_to_buffer_of_synced_object(MessageWriter& writer) const override;
  void read_from_buffer_of_synced_object(MessageReader& reader, bool full) override;

  TILLWICK_FIELDS(objLocomotive, parSpecialObject, locoDirection, locoDirectionPrev, locoActive, locoTimer,
                  inputCooldown)

 private:
  void Plan();
  void Halt();
  void StartMovingSound();
  void StopMovingSound();
  void Puff();
  void Leave();
  // A driver whose locomotive goes from under them is seen again, and with `setDown` set down beside it.
  void Release(bool setDown);
  // Takes the cell it stands on in the solid grid.
  void HoldCell();
  // The host tells the partner where its locomotive now stands or goes.
  void Announce();
  // Whether it holds its cell in the solid grid, as it does while it stands with nobody aboard.
  bool holdsCell_ = false;
  std::optional<VoiceId> moving_;
};

// The locomotive's speed along the rails, in pixels a step, and its scale at rest.
inline constexpr double kLocomotiveSpeed = 2.25;
inline constexpr double kLocomotiveScale = 0.75;
