#pragma once

#include "content/item_ids.h"

// The state of a one-off puzzle piece that its zone file keeps with it: whether it has been solved, and
// the item in its socket for those that have one.
class SolvedState {
 public:
  virtual ~SolvedState() = default;
  virtual bool SavedSolved() const = 0;
  virtual int SavedSocket() const { return -4; }
  virtual void RestoreSolved(bool solved, int socket) = 0;
};

class Instance;

// Puzzle pieces solved by what strikes them: an arrow in flight, a sword's swing. The striker tells
// the piece before its ordinary hit.
class StrikeTarget {
 public:
  virtual ~StrikeTarget() = default;
  virtual void OnStruckBy(const Instance& striker) = 0;
};
