#pragma once

#include "objects/creatures/parEnemy.h"

// The weakest enemy of the islands: a jelly that breathes in place, drifts about and attacks by hopping
// onto the nearest player in an arc, hurting whoever it lands on. While a slime king lives every slime
// turns red and hops at the player from anywhere, faster and higher the more the king is hurt.
class objSlime : public parEnemy {
 public:
  double fricDelay = 0;
  double targetX = 0;
  double targetY = 0;
  // The hop: take-off and landing points, progress up to `length`, height above the ground.
  double start_x = 0;
  double start_y = 0;
  double target_x = 0;
  double target_y = 0;
  double timer = 0;
  double length = 0;
  double z = 0;
  bool grounded = true;
  double shadow_scale = 0.5;
  // Frames of the hit wobble left, and frames since the last take-off or hit.
  double hitDelayAnim = 0;
  double hitAnim = 0;

  void OnCreate() override;
  void OnDestroy() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnCollision(Instance& other) override;
  void OnHit() override;
  void OnDraw() override;

  // The height of a hop at its top, and how many steps of the hop pass in a frame: 32 and 1 without a
  // king, more as a living king loses its hit points.
  virtual double HopPeak() const;
  virtual double HopPace() const;

  TILLWICK_FIELDS(objSlime, parEnemy, fricDelay, targetX, targetY, start_x, start_y, target_x, target_y,
                  timer, length, z, grounded, shadow_scale, hitDelayAnim, hitAnim)

 protected:
  // The row of the enemy table this jelly reads.
  virtual Enemy Row() const { return Enemy::Slime; }
  // How far the jelly squashes: breathing, after a hit and at take-off, as x and y factors of `scale`.
  struct Squash {
    double breathe = 0.8;
    double hitX = 1.75;
    double hitY = 0.5;
    double airX = 2;
    double airY = 0.25;
  };
  virtual Squash Squashes() const { return {}; }
  // The pitch range of its jump and landing sounds.
  virtual double VoiceLow() const { return 0.9; }
  virtual double VoiceHigh() const { return 1.1; }
  // The slime: whether it may take off now, and how it does.
  virtual bool MayHop() const;
  virtual void StartHop();
  virtual void Land();
  virtual bool EngagesAnywhere() const;
  virtual SpriteId BodySprite() const;
  virtual bool Wanders() const { return true; }
  // The shadow below the body and the health bar below that, in pixels, and how the shadow widens.
  virtual void DrawShadow();
  virtual double BarBelow() const { return 10; }
  virtual bool DrawsFreeze() const { return true; }

 private:
  void Shape();
  void MoveAxis(bool vertical);
};

// How hurt the living slime king is, as its maximum over its hit points halved: 0.5 at full health,
// rising as it weakens; 0 while no king lives. A king at 0 hit points counts as worst hurt.
double SlimeKingRage();
