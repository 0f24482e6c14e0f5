#pragma once

#include "engine/base/math.h"

// How the GUI layer sits in the window: as large as fits with its aspect kept, centred, with bars on
// the two sides or above and below. The renderer draws with this and the pointer is read back with it,
// so a click lands on what was drawn under it.
struct Letterbox {
  double scale = 1;
  double offsetX = 0;  // whole pixels
  double offsetY = 0;

  Vec2 ToGui(Vec2 window) const { return {(window.x - offsetX) / scale, (window.y - offsetY) / scale}; }
  Vec2 ToWindow(Vec2 gui) const { return {gui.x * scale + offsetX, gui.y * scale + offsetY}; }
};

inline Letterbox FitGui(int windowWidth, int windowHeight, int guiWidth, int guiHeight) {
  if (windowWidth <= 0 || windowHeight <= 0 || guiWidth <= 0 || guiHeight <= 0) return {};
  double scale = Min(double(windowWidth) / guiWidth, double(windowHeight) / guiHeight);
  return {.scale = scale,
          .offsetX = double(Floor((windowWidth - guiWidth * scale) / 2)),
          .offsetY = double(Floor((windowHeight - guiHeight * scale) / 2))};
}
