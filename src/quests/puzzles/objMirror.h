#pragma once

#include "net/session/record_tails.h"
#include "objects/placed/parSpecialObject.h"

// A crystal on a turntable. Lit by a beam, it sends the beam on the way its crystal points; a use turns
// it a quarter to the left. It cannot be broken, and ice never takes hold of it. Both players see the
// same angle: the host sends every turn of its own.
class objMirror : public parSpecialObject, public SyncedObjectState {
 public:
  // Where the crystal turns to; it only ever grows by 90.
  double angleTo = 0;
  // Where the crystal points now, easing toward `angleTo`; the beam leaves this way.
  double shownAngle = 0;
  // Where this frame's beam ends.
  double xDir = 0;
  double yDir = 0;
  // Frames before another use can turn it.
  double turnLock = 0;
  // Turned since the host last told the partner.
  bool netDirty = false;

  void OnCreate() override;
  void OnRoomStart() override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnHit() override;
  void OnUse() override;
  void OnDraw() override;

  // Lit this frame by some beam.
  bool Lit() const { return reflectLaser > 0; }

  void write_to_buffer_of_synced_object(MessageWriter& writer) const override;
  void read_from_buffer_of_synced_object(MessageReader& reader, bool initial) override;

  TILLWICK_FIELDS(objMirror, parSpecialObject, angleTo, shownAngle, xDir, yDir, turnLock, netDirty)

 private:
  void TakePlacedAngle();
  bool placed_ = false;
};

// The feedback of a puzzle piece that shrugs off a blow: a stony knock, a small shake, a squash, a
// flash and a ring of sparks.
void PuzzleHitFeedback(parObject& piece);
