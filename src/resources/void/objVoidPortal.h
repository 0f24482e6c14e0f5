#pragma once

#include "engine/audio/audio.h"
#include "objects/placed/parStructure.h"

// The way into the void and from level to level: a swirling ring of two by two cells. The one the
// player builds on the island stays there and starts a new run at level 1 whenever it is used; the one
// that opens when a level is clear leads to the next level. Stepping in draws the player into the ring.
// It hums while it stands: an opening swell, then a loop, both fading with the player's distance.
class objVoidPortal : public parStructure {
 public:
  // Set while the player passes through: the clock of the level stops and the player takes no harm.
  bool transitioningThroughPortal = false;
  bool playedOpening = false;

  void OnCreate() override;
  void OnStep() override;
  void OnHit() override;
  void OnUse() override;
  void OnDraw() override;
  void OnCleanUp() override;

  TILLWICK_FIELDS(objVoidPortal, parStructure, transitioningThroughPortal, playedOpening)

 private:
  double Gain() const;
  VoiceId opening_;
  VoiceId loop_;
  double grow_ = 0;
};

// A portal is carrying the player through right now.
bool PortalBeingPassed();
