#pragma once

#include "objects/placed/parStructure.h"
#include "objects/placed/solved_state.h"

// The display case: a glass case on a wooden stand that holds one item for show. Using it empty opens
// the socket picker; using it while it holds something gives that back.
class objDisplayCase : public parStructure, public SolvedState {
 public:
  int socket = -4;

  // Its zone row keeps what it holds.
  bool SavedSolved() const override { return false; }
  int SavedSocket() const override { return socket; }
  void RestoreSolved(bool, int item) override { socket = item; }

  void OnCreate() override;
  void OnHit() override;
  void OnUse() override;
  void OnDestroy() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objDisplayCase, parStructure, socket)
};
