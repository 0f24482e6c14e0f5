#pragma once

#include <optional>

// The visible rectangle of the room in room pixels, written by the world controller's camera once a
// frame and read by culling, light and whatever else needs to know what is on screen. All 0 until the
// first end step.
struct CameraRect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

CameraRect& TheCameraRect();

// The zoom factor of the zoom option's five steps (0 shows the most, 100 the least); nothing for the
// values in between that a slider can store.
std::optional<double> ZoomOfOption(double option);

// The base view height of a room at zoom 1: a 720-line screen shows each world pixel 3.5 lines tall,
// and the title a little closer.
inline constexpr double kViewHeight = 1440.0 / 7;
inline constexpr double kMainMenuViewHeight = 180;
