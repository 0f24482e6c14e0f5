#pragma once

#include <string>

#include "engine/graphics/draw.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

// A picture of the whole room at once: the view walks the room one 192-pixel tile a frame, row by row
// from the top left, and each tile is copied into one image the size of the room, which is saved when
// the last tile is in. One instance lives for the whole run. Nothing in play starts a capture; while
// one runs the HUD, the darkness and the culling stay out of the picture, as their owners read
// `isActive`, and the screen says that a picture is being made.
class objScreenshot : public Instance {
 public:
  bool isActive = false;
  double captureOffsetX = 0;
  double captureOffsetY = 0;
  double captureSize = 192;
  std::string capturePath;

  // User event 0 starts a capture into `capturePath`; user event 1 ends it and saves the picture.
  void OnUserEvent(int number) override;
  void OnEndStep() override;
  void OnPostDraw() override;
  void OnGui() override;
  void OnDraw() override {}

  TILLWICK_FIELDS(objScreenshot, Instance, isActive, captureOffsetX, captureOffsetY, captureSize, capturePath)

 private:
  void PlaceView();
  SurfaceId captureSurface_;
  bool hasSurface_ = false;
};

// The one capture tool, made at start-up; the second call finds the first.
objScreenshot* ScreenshotCreate();
// A capture is running; false before start-up has made the tool.
bool ScreenshotActive();
