#pragma once

#include "objects/creatures/parPathfind.h"

// Harmless creatures: bugs that can be bottled, and the livestock. They keep living while menus are
// open, leave a white ghost and their experience when they die (none when an enemy killed them), and go
// without a trace when they fade away (`disappear`).
class parCritter : public parPathfind {
 public:
  bool killedByEnemy = false;

  void OnCreate() override;
  void OnDestroy() override;

  TILLWICK_FIELDS(parCritter, parPathfind, killedByEnemy)
};
