#pragma once

#include <vector>

#include "objects/creatures/parEnemy.h"
#include "ui/effects/trail.h"

// A hovering storm spirit of the dungeons. It never walks: when an ally stands in its own room it winds
// up for half a second, dashes at the ally, then dashes three times to random points of the room,
// hurting whoever it touches on the way. Outside a dungeon room it never attacks.
class objThunderSpirit : public parEnemy {
 public:
  // The goal of the current dash and the dashes still to come.
  double moveX = 0;
  double moveY = 0;
  int moves = 0;
  // Allies already hurt during this dash.
  std::vector<Ref<Instance>> targets;
  Trail trail;
  bool doAtk = false;
  double targetX = 0;
  double targetY = 0;

  void OnCreate() override;
  void OnAlarm(int index) override;
  void OnStep() override;
  void OnEndStep() override;
  void OnCollision(Instance& other) override;
  void OnHit() override;
  void OnDestroy() override;
  void OnDraw() override;
  bool PushesApart() const override { return false; }

  // The start of a combo at the target: the wind-up, the first goal, three dashes to come.
  void StartAttack();

  TILLWICK_FIELDS(objThunderSpirit, parEnemy, moveX, moveY, moves, doAtk, targetX, targetY)

 protected:
  // The row the body takes; the thunder spirit boss is a spirit of its own row.
  virtual Enemy Row() const { return Enemy::ThunderSpirit; }
};

// Frames of wind-up before the first dash, and the reach of the dashes round the room's centre.
inline constexpr double kSpiritWindUp = 30;
inline constexpr double kSpiritRoomReach = 48;
