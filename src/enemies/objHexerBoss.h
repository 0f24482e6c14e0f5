#pragma once

#include "enemies/objHexer.h"

// The dungeon boss of the crystal cave: a hexer twice the size that aims at the player wherever it
// is and, instead of a fan, sprays a volley of ice bolts one at a time at uneven intervals, each with
// the next angle and speed of two fixed tables, so that the volley scatters round the aim. Each quarter
// of its hit points lost adds five bolts to the volley. Frost neither stops its drift nor its volleys.
class objHexerBoss : public objHexer {
 public:
  // Bolts left in the current volley and where it stands in the two tables.
  int attacks = 0;
  int atkBoltAngleOffsetIndex = -1;
  int atkBoltSpeedIndex = -1;

  void OnCreate() override;
  void OnAlarm(int index) override;
  void OnHit() override;
  void OnDestroy() override;
  void OnDraw() override;

  // The bolts of a volley begun at this many hit points: 10, and 5 more for each quarter lost.
  int VolleySize() const;

  TILLWICK_FIELDS(objHexerBoss, objHexer, attacks, atkBoltAngleOffsetIndex, atkBoltSpeedIndex)

 protected:
  bool MayEngage() const override { return true; }
  void Fire() override;
  bool Look() override;
  double AimRange() const override;
  bool FrostHolds() const override { return false; }
  // One to three seconds between drifts.
  double WanderBase() const override { return 60; }
  double WanderSpread() const override { return 120; }
  Enemy Row() const override { return Enemy::HexerBoss; }

 private:
  void Bolt();
  void NextBoltIn();
};

// The two tables the volley walks through: every offset from 0 to 80 once, and thirty speeds.
inline constexpr int kHexerBossAngles[81] = {
    59, 29, 55, 50, 61, 43, 32, 75, 22, 27, 45, 10, 53, 2,  79, 80, 37, 18, 68, 63, 9,
    51, 49, 11, 76, 39, 47, 16, 46, 20, 48, 74, 15, 72, 56, 25, 64, 4,  19, 7,  77, 35,
    1,  17, 57, 70, 73, 21, 5,  3,  38, 34, 41, 78, 54, 42, 60, 58, 26, 8,  23, 66, 12,
    36, 30, 40, 28, 69, 62, 44, 33, 65, 6,  24, 13, 0,  31, 71, 52, 14, 67};
inline constexpr double kHexerBossSpeeds[30] = {1.25, 1.01, 1.95, 1.36, 2.07, 1.52, 1.21, 1.16, 0.77, 1.69,
                                                2.24, 2.12, 0.9,  1.56, 1.06, 1.76, 2.17, 1.2,  0.85, 1.58,
                                                2,    1.13, 1.85, 1.51, 1.23, 1.08, 1.65, 1.74, 1.34, 0.96};
