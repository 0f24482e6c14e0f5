#pragma once

#include "objects/creatures/parEnemy.h"

// The melee enemy of the volcano lands: a red imp that chases along the path grid and claws at close
// range. Its strike winds up with the attack count, so its claws rise frame by frame before each blow.
// Each machine runs its own demon; only hits and deaths are shared.
class objDemon : public parEnemy {
 public:
  void OnCreate() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnAttack() override;
  void OnDestroy() override;
  void OnDraw() override;
};

// The frame of the walk that shows a demon standing still.
inline constexpr int kDemonStandFrame = 5;
