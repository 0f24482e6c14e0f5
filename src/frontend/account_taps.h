#pragma once

#include "engine/base/asset_ids.h"

// What the account and age-rating screens share: areas in GUI pixels (edges included) hit by a press,
// in this step, of the first touch point or also of the second; and their sounds at a lively pitch.

struct TapArea {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  bool Contains(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// A press of touch point 0 (the mouse too) inside the area, or of point 1 when `second`.
bool TappedIn(const TapArea& area, bool second = true);
// A press of touch point 0 anywhere, and where.
bool FirstTouchPressed(double& x, double& y);
// The sound at a pitch between 0.9 and 1.1; with `once`, not while it already plays.
void PlayTapSound(SoundId sound, bool once = false);
// The account's screens dim the GUI with black at the opacity divided by 1.5.
void DimGui(double opacity);
