#pragma once

#include <functional>

#include "content/item_ids.h"

class Instance;

// Dropping items into the world as ground items. Callers always pass the instance the drop comes from:
// in a two-player game a networked instance drops only on the machine allowed to drop for it.
struct DropOptions {
  // Straight into the inventory rather than onto the ground.
  bool collectAtOnce = false;
  // Past the two-player gate.
  bool forced = false;
};

using DropMaker = std::function<void(Instance& caller, Item item, int count, const DropOptions& options)>;

// Drops `count` of `item` at the caller.
void DropItem(Instance& caller, Item item, int count, const DropOptions& options = {});
// The inventory makes the ground items through this.
void SetDropMaker(DropMaker maker);
