#pragma once

#include "objects/placed/parSpecialObject.h"
#include "objects/placed/solved_state.h"

// The space towers' puzzles that pay out a seal, and their island cousins. The lights-out board is
// with the other pillars (pillars.h).

// A pillar with a cup on top. On an island each of four holds out for its gem (template "/"); in the
// graveyard tower each wants a thing the signs hint at, and the tower remembers what stands in them.
class objGemSocketPillar : public parSpecialObject, public SolvedState {
 public:
  // What stands in the cup, -4 for nothing.
  int socket = -4;
  // The item that solves this pillar, -4 until known.
  int solveableItem = -4;
  // Its place among the tower's sockets, 0 to 3.
  int number = 0;
  bool solved = false;

  void OnCreate() override;
  void OnStep() override;
  void OnUse() override;
  void OnHit() override;
  void OnDraw() override;
  void OnAlarm(int index) override;
  bool SavedSolved() const override { return solved; }
  int SavedSocket() const override { return socket; }
  void RestoreSolved(bool isSolved, int item) override;

  TILLWICK_FIELDS(objGemSocketPillar, parSpecialObject, socket, solveableItem, number, solved)

 private:
  // The cup's item falls out in front of the pillar; the tower forgets it.
  void DropSocket();
  void Solve();
};

// The gem each of the first four pictures of the socket pillar names, -4 past them.
int SocketGem(int frame);

// A terminal whose screen steps through pictures with each use; the snow tower's five pay its seal
// once each shows its right picture.
class objComputerTerminal : public parSpecialObject {
 public:
  // The picture that counts as right.
  int correctIndex = 0;

  void OnCreate() override;
  void OnUse() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objComputerTerminal, parSpecialObject, correctIndex)
};

// A picture set into a wall, a clue for the puzzle before it; the snow tower's shows what its terminals
// must show. It only hangs there.
class objMural : public Instance {
 public:
  TILLWICK_FIELDS(objMural, Instance)
};
