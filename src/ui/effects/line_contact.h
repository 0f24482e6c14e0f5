#pragma once

#include "engine/runtime/kind.h"

class Instance;

// Where a line first meets something: beams and sight lines stop at the first thing of a kind, and at
// a raised electric barrier on the way. The barrier stops nothing once it shows the last frame of its
// lowering.
struct LineContact {
  // Nothing met: empty, and the point is the line's end.
  Instance* instance = nullptr;
  double x = 0;
  double y = 0;
};

// The first instance of `kind` (or a raised barrier) on the line from (x1, y1) to (x2, y2), found by
// halving the line, and a point at most half a pixel past where it was met. `precise` tests the sprites'
// shapes instead of their boxes; `notMe` is never met.
LineContact CollisionLinePoint(double x1, double y1, double x2, double y2, KindId kind, bool precise,
                               const Instance* notMe);
