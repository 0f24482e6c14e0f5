/*
 * Places the lure and makes its one call. On creation it looks through the critters near the lure
 * that the camera cannot see and moves them to random dry points just beyond the edges of the
 * view. On destruction it frees the critters whose behaviourTarget is this lure.
 */
#include "crafting/structures/objLure.h"

#include <algorithm>

#include "assets/art/creatures.h"
#include "assets/sound/effects.h"
#include "core/box_gap.h"
#include "engine/runtime/camera.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "objects/creatures/parCritter.h"
#include "objects/world_flags.h"
#include "world/instance_registry.h"

TILLWICK_KIND(objLure, {.parent = "parStructure", .sprite = sprLure});

namespace {

constexpr double kCallReach = 512;
constexpr int kTries = 240;

// The comparisons are strict, so a box that only touches the edge of the view still counts as
// inside.
bool Outside(const Box& box, const Camera& view) {
  return box.right < view.x || box.left > view.x + view.width || box.bottom < view.y ||
         box.top > view.y + view.height;
}

// A dry point just outside the view: within a quarter of the view beyond each edge.
bool WaitingPoint(const Camera& view, Vec2& point) {
  const WaterTest& water = TheWaterTest();
  for (int i = 0; i < kTries; ++i) {
    // With view.x 1000 and width 800 the draw runs from 800 to 2000, the view itself included.
    const double px = double(
        IRandomRange(std::int64_t(view.x - view.width / 4), std::int64_t(view.x + view.width * 5 / 4)));
    const double py = double(
        IRandomRange(std::int64_t(view.y - view.height / 4), std::int64_t(view.y + view.height * 5 / 4)));
    const bool inView =
        px >= view.x && px <= view.x + view.width && py >= view.y && py <= view.y + view.height;
    // Points in view are thrown away, about four draws in nine. Without a water test set, no point
    // counts as wet.
    if (inView || (water && water(px, py, true, 0))) continue;
    point = {px, py};
    return true;
  }
  return false;
}

}  // namespace

Furniture::Traits objLure::Describe() const {
  return {Structure::AnimalLure, Item::AnimalLure, 1, {sndHitRock1, sndHitRock2}};
}

void objLure::OnCreate() {
  Furniture::OnCreate();
  const Camera& view = TheWorld().GetCamera();
  const Box lure = BoundingBox();
  const KindId critters = KindOf<parCritter>();
  const int count = TrueInstanceNumber(critters);
  for (int i = 0; i < count; ++i) {
    GameObject* critter = TrueInstanceFind(critters, i);
    if (!critter) continue;
    const Box box = critter->BoundingBox();
    if (BoxGap(box, lure) > kCallReach || !Outside(box, view)) continue;
    Vec2 point;
    // When 240 draws give no point, the critter stays where it was.
    if (!WaitingPoint(view, point)) continue;
    critter->x = point.x;
    critter->y = point.y;
  }
  ClearTemporaryInstances();
}

void objLure::OnDestroy() {
  Furniture::OnDestroy();
  TheWorld().ForEach<parCritter>([&](parCritter& critter) {
    // Critters with another target, or none, keep their state.
    if (critter.behaviourTarget.Get() != this) return;
    PathfindSetState(&critter, parPathfind::kIdle);
    critter.behaviourTarget = {};
  });
}
