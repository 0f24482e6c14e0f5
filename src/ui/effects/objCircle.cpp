/*
 * Runs a burst of particles held as plain records in `ar`, not as instances of their own. User
 * event 0 builds the records from `count`, each step moves, shrinks and recolours them, and
 * drawing only reads the result. A spawner therefore sets `count`, runs the event, and may then
 * change single records before their first step.
 */
#include "ui/effects/objCircle.h"

#include <algorithm>

#include "assets/art/effects.h"
#include "core/easing.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"

TILLWICK_KIND(objCircle, {.sprite = sprCircle});

namespace {

// The circle sprite is drawn at size/256 of itself.
constexpr double kSpriteSize = 256;
// Past this progress a record keeps its last size; it still moves and changes colour.
constexpr double kSettledProgress = 100;

}  // namespace

void objCircle::OnUserEvent(int number) {
  if (number != 0) return;
  ar.clear();
  for (int i = 0; i < count; ++i) {
    CircleRecord& record = ar.emplace_back();
    record.x = x;
    record.y = y;
    record.speed = Random(0.35);
    record.direction = Random(360);
  }
}

void objCircle::OnStep() {
  for (CircleRecord& record : ar) {
    record.x += LengthDirX(record.speed, record.direction);
    record.y += LengthDirY(record.speed, record.direction);
    if (record.progress < kSettledProgress) {
      record.progress += 1;
      record.size =
          EaseBetweenValues(record.maxSize, 0, record.progress, record.duration, Ease::ElasticOut, ignoreOpt);
    }
    if (record.colorTwo) {
      // A size of 8 gives 0.8 of the way to the second colour, a size of 4 gives 0.4.
      record.drawnColor = MergeColor(record.colorOne, *record.colorTwo, record.size / 10);
    } else {
      record.drawnColor = MergeColor(record.drawnColor.value_or(record.colorOne), colors::kWhite, 0.05);
    }
  }
  // An empty `ar` passes this test too, so a burst without records goes at its first step.
  if (std::ranges::none_of(ar, [](const CircleRecord& record) { return record.size > 0; })) {
    DestroyInstance(*this);
    return;
  }
  depth = -y;
}

void objCircle::OnDraw() {
  for (const CircleRecord& record : ar) {
    const double scale = record.size / kSpriteSize;
    DrawSpriteExt(Sprite(), 0, record.x, record.y, scale, scale, 0,
                  record.drawnColor.value_or(record.colorOne), 1);
  }
}

Ref<objCircle> CircleSpawn(double x, double y, double depth, int count) {
  Ref<objCircle> burst = Create<objCircle>(x, y, depth);
  burst->count = count;
  // The event reads `count`, so it has to be set first.
  TheWorld().RunUserEvent(*burst, 0);
  return burst;
}

void CircleSpawnPreset(const Instance& caller) {
  Ref<objCircle> burst = CircleSpawn(caller.x, caller.y - 2, caller.depth - 1, 8);
  for (std::size_t i = 0; i < burst->ar.size(); ++i) {
    // Replaces the random directions: record 0 gets 0 degrees, record 7 gets 315.
    burst->ar[i].direction = 45.0 * double(i);
    burst->ar[i].speed = 1.2;
  }
}
