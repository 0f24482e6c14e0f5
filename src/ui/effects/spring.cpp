/*
 * Writes both scales and the angle outright from `anim`, so each step of the entrance needs its
 * own call.
 */
#include "ui/effects/spring.h"

#include "core/easing.h"
#include "engine/runtime/instance.h"

void SpringIn(Instance& self, double anim, double steps, double size, double startAngle) {
  const double scale = ElasticEaseOutShortcut(0, size, anim, steps);
  self.xscale = scale;
  self.yscale = scale;
  self.angle = ElasticEaseOutShortcut(startAngle, 0, anim, steps);
}
