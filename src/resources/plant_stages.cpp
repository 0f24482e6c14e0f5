/*
 * Picks a ripe frame for a plant, or sizes it by the frame it already shows.
 */
#include "resources/plant_stages.h"

#include <algorithm>

#include "engine/runtime/random.h"
#include "objects/placed/parHerb.h"

void PickGrownFrame(parHerb& plant) {
  // A sprite of five frames gives 2 to 4; one with fewer than three still gives 2.
  const int last = std::max(plant.ImageNumber() - 1, int(kRipeFrame));
  plant.imageSpeed = 0;
  plant.imageIndex = double(IRandomRange(int(kRipeFrame), last));
  plant.grows = false;
}

void ScaleByStage(parHerb& plant) {
  const double scale = plant.imageIndex < 1 ? 0.5 : plant.imageIndex < kRipeFrame ? 0.75 : 1;
  plant.xscale = scale;
  plant.yscale = scale;
}
