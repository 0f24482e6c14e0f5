#pragma once

#include "engine/audio/audio.h"
#include "engine/runtime/instance.h"

// A falling star. It comes down the diagonal from the upper left for a few seconds, whistling louder as
// it nears, and lands on its point as a landed star that strikes everything close.
class objStarfallSpawner : public Instance {
 public:
  // The offset it starts from (half the room's height, upward and leftward) and the one it has now.
  double spawnStarting = 0;
  double spawnOffset = 0;
  // 0 as it appears, 1 as it lands.
  double spawnProgress = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnDraw() override;
  void OnCleanUp() override;

  TILLWICK_FIELDS(objStarfallSpawner, NoFields, spawnStarting, spawnOffset, spawnProgress)

 private:
  VoiceId spawnLoop;
};
