#pragma once

#include "objects/placed/parStructure.h"

// The lighthouse: a striped tower with a lamp that raises every yield gathered within its reach by
// half; several that reach one place multiply. It has no tick of its own: whatever counts a yield asks
// the lighthouses (crafting/lighthouse_reach.h), which this kind lists, sleeping ones too.
class objLighthouse : public parStructure {
 public:
  double aoe = 150;
  // The opacity of its reach as the world shows it round the tower.
  double aoeAlpha = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnHit() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objLighthouse, parStructure, aoe, aoeAlpha)
};

// Connects the lighthouse kind to the yield rules; the game's start calls it once.
void InstallLighthouseSource();
