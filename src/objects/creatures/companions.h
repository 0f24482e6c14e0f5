#pragma once

#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/runtime/ref.h"
#include "objects/creatures/parFamiliar.h"
#include "objects/creatures/parPathfind.h"

// The two companions that follow the local player. A droid hovers behind the player and does the small
// jobs the droid dispatcher hands it: a laser at resources and enemies, fetching ground items, emptying
// fish traps, opening small chests and tending animals. The pet walks at the player's heels, fetches
// what lies about and sits when told to.

// One droid identity: its label (empty for the built-in ones), its look and its beam colour.
struct DroidIdentity {
  std::string label;
  int frame = 0;
  Color color = colors::kWhite;
};
const DroidIdentity& DroidIdentityOf(int droidId);

class objDroid : public parFamiliar {
 public:
  enum Mode { kFollow = 0, kAttack = 1, kCollect = 2, kFishTrap = 3, kChest = 4, kAnimal = 5 };
  int droidId = 0;
  Ref<Instance> following;
  bool teleport_to_player = false;
  double followDisX = 0;
  double followDisY = 0;
  Ref<Instance> target;
  int targetMode = kFollow;
  Ref<Instance> laserTarget;
  bool laserHit = false;
  double laserAlpha = 0;
  double laserAlphaTarget = 0;

  void OnCreate() override;
  void OnEndStep() override;
  void OnDraw() override;
  void OnAlarm(int index) override;
  void OnCollision(Instance& other) override;
  bool PushesApart() const override { return false; }
  // The job ends: back to following, nothing aimed at.
  void DropTarget();
  void Sparkle();

  TILLWICK_FIELDS(objDroid, parFamiliar, droidId, following, teleport_to_player, followDisX, followDisY,
                  target, targetMode, laserTarget, laserHit, laserAlpha, laserAlphaTarget)
};

class objPet : public parPathfind {
 public:
  int petType = 0;
  bool moveActive = false;
  // 0 west, 1 down, 2 east, 3 up; 270 at first, which shows the down idle sprite.
  int moveDirection = 270;
  bool moveSitting = false;
  double stuckTimer = 0;

  void OnCreate() override;
  void OnEndStep() override;
  void OnDraw() override;
  void OnUse() override;
  void OnAttack() override;
  void OnStateChanged() override;
  bool PushesApart() const override { return false; }
  // The kind's look: the six sprites by name, or nothing for kind 0.
  void ChooseLook();

  TILLWICK_FIELDS(objPet, parPathfind, petType, moveActive, moveDirection, moveSitting, stuckTimer)

 private:
  SpriteId looks_[6];
};

// The pet kinds' names, index 0 the empty one.
const char* PetKindName(int kind);
// The kind a new pet takes: the hidden switch when it names one (limited to 1 to 5), else the saved kind.
int PetKindChosen(int savedKind, double pickAFriend);

// Makes the companions of a room that has just started: a droid for every droid the player owns and has
// not assigned, and in the island room the pet once the skill is learned. Of more than one pet a loaded
// zone may hold, the first is kept.
void MakeCompanions();
// Two pets can only come of an old fault: the first stays, the others go.
void KeepOnePet();
// A new droid of the identity, following the local player.
void SpawnDroid(int droidId);
