#pragma once

#include "enemies/ambling_boss.h"
#include "engine/audio/audio.h"
#include "engine/runtime/ref.h"
#include "objects/game_object.h"

// The island boss of the skull sigil: a tall crowned skeleton that climbs out of the ground, ambles
// half a pixel a frame in random directions, hurls its great bone at the player, which flies out,
// turns and comes back to be caught, and every 8 to 15 seconds raises its arms and calls up skeletons,
// archers and floating skulls round itself. A hit sometimes makes it throw at once.
class objSkeletonKing : public AmblingBoss {
 public:
  // The player's deaths when the king came; five more and it leaves the island.
  double deaths = 0;
  bool hasBoomerang = true;

  void OnCreate() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnAlarm(int index) override;
  void OnAnimationEnd() override;
  void OnHit() override;
  void OnDestroy() override;
  void OnDraw() override;

  // Takes the boomerang back: the catch squashes the king and arms the next throw.
  void Catch();

  TILLWICK_FIELDS(objSkeletonKing, AmblingBoss, deaths, hasBoomerang)

 private:
  void Throw();
  void Summon();
};

// The king's bone in flight: out in a straight line, faster and faster, for five seconds or to the
// room's edge, then home on the first king at the speed it reached. It strikes each creature and
// structure once a leg, and the player with four hearts.
class objSkeletonBoomerang : public GameObject {
 public:
  double speed = 1;
  double heading = 0;
  double returnTimer = 300;
  bool clearedList = false;
  double scaleAnim = 0;
  double spin = 0;
  std::vector<Ref<Instance>> targets;
  VoiceId boomerangSound;

  void OnCreate() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnDestroy() override;
  void OnCleanUp() override;
  void OnDraw() override;

  bool Returning() const { return returnTimer <= 0; }

  TILLWICK_FIELDS(objSkeletonBoomerang, GameObject, speed, heading, returnTimer, clearedList, scaleAnim, spin)

 private:
  void Strike();
  bool Struck(const Instance& instance) const;
};
