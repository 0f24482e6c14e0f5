#pragma once

#include <vector>

#include "engine/runtime/instance.h"
#include "engine/runtime/ref.h"
#include "ui/effects/dust_record.h"

// A burst of dust: one object carrying a handful of dust records, which it moves and draws together and
// which end it once they have all faded. Blows, breaks, pick-ups and captures throw one. The count of
// bursts is capped, so that a room full of things breaking at once stays cheap.
class objDust : public Instance {
 public:
  // Beyond this many live bursts, DustSpawn makes no more.
  static constexpr int kCap = 20;

  int count = 1;
  std::vector<DustRecord> ar;

  // Fills `ar` with `count` fresh records at the burst's position.
  void OnUserEvent(int number) override;
  void OnStep() override;
  // Every record in the burst's sprite (sprDust unless the spawner set another).
  void OnDraw() override;

  TILLWICK_FIELDS(objDust, Instance, count)
};

// A burst of `count` records at (x, y), or an empty reference when more than kCap bursts are alive; the
// caller then skips its effect.
Ref<objDust> DustSpawn(double x, double y, double depth, int count);
