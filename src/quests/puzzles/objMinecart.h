#pragma once

#include <optional>

#include "engine/audio/audio.h"
#include "engine/runtime/paths/path.h"
#include "net/session/record_tails.h"
#include "objects/placed/parSpecialObject.h"

// A cart on fixed rails. A use sends it from the end it stands at to the other; the plain cart carries
// the player along, the laser cart carries a beam pointing straight up and no rider. A cart that runs
// into something on its rails bounces back to where it set off. Only the host starts carts; the
// partner's carts start when the host's do.
class objMinecart : public parSpecialObject, public SyncedObjectState {
 public:
  // The cart's own copy of its track; each finished ride turns it round in place.
  std::optional<Path> path;
  // The number of the track copied (path_assets.h), -4 until the layout gives one.
  int path_source_asset = -4;
  // The end of the current ride has been dealt with.
  bool pathUpdated = false;
  // It ran into something and is running back.
  bool hitObstacle = false;
  // Where the laser cart's beam ends this frame.
  double xDir = 0;
  double yDir = 0;

  void OnCreate() override;
  void OnRoomStart() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnHit() override;
  void OnUse() override;
  void OnDraw() override;
  void OnCleanUp() override;

  bool LaserCart() const;
  bool Moving() const { return pathFollow.speed != 0; }
  // 0 at the start of the track, 1 at its end.
  double PathPosition() const { return pathFollow.position; }
  // Whether the local player rides it.
  bool Ridden() const;

  void write_to_buffer_of_synced_object(MessageWriter& writer) const override;
  void read_from_buffer_of_synced_object(MessageReader& reader, bool initial) override;

  TILLWICK_FIELDS(objMinecart, parSpecialObject, path_source_asset, pathUpdated, hitObstacle, xDir, yDir)

 private:
  // Takes a copy of the source track if it has none yet; false when there is no track to take.
  bool TakeTrack();
  void BeginRide();
  void Release(double below, double zoomBack);
  void StopRumble();
  std::optional<VoiceId> loop_;
};

// Carts ride at this many pixels a frame.
inline constexpr double kMinecartSpeed = 2.25;
