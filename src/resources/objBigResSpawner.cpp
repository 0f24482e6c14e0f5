/*
 * Walks every cell of one land in a single step, picks a spawn for each by the family in type, and
 * hands it to ResourceSpawn with an occupancy snapshot taken before the loop. It then destroys
 * itself, so type has to be set before its first step.
 */
#include "resources/objBigResSpawner.h"

#include <cmath>

#include "assets/sound/effects.h"
#include "engine/audio/audio.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "resources/resource_spawn.h"
#include "world/current_lands.h"

TILLWICK_KIND(objBigResSpawner, {});

namespace {

constexpr int kChimes = 3;

Spawn PlantOf(Biome biome) {
  switch (biome) {
    case Biome::Grass: return Choose({Spawn::Bush, Spawn::Flower, Spawn::Wheat, Spawn::Cotton, Spawn::Beet});
    case Biome::Desert: return Choose({Spawn::Cactus, Spawn::HotPepper});
    case Biome::Graveyard: return Choose({Spawn::Nightshade, Spawn::Pumpkin});
    case Biome::Snow: return Spawn::Lavender;
    case Biome::Volcano: return Spawn::Rerudubloom;
    default: return Spawn::Flower;
  }
}

}  // namespace

void objBigResSpawner::OnStep() {
  if (CurrentRoomName() != "rmGame") {
    DestroyInstance(*this);
    return;
  }
  x = x - std::fmod(double(x), kCellSize);
  y = y - std::fmod(double(y), kCellSize);
  SpawnGround ground = CurrentSpawnGround();
  OccupancySnapshot snapshot = ResourceSnapshot(ground);
  // The biome is read once, at the snapped corner, and holds for the whole land.
  const Biome biome = GetBiome(x, y);
  for (int column = 0; column < kLandCells; ++column) {
    for (int row = 0; row < kLandCells; ++row) {
      Spawn spawn = Spawn::DigSpot;
      if (type == kRocks) {
        spawn = Choose({Spawn::Rock, Spawn::Rock, Spawn::DesertRock, Spawn::Crystal, Spawn::VolcanoRock,
                        Spawn::ObsidianRock});
      } else if (type != kDigSpots) {
        const Spawn plant = PlantOf(biome);
        // A family other than rocks and dig spots is planted. Trees fill two of the three entries,
        // so nine cells draw six trees and three plants on average, and PlantOf draws again for
        // each cell.
        spawn = Choose({Spawn::Tree, Spawn::Tree, plant});
      }
      SpawnCell cell{x + column * kCellSize, y + row * kCellSize};
      // Obsidian covers four cells and stands on the corner they share.
      if (spawn == Spawn::ObsidianRock) cell = {cell.x + 8, cell.y + 8};
      ResourceSpawn(snapshot, ground, static_cast<int>(spawn), cell, false);
    }
  }
  for (int i = 0; i < kChimes; ++i) SoundPlay(sndResourceSpawn, {.pitch = CosmeticRange(0.9, 1.1)});
  DestroyInstance(*this);
}
