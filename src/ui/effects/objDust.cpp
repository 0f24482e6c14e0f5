/*
 * Keeps a burst of dust as records in one instance and leaves making, moving and drawing a single
 * record to the shared dust functions. DustSpawn sets `count` before it runs user event 0, which
 * reads it.
 */
#include "ui/effects/objDust.h"

#include <algorithm>

#include "assets/art/effects.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"

TILLWICK_KIND(objDust, {.sprite = sprDust});

void objDust::OnUserEvent(int number) {
  if (number != 0) return;
  ar.clear();
  for (int i = 0; i < count; ++i) ar.push_back(MakeDustRecord(x, y));
}

void objDust::OnStep() {
  for (DustRecord& record : ar) AdvanceDust(record);
  // A record at exactly 0 still keeps the burst for one more step.
  if (std::ranges::all_of(ar, [](const DustRecord& record) { return record.alpha < 0; })) {
    DestroyInstance(*this);
    return;
  }
  depth = -y;
}

void objDust::OnDraw() {
  for (const DustRecord& record : ar) DrawDust(record, Sprite());
}

Ref<objDust> DustSpawn(double x, double y, double depth, int count) {
  // The test is "more than", so with 20 alive a 21st is still made, and the next is refused.
  if (TheWorld().Count(KindOf<objDust>()) > objDust::kCap) return {};
  Ref<objDust> burst = Create<objDust>(x, y, depth);
  burst->count = count;
  burst->SetMotion(Random(360), Random(0.35));
  TheWorld().RunUserEvent(*burst, 0);
  return burst;
}
