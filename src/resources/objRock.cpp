#include "resources/objRock.h"

#include "assets/art/resources.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "world/current_lands.h"
#include "world/game_world.h"
#include "world/instance_registry.h"

TILLWICK_KIND(objRock, {.parent = "parNatural", .sprite = sprRock});

namespace {

constexpr int kGemLands = 3;
// The first furnace's rock: frame 4 is gold ore; it stands 88 pixels in from the land's corner, give
// or take up to five cells.
constexpr double kGoldOreFrame = 4;
constexpr int kFirstRockAttempts = 3600;
constexpr double kFirstRockInset = 88;

// Asked of the instance registry: a furnace out of view sleeps, yet it stands.
bool FurnaceStands() {
  const KindId furnace = FindKind("objFurnace");
  return furnace && TrueInstanceNumber(furnace) > 0;
}

}  // namespace

const MineralTraits& objRock::Traits() const {
  static const MineralTraits traits{
      .hp = {8, 10}, .ore = OreTable::Lowland, .main = {2, 4}, .directStone = true, .gemPercent = 5};
  return traits;
}

void objRock::OnCreate() {
  MineralNode::OnCreate();
  // Stone three times in five, iron twice, until smelting makes the rarer ores worth showing.
  if (!FurnaceStands()) imageIndex = Choose({0.0, 1.0, 0.0, 2.0, 3.0});
}

bool objRock::RollsGem() const { return GetLandsOwned() >= kGemLands || IsSingleIsland(); }

bool PlaceFirstFurnaceRock() {
  const LandGrid* lands = CurrentLands();
  const KindId solid = FindKind("parSolid");
  if (!lands) return false;
  // The first owned land, column by column, each column from the top.
  for (int column = 0; column < kLandsAcross; ++column) {
    for (int row = 0; row < kLandsAcross; ++row) {
      if (!lands->HasIsland(column, row)) continue;
      // A free spot on the land's grid of cells, tried at random.
      for (int attempt = 0; attempt < kFirstRockAttempts; ++attempt) {
        const double x = column * kLandSize + kFirstRockInset + kCellSize * IRandomRange(-5, 6);
        const double y = row * kLandSize + kFirstRockInset + kCellSize * IRandomRange(-5, 6);
        if ((solid && InstancePosition(x, y, solid)) || TheGameWorld().terrain.WaterCollision(x, y)) continue;
        Ref<objRock> rock = Create<objRock>(x, y, 0);
        if (objRock* made = rock.Get()) made->imageIndex = kGoldOreFrame;
        return true;
      }
      return false;
    }
  }
  return false;
}
