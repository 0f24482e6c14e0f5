#pragma once

#include <optional>

#include "engine/base/color.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/ref.h"

// One round particle that pops to `maxScale` pixels and shrinks away with a springy ease while it
// drifts: the flash of an item going into the bag, a bubble of poison, a spark of fire. The spawner
// sets its motion, size, colours and glow after making it.
class objSmallWhiteCircle : public Instance {
 public:
  double scale = 0;
  double maxScale = 8;
  double scaleAnim = 0;
  // Steps of the ease; the circle lives 7.5 % of them.
  double fadeAmount = 200;
  Color colorOne = colors::kWhite;
  // When set, the circle is drawn toward this colour while large and toward colour one as it shrinks.
  std::optional<Color> colorTwo;
  std::optional<Color> colorRender;
  // The light pass draws a glow round it.
  bool glowing = false;

  void OnCreate() override;
  void OnStep() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objSmallWhiteCircle, Instance, scale, maxScale, scaleAnim, fadeAmount, glowing)
};

// A circle at (x, y); never refused. Its depth becomes its own at once.
Ref<objSmallWhiteCircle> SingleCircleSpawn(double x, double y, double depth);
// A circle that pops to `maxScale` pixels at (x, y) and stays at `depth`, so that it shows in front of
// the thing it marks: a unit out of a station, a coin out of a bank.
Ref<objSmallWhiteCircle> RingSpawn(double x, double y, double depth, double maxScale);
