#pragma once

#include "engine/runtime/ref.h"

// The view of the room: where it is, how much of the room it shows (fractional sizes are fine), and
// its turn. The world hands it to the painter before each drawing phase. When it follows an instance,
// it centres on it each frame before drawing, kept inside the room when the room is larger than it.
struct Camera {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  double angle = 0;
  Ref<Instance> follow;
  bool keepInRoom = true;

  // Centres the view on the followed instance; nothing when it follows none.
  void Update(double roomWidth, double roomHeight);
  // The rectangle shown, (left, top, right, bottom), unturned.
  double Left() const { return x; }
  double Top() const { return y; }
  double Right() const { return x + width; }
  double Bottom() const { return y + height; }
};
