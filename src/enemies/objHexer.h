#pragma once

#include "objects/creatures/parEnemy.h"

// The drifting casters: they float about at random whether or not anyone is near, aim at the nearer
// player within 192 pixels and fire on a fixed rhythm. The hexer throws a fan of five ice bolts from its
// staff; the floating skull reuses the aim, the drift and the pixel steps with its own fire.
// How near a player must come for a caster to aim, between boxes.
inline constexpr double kCasterRange = 192;

class DriftCaster : public parEnemy {
 public:
  double fricDelay = 0;
  // Where the aimed-at player stood at the last decision; -1 and -1 for none.
  double targetX = -1;
  double targetY = -1;
  // Set by the owning machine when it fires, for the partner's machine to fire as well.
  bool doAtk = false;

  void OnCreate() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnHit() override;
  bool PushesApart() const override { return false; }

  bool HasTarget() const { return targetX != -1 || targetY != -1; }

  TILLWICK_FIELDS(DriftCaster, parEnemy, fricDelay, targetX, targetY, doAtk)

 protected:
  // Whether it may aim and fire now, besides being unfrozen with a target.
  virtual bool MayEngage() const = 0;
  // Turns toward the target before the firing decision.
  virtual void Face() = 0;
  virtual void Fire() = 0;
  // While it may not fire.
  virtual void Rest() {}
  // Frames between drifts: the base, and the random part below `WanderSpread`, as long as the base unless
  // told otherwise.
  virtual double WanderBase() const = 0;
  virtual double WanderSpread() const { return WanderBase(); }
  // Its own status look, before the motion; false when it died.
  virtual bool Look() = 0;
  // Whether a place blocks its drift.
  virtual bool Blocked(double atX, double atY) const;
  // A block met during the drift.
  virtual void MetBlock() {}
  // How far away it aims at a player, between boxes; how frost holds it.
  virtual double AimRange() const { return kCasterRange; }
  virtual bool FrostHolds() const { return true; }

 private:
  void ChooseTarget();
  void Wander();
};

class objHexer : public DriftCaster {
 public:
  double staffAngle = 0;
  double staffFlash = 60;
  // One of the four hexers of a challenge: the last of them to die leaves a chest.
  bool dropsChest = false;

  void OnCreate() override;
  void OnDestroy() override;
  void OnDraw() override;

  // Where the staff's tip is, from where the bolts leave.
  double TipX() const;
  double TipY() const;

  TILLWICK_FIELDS(objHexer, DriftCaster, staffAngle, staffFlash, dropsChest)

 protected:
  bool MayEngage() const override;
  void Face() override;
  void Fire() override;
  void Rest() override;
  double WanderBase() const override { return 120; }
  bool Look() override;
  // The row the body takes; the hexer boss is a hexer of its own row.
  virtual Enemy Row() const { return Enemy::Hexer; }
};

// The fan of the hexer's volley, in degrees round its aim.
inline constexpr double kHexerFan[] = {-35, -15, 0, 15, 35};

// A flaming skull that drifts like a hexer and throws a ring of six fireballs when a player comes
// near, menus or not. Its drift stops at dungeon doorways, and fire does not hurt it. A boss may launch
// it: it then glides out along a direction, slowing until it stops or meets a wall.
class objFloatingSkull : public DriftCaster {
 public:
  double glideSpeed = 0;
  double glideDirection = 0;

  void OnCreate() override;
  void OnDestroy() override;
  void OnDraw() override;
  // Burning runs down without taking hit points.
  void OnBurnTick() override;

  TILLWICK_FIELDS(objFloatingSkull, DriftCaster, glideSpeed, glideDirection)

 protected:
  bool MayEngage() const override { return true; }
  void Face() override;
  void Fire() override;
  double WanderBase() const override { return 180; }
  bool Look() override;
  bool Blocked(double atX, double atY) const override;
  void MetBlock() override { glideSpeed = 0; }
};

// The skull's fire leaves from its middle, this high above its feet.
inline constexpr double kSkullMouth = 12;
