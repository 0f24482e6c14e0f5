#include "resources/herb_process.h"

#include "assets/sound/effects.h"
#include "engine/audio/audio.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "net/session/roles.h"
#include "objects/placed/parHerb.h"
#include "resources/objFlower.h"
#include "resources/objTree.h"
#include "resources/objTreeSapling.h"
#include "resources/plant_stages.h"
#include "world/instance_registry.h"

namespace {

constexpr double kPassFrames = 20;
constexpr double kIrrigatedExtra = 30;
constexpr double kStageFlash = 5;

void GrowUp(parHerb& plant) {
  if (plant.Is<objTreeSapling>()) {
    const double x = plant.x, y = plant.y, depth = plant.depth;
    DestroyInstance(plant);
    Create<objTree>(x, y, depth);
    return;
  }
  plant.growthTimer = 0;
  plant.imageIndex += 1;
  plant.flash = kStageFlash;
  if (plant.Is<objFlower>() && plant.imageIndex == kRipeFrame) {
    plant.imageIndex = double(IRandomRange(int(kRipeFrame), plant.ImageNumber() - 1));
  }
  SoundPlay(sndResourceSpawn, {.pitch = CosmeticRange(0.9, 1.1)});
}

}  // namespace

void HerbProcess(const IrrigationTest& irrigated) {
  // The registry lists culled plants too; finding one wakes it until the next frame seam. The visits
  // are counted as the pass begins, so a tree grown from a sapling waits for the next pass.
  const KindId kind = KindOf<parHerb>();
  const int visits = TrueInstanceNumber(kind);
  int index = 0;
  for (int visit = 0; visit < visits; ++visit) {
    auto* plant = dynamic_cast<parHerb*>(TrueInstanceFind(kind, index++));
    if (!plant || !plant->grows || plant->imageIndex >= kRipeFrame) continue;
    plant->growthTimer += kPassFrames;
    if (irrigated && irrigated(int(plant->x) / 16, int(plant->y) / 16)) plant->growthTimer += kIrrigatedExtra;
    if (plant->growthRate <= 0 || plant->growthTimer < plant->growthRate) continue;
    if (plant->Is<objTreeSapling>()) {
      // In a two-player game the host alone turns saplings into trees; its tree and the sapling's
      // removal reach the partner, who would otherwise grow a second tree of its own.
      if (isClient()) continue;
      // A sapling leaves the list as it becomes a tree: the next plant has taken its place.
      index -= 1;
    }
    GrowUp(*plant);
  }
}
