#pragma once

#include "engine/base/color.h"
#include "engine/runtime/instance.h"

// A segment of lightning. Without a target it strikes nothing: it draws a branching bolt from where it
// stands to (`targetX`, `targetY`) in its colour and fades out over 20 frames. Electrified creatures
// and the watcher's charge throw these off as sparks.
class objZap : public Instance {
 public:
  double targetX = 0;
  double targetY = 0;
  Color color{0, 255, 255};

  void OnStep() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objZap, Instance, targetX, targetY)
};

// A spark of electricity from about (x, y) that only shows, drawn just behind `behind`.
void ZapSpark(const Instance& behind, double x, double y, Color color = Color{0, 255, 255});
