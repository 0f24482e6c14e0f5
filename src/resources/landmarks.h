#pragma once

#include "objects/placed/parObject.h"
#include "objects/placed/parStructure.h"

// The landmarks that the land templates raise and the shrine that the player builds. The obelisk grants
// its biome's buff, the blood altar and the shrine open the choice of two boons, and the fairy pond
// keeps a few fairies about. None of them dies of hit points; only the obliterator takes one down.

class objObelisk : public parObject {
 public:
  int buff = -1;
  Color useColor;

  void OnCreate() override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnHit() override;
  void OnUse() override;
  void OnAnimationEnd() override;
  void OnDraw() override;
  bool DiesOfHitPoints() const override { return false; }

  TILLWICK_FIELDS(objObelisk, parObject, buff)
};

class objBloodAltar : public parObject {
 public:
  void OnCreate() override;
  void OnStep() override;
  void OnHit() override;
  void OnUse() override;
  bool DiesOfHitPoints() const override { return false; }
};

class objFairyPond : public parObject {
 public:
  void OnCreate() override;
  void OnStep() override;
  void OnAlarm(int index) override;
  bool DiesOfHitPoints() const override { return false; }
};

class objShrine : public parStructure {
 public:
  double cooldown = 0;
  bool crystalActive = true;
  double crystalAnim = 0;
  double crystalHover = 24;

  void OnCreate() override;
  void OnStep() override;
  void OnHit() override;
  void OnUse() override;
  void OnMachineTick() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objShrine, parStructure, cooldown, crystalActive, crystalAnim, crystalHover)
};

// Whether any obelisk buff runs, twins counted: one obelisk buff at a time.
bool ObeliskBuffRunning();
