#pragma once

#include <string>

#include "objects/placed/parStructure.h"

// The bank mints coins on its own, one every ten seconds at efficiency 1, and keeps them until the
// player comes to collect: using it drops the whole store at its feet. A droid working there doubles
// the rate and a builder's scroll speeds it up eightfold more while it lasts. Every coin any bank mints
// also counts in the game's total of bank coins, which is never lowered. The store lives in the job
// fields: crafting[1] is the count, craftingTimer the progress to the next coin; the bank never has a
// job, so crafting[0] stays empty. Broken, it drops what it held after its own materials.
class objBank : public parStructure {
 public:
  static constexpr double kCoinFrames = 600;

  // "x" and the count, as shown under the coin clock.
  std::string craftingText = "x0";

  void OnCreate() override;
  void OnAlarm(int index) override;
  void OnStep() override;
  void OnHit() override;
  void OnUse() override;
  void OnDestroy() override;
  void OnDraw() override;
  void OnMachineTick() override;

  int Stored() const { return crafting[1]; }

  TILLWICK_FIELDS(objBank, parStructure, craftingText)

 private:
  void RefreshLabel();
};
