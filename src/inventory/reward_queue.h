#pragma once

#include <vector>

// Rewards waiting to be shown one at a time, newest first: gear and body upgrades in the item pop-up,
// and the spirit orb's allocation screen.
enum class RewardKind { ItemPopUp = 0, SpiritOrb = 1 };

struct RewardRecord {
  RewardKind kind = RewardKind::ItemPopUp;
  // kNoItem for the spirit orb screen.
  int item = -4;
  friend bool operator==(const RewardRecord&, const RewardRecord&) = default;
};

// Last in, first out: the back is shown next.
std::vector<RewardRecord>& RewardQueue();
void AddToQueue(RewardKind kind, int item);
