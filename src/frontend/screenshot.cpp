#include "frontend/screenshot.h"

#include "engine/base/log.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/layers.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/room_names.h"
#include "ui/draw_state.h"
#include "world/instance_registry.h"

TILLWICK_KIND(objScreenshot, {.persistent = true});

namespace {

constexpr double kViewWidth = 1280;
constexpr double kViewHeight = 720;

objScreenshot* Find() { return Cast<objScreenshot>(TheWorld().Nth(KindOf<objScreenshot>(), 0)); }

}  // namespace

objScreenshot* ScreenshotCreate() {
  if (objScreenshot* tool = Find()) return tool;
  return Create<objScreenshot>(0, 0).Get();
}

bool ScreenshotActive() {
  const objScreenshot* tool = Find();
  return tool && tool->isActive;
}

void objScreenshot::PlaceView() {
  Camera& camera = TheWorld().GetCamera();
  camera.x = captureOffsetX;
  camera.y = captureOffsetY;
  camera.width = kViewWidth;
  camera.height = kViewHeight;
  camera.angle = 0;
}

void objScreenshot::OnUserEvent(int number) {
  World& world = TheWorld();
  if (number == 0 && !isActive) {
    const int width = static_cast<int>(world.RoomWidth());
    const int height = static_cast<int>(world.RoomHeight());
    if (width <= 0 || height <= 0) return;
    isActive = true;
    captureSurface_ = CreateSurface(width, height);
    hasSurface_ = true;
    captureOffsetX = captureOffsetY = 0;
    PlaceView();
    // Every instance is awake for the picture, so the registry's temporary wakes have nothing to do.
    SetScreenshotCapture(true);
    world.ActivateAll();
    Color background = colors::kBlack;
    if (Layer* layer = world.GetLayers().Find("Background"); layer && layer->background)
      background = layer->background->color;
    if (PushTarget(captureSurface_)) {
      ClearTarget(background, 1);
      PopTarget();
    }
  } else if (number == 1 && isActive) {
    isActive = false;
    // What was culled before the picture sleeps again; its stash record wakes it when the camera comes.
    SetScreenshotCapture(false);
    ResleepCulled();
    if (hasSurface_) {
      if (!SaveSurfacePng(captureSurface_, capturePath))
        LogWarning("The room picture was not saved to {}", capturePath);
      // The surface is as big as the room; it is not kept once its picture is saved.
      FreeSurface(captureSurface_);
      hasSurface_ = false;
    }
  }
}

void objScreenshot::OnEndStep() {
  // The culling of the island must not leave anything out of the picture.
  if (isActive && CurrentRoomName() == kGameRoomName) TheWorld().ActivateAll();
}

void objScreenshot::OnPostDraw() {
  if (!isActive || !hasSurface_) return;
  World& world = TheWorld();
  world.ActivateAll();
  const int size = static_cast<int>(captureSize);
  if (PushTarget(captureSurface_)) {
    SetBlendMode(BlendMode::Copy);
    DrawSurfacePart(ApplicationSurface(), 0, 0, size, size, captureOffsetX, captureOffsetY);
    SetBlendMode(BlendMode::Normal);
    // The tile's own alpha is whatever the room left there; the picture is opaque.
    SetColorWriteMask(false, false, false, true);
    SetColor(colors::kWhite);
    SetAlpha(1);
    DrawRectangle(captureOffsetX, captureOffsetY, captureOffsetX + captureSize, captureOffsetY + captureSize);
    SetColorWriteMask(true, true, true, true);
    PopTarget();
  }
  captureOffsetX += captureSize;
  if (captureOffsetX > world.RoomWidth()) {
    captureOffsetX = 0;
    captureOffsetY += captureSize;
    if (captureOffsetY > world.RoomHeight()) {
      OnUserEvent(1);
      return;
    }
  }
  PlaceView();
}

void objScreenshot::OnGui() {
  if (!isActive) return;
  SetColor(colors::kBlack);
  DrawRectangle(0, 0, GuiWidth(), GuiHeight());
  SetColor(colors::kWhite);
  SetFont(Fonts().fontXp);
  DrawTextTransformed(GuiWidth() / 2.0, GuiHeight() / 2.0, "processing screenshot", 3, 3, 0);
  DrawReset();
}
