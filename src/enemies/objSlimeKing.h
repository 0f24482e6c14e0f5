#pragma once

#include "enemies/objSlime.h"

// The island boss of the slime sigil: a slime half as large again that hops at the nearest player
// wherever it is, crushes the players and objects under its landings and sometimes leaves a ring of
// five slimes where it lands. The more it is hurt, the faster, higher and more often it hops. While it
// lives every slime turns red and joins the attack.
class objSlimeKing : public objSlime {
 public:
  // The player's deaths when the king came; five more and it leaves the island.
  double deaths = 0;

  void OnCreate() override;
  void OnDestroy() override;
  void OnHit() override;
  bool FreezeOnlySlows() const override { return true; }

  double HopPeak() const override;
  double HopPace() const override;

  TILLWICK_FIELDS(objSlimeKing, objSlime, deaths)

 protected:
  Enemy Row() const override { return Enemy::SlimeKing; }
  Squash Squashes() const override {
    return {.breathe = 0.8, .hitX = 1.25, .hitY = 0.75, .airX = 1.5, .airY = 0.75};
  }
  double VoiceLow() const override { return 0.7; }
  double VoiceHigh() const override { return 0.9; }
  bool MayHop() const override;
  void StartHop() override;
  void Land() override;
  bool EngagesAnywhere() const override { return true; }
  SpriteId BodySprite() const override;
  bool Wanders() const override { return false; }
  void DrawShadow() override;
  double BarBelow() const override { return 20; }
  bool DrawsFreeze() const override { return false; }

 private:
  // Half the maximum over the hit points: 0.5 at full health, 5 at a tenth; capped for a king at none.
  double Rage() const;
  void Crush();
  void RingOfSlimes();
};
