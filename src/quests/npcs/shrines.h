#pragma once

#include "engine/runtime/ref.h"
#include "objects/placed/parObject.h"
#include "objects/placed/solved_state.h"
#include "ui/par_menu.h"

// The islands' one-off landmarks, each with a small rule of its own. Hits never harm them: they ring,
// shake and flash, and only the obliterator takes them down.

// The druid's great tree, the door to the room inside it: entered from below, at the door.
class objDruidTree : public parObject {
 public:
  bool DiesOfHitPoints() const override { return false; }
  void OnCreate() override;
  void OnStep() override;
  void OnHit() override {}
  void OnUse() override;
  void OnDraw() override;
  // How far the Interact prompt has grown, 0 to 1; it grows while the tree may be entered.
  double Prompt() const { return prompt_; }

 private:
  double prompt_ = 0;
  bool promptSound_ = false;
};

// The shared hit of the statues, the bookcase and the portal.
class parShrine : public parObject {
 public:
  bool DiesOfHitPoints() const override { return false; }
  void OnHit() override;
  // The portal cannot be taken down.
  virtual bool Obliterable() const { return true; }
  virtual void BeforeObliterated() {}
  void OnDraw() override;
};

// Solved by an arrow or an ice bolt flying straight up into it.
class objEyeStatue : public parShrine, public SolvedState, public StrikeTarget {
 public:
  bool solved = false;

  void OnCreate() override;
  void OnStruckBy(const Instance& striker) override;
  bool SavedSolved() const override { return solved; }
  void RestoreSolved(bool isSolved, int) override { solved = isSolved; }

  TILLWICK_FIELDS(objEyeStatue, parShrine, solved)
};

// Solved by a sword's swing at night; its carvings glow after dark.
class objPictographMonolith : public parShrine, public SolvedState, public StrikeTarget {
 public:
  bool solved = false;

  void OnCreate() override;
  void OnStruckBy(const Instance& striker) override;
  void OnDraw() override;
  bool SavedSolved() const override { return solved; }
  void RestoreSolved(bool isSolved, int) override { solved = isSolved; }

  TILLWICK_FIELDS(objPictographMonolith, parShrine, solved)
};

// Takes one item in its cup; a rerudubloom wakes it.
class objSleepingStatue : public parShrine, public SolvedState {
 public:
  bool solved = false;
  int socket = -4;

  void OnCreate() override;
  void OnStep() override;
  void OnUse() override;
  void OnDraw() override;
  void BeforeObliterated() override;
  bool SavedSolved() const override { return solved; }
  int SavedSocket() const override { return socket; }
  void RestoreSolved(bool isSolved, int item) override;

  TILLWICK_FIELDS(objSleepingStatue, parShrine, solved, socket)
};

// Gives a free scroll, then rests for five minutes of play.
class objBookcase : public parShrine {
 public:
  void OnCreate() override;
  void OnHit() override;
  void OnUse() override;
};

// Takes a one-time offering of 9999 jelly.
class objSlimePortal : public parShrine {
 public:
  void OnCreate() override;
  void OnEndStep() override;
  void OnUse() override;
  void OnDraw() override;
  bool Obliterable() const override { return false; }
};
