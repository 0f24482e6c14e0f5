#pragma once

#include "enemies/ambling_boss.h"

// The dungeon boss of the fire temple: a great winged demon that waits unseen while its room is still
// under fog, then stalks about and every ten seconds yells, launching one or two floating skulls at
// the player and, from half its hit points on, calling up a demon as well. Hits sometimes make it yell
// at once.
class objDemonBoss : public AmblingBoss {
 public:
  void OnCreate() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnAlarm(int index) override;
  void OnAnimationEnd() override;
  void OnHit() override;
  void OnDestroy() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objDemonBoss, AmblingBoss)

 private:
  void Yell();
  bool Hidden() const;
};
