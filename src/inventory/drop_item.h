#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "content/item_ids.h"
#include "engine/base/math.h"
#include "engine/runtime/ref.h"

class Instance;
class parResource;

// Dropping items into the world as ground items. Callers always pass the instance the drop comes from:
// in a two-player game a networked instance drops only on the machine allowed to drop for it. Drops
// that no destruction of the caller caused (a cancelled job, a display case, a shovel find, a full
// bag) are forced past that gate, or the second player's would vanish.
struct DropOptions {
  // The ground items pick themselves up as soon as they land; off screen, at once.
  bool collectAtOnce = false;
  // Past the two-player gate.
  bool forced = false;
  // Where the drop starts; the caller's position when empty.
  std::optional<Vec2> at;
  // Where a single stack lands; a random point just in front of the start when empty.
  std::optional<Vec2> landing;
  // The point that the items land close around, when not just in front of the start: a drop of several
  // kinds at once gives each kind its own patch of ground, so that their piles and counts do not lie
  // over one another.
  std::optional<Vec2> around;
};

// Drops `count` of `item` at the caller and returns the ground items made. Small drops come out as
// single items; large ones, or any drop while the ground is crowded, as one stack. Off screen, a drop
// joins a ground item of the same item lying there instead of making a new one.
std::vector<Ref<parResource>> DropItem(Instance& caller, Item item, int count,
                                       const DropOptions& options = {});

// Told of every drop as it is asked for, before the two-player gate decides on it: what counts drops
// (the tests of the stations that make them) watches here. One watcher at a time; empty for none.
using DropWatcher = std::function<void(Instance& caller, Item item, int count, const DropOptions& options)>;
void SetDropWatcher(DropWatcher watcher);

// A random landing point just in front of (x, y), at most 16 pixels away on each axis.
Vec2 DefaultLandingPoint(double x, double y);

// `kinds` points evenly spaced on a ring around (x, y), one for each kind of a drop of several kinds,
// far enough apart that their piles and counts stay clear of one another; the first lies above.
std::vector<Vec2> DropPatches(double x, double y, int kinds);

// Drops each of several kinds from the caller onto its own patch around it (a boss's loot).
void DropSpread(Instance& caller, const std::vector<std::pair<Item, int>>& drops);
