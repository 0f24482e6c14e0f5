#pragma once

#include <array>
#include <vector>

#include "engine/runtime/ref.h"
#include "objects/placed/parStructure.h"
#include "ui/par_menu.h"

// The slot machine: a structure that takes coins for a game of three reels. The price is fixed when the
// machine is made, less with the bargain skill. Using it pays the price and opens the reels over the
// whole screen.
class objSlotMachine : public parStructure {
 public:
  static constexpr int kPrice = 100;

  int cost = kPrice;

  void OnCreate() override;
  void OnHit() override;
  void OnUse() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objSlotMachine, parStructure, cost)
};

// The price of a game for a machine made now.
int SlotMachinePrice();

// The seven items the reels show: coin, the four gems, one material and one consumable.
std::vector<int> SlotPrizePool();

// What one stop does to the game's result. `stop` is 0 to 2; `reels` the items the reels show after
// the stop; `match` and `prize` the result so far, updated in place. Returns the pitch of the stop's
// sound, negative for the losing sound.
double SlotStop(int stop, const std::array<int, 3>& reels, int& match, int& prize);

// One game of the reels: they change together, slower as fewer run, and each press stops the next
// one. Reels 1 and 2 or 1 and 3 alike win two of the item, 2 and 3 alike win three. Closing saves the
// game and then drops the prize, so that a prize is never lost by quitting before the next save.
class objSlots : public parMenu {
 public:
  Ref<objSlotMachine> owner;
  int selected = 0;
  std::vector<int> prizePool;
  // Per reel: the item shown, the drawn scale, flash frames, frames since it changed.
  std::array<int, 3> shown{};
  std::array<double, 3> drawnScale{};
  std::array<double, 3> reelFlash{};
  std::array<double, 3> reelPop{};
  double slotSpd = 12;
  int match = 0;
  int prize = -4;
  double interact_X = 0;
  double interact_Y = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnDestroy() override;
  void OnGui() override;

  TILLWICK_FIELDS(objSlots, parMenu, owner, selected, shown, slotSpd, match, prize, interact_X, interact_Y)

 private:
  bool StopPressed() const;
  void Stop();
  void Spin();
};
