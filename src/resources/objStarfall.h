#pragma once

#include "engine/audio/audio.h"
#include "resources/resource_node.h"

// A landed star, two cells across: it hums and glows where it fell until it is mined for star
// fragments. Its landing strikes what stands close: nodes, enemies and critters within its radius die
// with their drops, those a little farther burn, and buildings under it fall. A building it touches
// later breaks it at once and takes a knock.
class objStarfall : public ResourceNode {
 public:
  double impactRadius = 32;
  double impactOuterRadius = 32 * 1.35;
  double impactDamage = 10;

  void OnCreate() override;
  void OnStep() override;
  void OnHit() override;
  void OnCollision(Instance& other) override;
  void OnDestroy() override;
  void OnCleanUp() override;
  // The strike of the landing, run once by the falling star as it lands.
  void Impact();

  TILLWICK_FIELDS(objStarfall, parNatural, impactRadius, impactOuterRadius, impactDamage)

 private:
  VoiceId audioLoop;
  double glowTime = 0;
};
