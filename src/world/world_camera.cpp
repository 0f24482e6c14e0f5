/*
 * Holds the single shared view rectangle and turns the stored zoom option into a camera factor.
 */
#include "world/world_camera.h"

CameraRect& TheCameraRect() {
  static CameraRect rect;
  return rect;
}

std::optional<double> ZoomOfOption(double option) {
  if (option == 0) return 1.75;
  if (option == 25) return 1.35;
  if (option == 50) return 1;
  if (option == 75) return 0.85;
  if (option == 100) return 0.65;
  return std::nullopt;
}
