#pragma once

#include "objects/creatures/parEnemy.h"

// The night's walkers. A skeleton rises out of the ground, hunts the nearest player (and, unless
// animals are protected, livestock and buildings) along the path grid and strikes with a bone, or as a
// big skeleton with a sword; at daybreak it sinks back unless it is marked to survive the day. The
// archer rises the same way, keeps its distance and shoots arrows. Both are held back by the
// skeleton-only blocker.
class SkeletonBody : public parEnemy {
 public:
  bool survivesDay = false;
  // A chest falls where it dies.
  bool dropsChest = false;
  bool bigSkeleton = false;
  // The first begin step has run.
  bool init = false;
  SpriteId sprRise;

  void OnCreate() override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnAnimationEnd() override;

  // Whether the rise (or, at daybreak, the sinking) still shows.
  bool Rising() const { return Sprite() == sprRise; }

  TILLWICK_FIELDS(SkeletonBody, parEnemy, survivesDay, dropsChest, bigSkeleton, init)

 protected:
  // Whether its own path search runs on this machine.
  virtual bool DecidesHere() const = 0;
  virtual void FirstBeginStep() {}
  virtual void BeforePathfinding() {}
  // Its own pixel steps, vertical first, stopped by solids, skeleton blockers and water.
  void OwnMotion();
};

class objSkeleton : public SkeletonBody {
 public:
  void OnCreate() override;
  void OnEndStep() override;
  void OnAttack() override;
  void OnDestroy() override;
  void OnDraw() override;

  bool HoldsSword() const;

 protected:
  bool DecidesHere() const override;
  void FirstBeginStep() override;
  void BeforePathfinding() override;
};

class objSkeletonArcher : public SkeletonBody {
 public:
  void OnCreate() override;
  void OnEndStep() override;
  void OnAttack() override;
  void OnHit() override;
  void OnDestroy() override;
  void OnDraw() override;

 protected:
  bool DecidesHere() const override { return true; }
};

// The archer's arrow: straight at 5 pixels a frame, through enemies, familiars and bugs, into the
// first player, animal or building it meets.
class objSkeletonArrow : public parZOZavObject {
 public:
  double arrowDirection = 0;
  double scaleAnim = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnDestroy() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objSkeletonArrow, parZOZavObject, arrowDirection, scaleAnim)
};

// A blocker that rooms place to keep skeletons on their ground; it goes when the player comes near.
class objSkellieCollision : public Instance {
 public:
  void OnCreate() override;
  void OnStep() override;
};

// The reach of a skeleton's bone and a big skeleton's sword, and the big one's numbers.
inline constexpr double kSkeletonReach = 24;
inline constexpr double kSkeletonSwordReach = 48;
inline constexpr double kBigSkeletonHp = 30;
