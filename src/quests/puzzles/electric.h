#pragma once

#include <vector>

#include "net/session/record_tails.h"
#include "objects/game_object.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parSpecialObject.h"
#include "objects/placed/solved_state.h"

// The electric machinery of the tomb, the desert tower and a few island lands. Electricity is a flag
// of the frame, `electrified`: the cube, electric spikes and a player under THUNDERBOUND carry it
// always, struck things hold it for a few frames (`hitByWatcher`), receptors catch it from whatever
// charged thing stands within 24 pixels, barriers sink while any of their triggers carries it, and the
// wires between them light up with their owners. Great receptors are the goals: on the islands each
// pays out on its first power, in the desert tower the seven that it needs must be powered together.
//
// Rooms wire the pieces by the ids of placed instances; a name that no live instance answers to counts
// as unpowered.

// The live thing of the world that `id` names, or nullptr (-4 and 0 name none).
GameObject* PowerSource(int id);
// Whether the thing that `id` names exists and carries power.
bool SourcePowered(int id);

// The pushable crate with a charged core. Blows push it away from the player, use pulls it closer;
// it slides until friction stops it, never into a wall or a shut barrier.
class objElectricCube : public parSpecialObject, public SyncedObjectState {
 public:
  double h = 0;
  double v = 0;
  double fric = 0.15;
  // The way the arrow over it points, a multiple of 45 degrees.
  double arrowAngle = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnHit() override;
  void OnUse() override;
  void OnDraw() override;

  void write_to_buffer_of_synced_object(MessageWriter& writer) const override;
  void read_from_buffer_of_synced_object(MessageReader& reader, bool initial) override;

  // One frame of sliding: the speeds lose their friction, then the crate moves pixel by pixel, up or
  // down first, edging round corners that it only clips.
  void Slide();

  TILLWICK_FIELDS(objElectricCube, parSpecialObject, h, v, fric, arrowAngle)

 private:
  // Whether its box at (atX, atY) would stand in a solid other than itself.
  bool BlockedAt(double atX, double atY) const;
  bool ShutBarrierAt(double atX, double atY) const;
  void Kick(double zoom);
  void PromptStep();
  void Contacts();
};

// A small receptor: a post with an orb that carries power while a charged creature or thing other than
// a receptor stands within 24 pixels of it, or while a strike holds it.
class objReceptor : public parObject {
 public:
  // The "on" sound has been played for the present spell of power.
  bool playedSound = false;

  void OnCreate() override;
  void OnStep() override;
  void OnAnimationEnd() override;

  TILLWICK_FIELDS(objReceptor, parObject, playedSound)

 private:
  bool PoweredByNeighbour() const;
};

// The great receptor, a puzzle's goal. Once solved it stays powered for good.
class objReceptorBig : public parSpecialObject, public SyncedObjectState, public SolvedState {
 public:
  bool solved = false;
  // One of those that the desert tower needs powered.
  bool spaceRequired = false;
  // Frames until the chests of an island solve drop in. The zone file keeps it, so a game saved in
  // between still pays them on load.
  double cooldown = 0;

  void OnCreate() override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnAnimationEnd() override;
  void OnHit() override;
  void OnDraw() override;

  void write_to_buffer_of_synced_object(MessageWriter& writer) const override;
  void read_from_buffer_of_synced_object(MessageReader& reader, bool initial) override;
  bool SavedSolved() const override { return solved; }
  void RestoreSolved(bool isSolved, int) override;

  TILLWICK_FIELDS(objReceptorBig, parSpecialObject, solved, spaceRequired, cooldown)

 private:
  void HitFeedback();
  void Solve();
  void SolveTogether();
};

// The sum that the desert tower's puzzle reads: +1 for each powered great receptor that it needs, -1
// for each other powered one. Seven means solved.
int GreatReceptorSum();

// A portcullis over one cell of floor that sinks while any of its triggers carries power. It holds
// its state in its frame: 0 fully up (shut), the last fully down (open). Creatures and beams pass it
// only fully down, the cube as soon as it has begun to sink; it never rises under the local player.
class objElectricBarrier : public GameObject {
 public:
  // The ids of the instances that power it.
  std::vector<double> triggers;
  double animTime = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnDraw() override;
  std::optional<bool> PassableFor(const Instance& mover) const override;

  bool Down() const;
  bool Up() const;

  TILLWICK_FIELDS(objElectricBarrier, GameObject, triggers, animTime)
};

// A piece of wire in the floor. It shows picture `imgIndex` dark and `electricIndex` lit while either
// owner carries power.
class objElectricityConnector : public Instance {
 public:
  int owner = -4;
  int owner2 = -4;
  int imgIndex = 0;
  int electricIndex = 7;

  void OnCreate() override;
  void OnStep() override;

  bool Lit() const;

  TILLWICK_FIELDS(objElectricityConnector, Instance, owner, owner2, imgIndex, electricIndex)
};

// Gaps between boxes within which power jumps, and within which a player or a cube is near.
inline constexpr double kReceptorReach = 24;
inline constexpr double kGreatReceptorReach = 32;
inline constexpr double kCubeReach = 32;
// How many great receptors the desert tower needs powered at once.
inline constexpr int kRequiredReceptors = 7;
