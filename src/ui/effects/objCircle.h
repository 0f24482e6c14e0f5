#pragma once

#include <optional>
#include <vector>

#include "engine/base/color.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/ref.h"

// A burst of round particles that fly out and shrink away with a springy ease: the ring that every
// blow throws off its target. The records may blend between two colours while they shrink, and may
// glow in the dark.
struct CircleRecord {
  double x = 0;
  double y = 0;
  double speed = 0;
  double direction = 0;
  double size = 0;
  Color colorOne = colors::kWhite;
  // When set, the record is drawn toward this colour while large and toward colour one as it shrinks.
  std::optional<Color> colorTwo;
  // Empty until the first step; with a single colour it then whitens a little each step.
  std::optional<Color> drawnColor;
  double maxSize = 8;
  double progress = 0;
  // The light pass draws a glow round the record.
  bool glow = false;
  // Steps of the shrinking ease; it reaches 0 first at 7.5 % of them.
  double duration = 200;
};

class objCircle : public Instance {
 public:
  int count = 1;
  std::vector<CircleRecord> ar;
  // Shrink with the ease even when the player has turned bouncy animations off.
  bool ignoreOpt = false;

  // Fills `ar` with `count` fresh records at the burst's position.
  void OnUserEvent(int number) override;
  void OnStep() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objCircle, Instance, count, ignoreOpt)
};

// A burst of `count` circle records at (x, y); never refused.
Ref<objCircle> CircleSpawn(double x, double y, double depth, int count);
// The hit ring: eight records flying out at 1.2 pixels a step every 45 degrees, from just above the
// caller and one depth in front of it.
void CircleSpawnPreset(const Instance& caller);
