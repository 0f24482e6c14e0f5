#include "menus/land_cost.h"

#include <array>
#include <cmath>

namespace {

// By row, north to south, then by column, west to east.
constexpr std::array<std::array<int, kLandsAcross>, kLandsAcross> kBaseCost{{
    {342, 204, 138, 96, 134, 186, 273},
    {153, 74, 42, 24, 38, 60, 90},
    {95, 39, 32, 6, 27, 30, 57},
    {56, 16, 5, 0, 3, 14, 27},
    {96, 41, 35, 8, 28, 32, 59},
    {171, 90, 57, 38, 56, 80, 123},
    {483, 327, 245, 188, 243, 315, 423},
}};

}  // namespace

int LandBaseCost(int column, int row) {
  if (column < 0 || row < 0 || column >= kLandsAcross || row >= kLandsAcross) return 0;
  return kBaseCost[row][column];
}

double BiomeCostFactor(Biome biome) {
  switch (biome) {
    case Biome::Grass: return 1;
    case Biome::Desert: return 4;
    case Biome::Graveyard: return 6;
    case Biome::Snow: return 10;
    case Biome::Volcano: return 12;
    default: return 1;
  }
}

long long LandCost(int column, int row, Biome biome, const LandCostModifiers& modifiers) {
  double price = LandBaseCost(column, row) * BiomeCostFactor(biome);
  if (modifiers.hardMode) price += price * 25 / 100;
  if (modifiers.colonist) price -= price * 50 / 100;
  if (modifiers.colonization) price -= price * 30 / 100;
  // Every product of these steps is exact to well within a millionth of a coin; the small allowance
  // keeps a whole price from being rounded up past itself.
  return static_cast<long long>(std::ceil(price * 10 - 1e-7));
}
