/*
 * Holds the fixed table of what each bundle asks for, and the functions that read and change the
 * running game's grid of donations. The two are tied by position alone: entry i of a bundle's list
 * is counted in row i of its column, so reordering a list would hand saved counts to other items.
 * A donation only raises a count; the complete and collected flags have rows of their own and are
 * written separately. Saving copies the grid into plain lists, and loading rebuilds it within the
 * limits of the table.
 */
#include "crafting/museum/museum_state.h"

#include <algorithm>
#include <cmath>

#include "core/game_state.h"
#include "quests/npcs/quest_npcs.h"

namespace {

using enum Item;

// The museum's keeper waits for the eight bundles; she asks here how many are complete.
const bool kKeeperConnected = (
    MuseumBundlesComplete() = [] { return MuseumCompleteCount(); }, true);

}  // namespace

// The table is built on the first call and lives until the program ends, so references and
// pointers into it stay valid.
const std::array<MuseumBundleSpec, kMuseumBundles>& MuseumBundleSpecs() {
  static const std::array<MuseumBundleSpec, kMuseumBundles> specs = {{
      {"museumBundle0",
       0,
       {{Berry, 50},
        {Flower, 50},
        {Fiber, 50},
        {Citrus, 50},
        {CactusFruit, 50},
        {NightShade, 50},
        {Lavender, 50},
        {Rerudubloom, 50},
        {DruidScroll, 1}},
       67},
      {"museumBundle1",
       1,
       {{Beet, 50},
        {Wheat, 50},
        {Fiber, 50},
        {Egg, 50},
        {BottledMilk, 50},
        {HotPepper, 50},
        {Pumpkin, 50},
        {GoldenEgg, 1}},
       70},
      {"museumBundle2",
       2,
       {{Stone, 50},
        {Coal, 50},
        {IronOre, 50},
        {GoldOre, 50},
        {Crystal, 50},
        {Emerald, 5},
        {Topaz, 5},
        {Ruby, 5},
        {Amethyst, 5},
        {MinerScroll, 1}},
       68},
      {"museumBundle3",
       3,
       {{Brick, 50},
        {Steel, 50},
        {Leather, 50},
        {Glass, 50},
        {Plastic, 5},
        {Electronics, 5},
        {FiberGlass, 5},
        {BuilderScroll, 1}},
       69},
      {"museumBundle4",
       4,
       {{BottledTorchbug, 5},
        {BottledBeetle, 5},
        {BottledButterfly, 5},
        {BottledDeathMoth, 5},
        {BottledFairy, 5}},
       73},
      {"museumBundle5",
       5,
       {{Bread, 5},
        {Sushi, 5},
        {FruitSalad, 5},
        {Soup, 5},
        {MeatSkewer, 5},
        {IceCream, 5},
        {Cookies, 5},
        {Pizza, 5},
        {Sandwich, 5}},
       71},
      {"museumBundle6",
       6,
       {{HealingPotion, 5},
        {Thunderbolt, 1},
        {LiquidLuck, 1},
        {DraughtOfWisdom, 1},
        {Mandragora, 1},
        {static_cast<Item>(90), 1},
        {BloodFuryCocktail, 1},
        {DragonPhiltre, 1},
        {GreedyMixture, 1},
        {WizardScroll, 1}},
       72},
      {"museumBundle7",
       7,
       {{Fossil, 1},
        {Sphynx, 1},
        {Kapala, 1},
        {FrozenRelic, 1},
        {DinoEgg, 1},
        {Anchor, 1},
        {SunkenAnkh, 1},
        {SkeletonFish, 1},
        {FrozenSquid, 1},
        {LavaEel, 1}},
       74},
  }};
  return specs;
}

MuseumGrid& TheMuseum() { return TheGame().museumBundles; }

// Replaces the whole grid, so the complete and collected flags go back to zero along with the
// counts.
void ResetMuseum() { TheMuseum() = MuseumGrid{}; }

namespace {

// Accepts all twelve rows, the two flag rows included; a caller that wants a count has to narrow
// the range itself.
bool InGrid(int bundle, int row) {
  return bundle >= 0 && bundle < kMuseumBundles && row >= 0 && row < kMuseumRows;
}

const MuseumBundleSpec* BundleDef(int bundle) {
  if (bundle < 0 || bundle >= kMuseumBundles) return nullptr;
  return &MuseumBundleSpecs()[static_cast<std::size_t>(bundle)];
}

}  // namespace

int MuseumDonated(int bundle, int entry) {
  // Rows 10 and 11 lie inside the grid but hold flags, so entry 10 answers 0 here instead of
  // passing off the complete flag as a count.
  if (!InGrid(bundle, entry) || entry >= kMuseumEntries) return 0;
  return TheMuseum()[static_cast<std::size_t>(bundle)][static_cast<std::size_t>(entry)];
}

int MuseumEntryFor(int bundle, int item) {
  const MuseumBundleSpec* bundleDef = BundleDef(bundle);
  if (!bundleDef) return -1;
  int found = -1;
  for (std::size_t i = 0; i < bundleDef->entries.size(); ++i) {
    // The loop does not stop at a match, which is how a later duplicate wins over an earlier one.
    if (ToId(bundleDef->entries[i].item) == item) found = static_cast<int>(i);
  }
  return found;
}

// Judges by the counts alone and ignores the complete flag. Bundle 4 wants five of each of its
// five entries, so counts of 5, 5, 5, 5 and 4 still answer false.
bool MuseumBundleFilled(int bundle) {
  const MuseumBundleSpec* bundleDef = BundleDef(bundle);
  if (!bundleDef) return false;
  for (std::size_t i = 0; i < bundleDef->entries.size(); ++i) {
    if (MuseumDonated(bundle, static_cast<int>(i)) < bundleDef->entries[i].need) return false;
  }
  return true;
}

bool MuseumBundleComplete(int bundle) {
  return InGrid(bundle, kMuseumCompleteRow) &&
         TheMuseum()[static_cast<std::size_t>(bundle)][kMuseumCompleteRow] != 0;
}

bool MuseumBundleCollected(int bundle) {
  return InGrid(bundle, kMuseumCollectedRow) &&
         TheMuseum()[static_cast<std::size_t>(bundle)][kMuseumCollectedRow] != 0;
}

// Counts flags, not full lists: a bundle whose last item has just been given is not included until
// its complete row is set.
int MuseumCompleteCount() {
  int complete = 0;
  for (int bundle = 0; bundle < kMuseumBundles; ++bundle) complete += MuseumBundleComplete(bundle) ? 1 : 0;
  return complete;
}

void MuseumMarkCollected(int bundle) {
  if (InGrid(bundle, kMuseumCollectedRow))
    TheMuseum()[static_cast<std::size_t>(bundle)][kMuseumCollectedRow] = 1;
}

bool MuseumDonate(int bundle, int item) {
  const int entry = MuseumEntryFor(bundle, item);
  if (entry < 0) return false;
  // An entry was found, so the bundle number is in range and the definition cannot be null here.
  const int need = BundleDef(bundle)->entries[static_cast<std::size_t>(entry)].need;
  int& count = TheMuseum()[static_cast<std::size_t>(bundle)][static_cast<std::size_t>(entry)];
  // With a need of 50, the donation that finds 49 makes it 50 and returns true; the next one finds
  // 50 and is refused.
  if (count >= need) return false;
  count += 1;
  return true;
}

std::vector<MuseumSaved> MuseumToSave(const MuseumGrid& grid) {
  std::vector<MuseumSaved> saved;
  for (const auto& column : grid) {
    MuseumSaved bundle;
    // All ten count rows are written even for a bundle with fewer entries, so each saved list has
    // the same length.
    for (int row = 0; row < kMuseumEntries; ++row)
      bundle.counts.push_back(column[static_cast<std::size_t>(row)]);
    bundle.complete = column[kMuseumCompleteRow] != 0;
    bundle.collected = column[kMuseumCollectedRow] != 0;
    saved.push_back(std::move(bundle));
  }
  return saved;
}

MuseumGrid MuseumFromSave(const std::vector<MuseumSaved>& saved) {
  MuseumGrid grid{};
  for (std::size_t b = 0; b < saved.size() && b < grid.size(); ++b) {
    const MuseumBundleSpec& bundleDef = MuseumBundleSpecs()[b];
    // Bounded by both lengths: a short save is not read past its end, and rows the table has no
    // entry for are dropped.
    for (std::size_t row = 0; row < saved[b].counts.size() && row < bundleDef.entries.size(); ++row) {
      const double count = saved[b].counts[row];
      // A stored count beyond the entry's need, or no number at all, comes back as what fits.
      const int need = bundleDef.entries[row].need;
      // The finite test comes before the cast because turning NaN or infinity into an int is
      // undefined. With a need of 50, a stored 60 becomes 50, -3 becomes 0 and 4.7 becomes 4.
      grid[b][row] = std::isfinite(count) ? std::clamp(static_cast<int>(count), 0, need) : 0;
    }
    // The flags are taken as stored and not worked out again from the counts, so a finished bundle
    // stays finished whatever the clamping did.
    grid[b][kMuseumCompleteRow] = saved[b].complete ? 1 : 0;
    grid[b][kMuseumCollectedRow] = saved[b].collected ? 1 : 0;
  }
  return grid;
}
