/*
 * Keeps the waiting rewards in one static vector, built on first use.
 */
#include "inventory/reward_queue.h"

std::vector<RewardRecord>& RewardQueue() {
  static std::vector<RewardRecord> queue;
  return queue;
}

void AddToQueue(RewardKind kind, int item) { RewardQueue().push_back({kind, item}); }
