#pragma once

#include <algorithm>
#include <cmath>

#include "engine/base/math.h"

// The distance between two boxes: 0 when they touch or overlap, else the straight gap between their
// nearest edges. Reach, engagement and keep-away rules all measure with it.
inline double BoxGap(const Box& a, const Box& b) {
  const double dx = std::max({double(a.left - b.right), double(b.left - a.right), 0.0});
  const double dy = std::max({double(a.top - b.bottom), double(b.top - a.bottom), 0.0});
  return std::hypot(dx, dy);
}
