#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "content/item_ids.h"

// The museum's game-wide progress: eight bundles, each asking for a fixed list of items in fixed
// counts. Column b of the grid is bundle b: rows 0 to 9 the counts donated to each entry, row 10 set
// once the bundle is complete, row 11 once its chest has been opened. A new game clears it; the save
// keeps it with the game-wide state.
inline constexpr int kMuseumBundles = 8;
inline constexpr int kMuseumEntries = 10;
inline constexpr int kMuseumCompleteRow = 10;
inline constexpr int kMuseumCollectedRow = 11;
inline constexpr int kMuseumRows = 12;

using MuseumGrid = std::array<std::array<int, kMuseumRows>, kMuseumBundles>;

struct MuseumEntrySpec {
  Item item;
  int need;
};

struct MuseumBundleSpec {
  std::string_view nameKey;
  // The frame of the bundle sprite that pictures it.
  int frame;
  std::vector<MuseumEntrySpec> entries;
  // The feat the bundle's first completion unlocks.
  int feat;
};

// The eight bundles in column order.
const std::array<MuseumBundleSpec, kMuseumBundles>& MuseumBundleSpecs();

// The grid of the running game.
MuseumGrid& TheMuseum();
// Back to a new game's grid.
void ResetMuseum();

// The donated count of an entry; 0 outside the grid.
int MuseumDonated(int bundle, int entry);
// The entry of `bundle` that asks for `item`: the last such one, or -1.
int MuseumEntryFor(int bundle, int item);
// Whether every entry of the bundle has reached its need.
bool MuseumBundleFilled(int bundle);
bool MuseumBundleComplete(int bundle);
bool MuseumBundleCollected(int bundle);
// How many bundles are marked complete.
int MuseumCompleteCount();
// The bundle's chest was opened.
void MuseumMarkCollected(int bundle);

// One unit of `item` given to `bundle`; false, changing nothing, for an item the bundle does not ask
// for or whose entry is full. Removes nothing from the player: the caller does.
bool MuseumDonate(int bundle, int item);

// The grid as a save carries it, and back: counts are clamped to their entry's need, and a save of
// fewer bundles or rows leaves the rest at zero.
struct MuseumSaved {
  std::vector<double> counts;
  bool complete = false;
  bool collected = false;
};
std::vector<MuseumSaved> MuseumToSave(const MuseumGrid& grid);
MuseumGrid MuseumFromSave(const std::vector<MuseumSaved>& saved);
