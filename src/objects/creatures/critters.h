#pragma once

#include "content/item_ids.h"
#include "engine/base/color.h"
#include "objects/creatures/parCritter.h"

// The five bugs of the island. They drift about in short impulses, over land only: the flyers pass
// over solids but never over water, the beetle walks like any creature. A bottle catches them into an
// item of their own; the fairy can also be used where it floats to heal the player, and torch bugs
// fade away at dawn.
class BugBody : public parCritter {
 public:
  double moveH = 0;
  double moveV = 0;
  double fricDelay = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnDraw() override;
  void OnUserEvent(int number) override;
  // The capture by a bottle: the bottled bug, a puff, the bug gone.
  void Capture();

  TILLWICK_FIELDS(BugBody, parCritter, moveH, moveV, fricDelay)

 protected:
  struct Look {
    Item bottled;
    double bobPeriod;
    // Glow scale (0 for none), colour and opacity; the torch bug's follows its own opacity.
    double glowScale;
    Color glowColor;
    double glowAlpha;
    double shadowX;
    Color puff;
  };
  virtual Look Looks() const = 0;
  virtual bool Flies() const { return true; }
  // The impulse speed range, in multiples of the top speed.
  virtual double ImpulseLow() const { return 2; }
  virtual double ImpulseHigh() const { return 4; }
  void Bob();
  void Fly();
  void Puff(Color color);
};

class objFairy : public BugBody {
 public:
  void OnCreate() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnUse() override;
  void OnDraw() override;

 protected:
  Look Looks() const override;
};

class objTorchBug : public BugBody {
 public:
  // Set by the creature tick once it has faded out at dawn.
  bool kill = false;
  void OnCreate() override;
  void OnBeginStep() override;
  void OnStep() override;
  TILLWICK_FIELDS(objTorchBug, BugBody, kill)

 protected:
  Look Looks() const override;
};

class objButterfly : public BugBody {
 public:
  void OnCreate() override;

 protected:
  Look Looks() const override;
};

class objDeathMoth : public BugBody {
 public:
  void OnCreate() override;

 protected:
  Look Looks() const override;
};

class objBeetle : public BugBody {
 public:
  void OnCreate() override;
  void OnEndStep() override;

 protected:
  Look Looks() const override;
  bool Flies() const override { return false; }
  double ImpulseLow() const override { return 1; }
  double ImpulseHigh() const override { return 2; }
};

// The torch bug's share of the creature tick, every 20 frames: at dawn and by day it fades by 0.05 and
// is marked to go once gone. True when it has faded out.
bool HandleTorchBugs(objTorchBug& bug);
// Whether a bug at (x, y) is over land: the creatures' water test, which finds water only on the island.
bool BugLandAt(double x, double y);
