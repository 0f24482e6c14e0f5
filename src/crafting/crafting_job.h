#pragma once

#include <limits>
#include <vector>

#include "content/item.h"

// Every crafting station holds at most one job: an item and the units still to make, or an endless job
// that pays for one unit after another while the materials last. The world loop ticks every job once
// every 20 frames, on screen or off; a finished unit drops at the station's feet.

class parStructure;

// How many times a recipe can be paid from what the player owns, and the recipe itself; unbounded for
// an empty recipe.
struct CraftAmount {
  double times = std::numeric_limits<double>::infinity();
  std::vector<RecipeRow> recipe;
};
CraftAmount GetItemMaxCraftAmount(int item);
// The same for a structure's building cost as the player pays it now: inflated, cut by skills and
// halved under the builder's buff.
CraftAmount GetStructureMaxCraftAmount(int structure);

// What the crafting menu does: cancels the station's job, pays `quantity` recipes of `item` (one for an
// endless job) and sets the new job. False, changing nothing, when the player cannot pay.
bool StartCraftingJob(parStructure& station, int item, int quantity, bool endless);
// Drops the materials of the units still queued at the station and leaves it idle.
void CancelCraftingJob(parStructure& station);

// True while some structure is making `item` or one lies on the ground.
bool ItemIsBeingCrafted(int item);

// One station's job tick: builder scroll, endless refill, fuel, then progress and completion.
void HandleCrafting(parStructure& station);
// One nuclear structure's fuel tick: spends running time while its job runs and loads the next cell.
void HandleFuelCells(parStructure& structure);

// The object tick of the world loop's phase 18: every producing structure, culled ones woken for it,
// runs its job tick, and every structure's builder scroll runs down.
void CraftingTick();
