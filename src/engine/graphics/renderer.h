#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/math.h"

// The renderer that serves draw.h, in one of three modes: on the GL context of a window, on a GL
// context of its own without any display (pictures from the drive tool), or drawing nothing at all
// while still measuring text. The app starts one mode, then brackets each frame:
//
//   BeginFrame();  world drawing into the application surface, through SetView
//   BeginGui();    the application surface goes into the window, letterboxed; GUI drawing on top
//   EndFrame();    the composed frame is shown (window) or kept for ReadFrame (both GL modes)
//
// The runtime's GUI phase must begin with BeginGui, since the GUI is drawn on top of the world in the
// window's pixels; a frame that skips it is composed by EndFrame.

// Pixels row by row from the top, four bytes each: red, green, blue, alpha.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // 0xAABBGGRR, as SurfaceGetPixel gives it; 0 outside the image.
  std::uint32_t Pixel(int x, int y) const;
};

// False, and a logged reason, when the file cannot be written or read.
bool SaveImagePng(const Image& image, std::string_view path);
std::optional<Image> LoadImageFile(std::string_view path);

// The window module has made its GL context current. `drawableSize` is asked at every frame.
bool StartWindowRenderer(std::function<std::pair<int, int>()> drawableSize, std::function<void()> swap);
// A context without a display, composing frames of the given size. Logs why when it cannot start.
bool StartHeadlessRenderer(int width, int height);
// Draws nothing; the size stands for the window's in GUI and view sizes.
void StartNullRenderer(int width = 1280, int height = 720);
// Frees every GL object; draw calls then go nowhere until a mode is started again.
void StopRenderer();
// Whether draw calls make pixels: true on a window's or a headless context, false while nothing draws.
bool RendererDrawsPixels();

// Where shaders are looked for: FOLDER/shaders/NAME.vert. By default the assets folder of the checkout
// beside the program's build folder.
void SetAssetFolder(std::string folder);
// The application surface follows the size of the window until the game picks one here.
void SetApplicationSurfaceSize(int width, int height);

void BeginFrame();
void BeginGui();
void EndFrame();
// A headless renderer can leave the picture out: while off, what goes onto the application surface
// and into the composed frame is dropped, and only the game's own surfaces are drawn, so that what they
// keep from frame to frame is right when the picture is drawn again. Reading the picture's pixels in
// any way puts it back for good. The drive tool draws only the frames that a shot saves.
void SetPictureDrawing(bool on);
// The last composed frame; empty without a GL mode.
Image ReadFrame();
bool SaveFramePng(std::string_view path);

// Draw calls made since the frame began: what batching is measured by.
int DrawCallCount();

// What the GL side holds, for measuring its memory: surfaces, atlas and glyph pages and shader
// programs alive, and the megabytes of their pixels; and the megabytes of storage that the draw batches
// and the vertex buffer keep for the frames to come.
struct RendererHoldings {
  int surfaces = 0;
  int atlasPages = 0;
  int glyphPages = 0;
  int programs = 0;
  double megabytes = 0;
  double vertexMegabytes = 0;
};
RendererHoldings HeldByRenderer();

// Gives an atlas page its pixels directly instead of from AtlasPagePath (sprites made at run time).
void SetAtlasPageImage(int page, Image image);
