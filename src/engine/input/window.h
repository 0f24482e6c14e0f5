#pragma once

#include <memory>
#include <string>

#include "engine/base/letterbox.h"
#include "engine/base/math.h"
#include "engine/input/input_platform.h"

class Input;

// The game's one window, with the OpenGL ES 3.0 context that the renderer draws into. It can be resized
// and put in full screen (also with Alt+Enter), and closing it asks the game to quit rather than ending
// the program. Everything the system reports about devices and the window reaches the game as input
// events through PollEvents. The drive tool never opens one.

// Shows or hides the system's own mouse pointer over the window, for a game that draws its own. Does
// nothing while no window is open.
void ShowSystemPointer(bool shown);

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
};

struct PixelSize {
  int width = 0;
  int height = 0;
};

class Window final : public InputPlatform {
 public:
  // Opens the window, or returns null and sets `error` to one line saying why, for the app to print
  // before it exits: no display, or no OpenGL ES 3.0.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Turns everything that the system has reported since the last call into events pushed on `input`.
  void PollEvents(Input& input);
  // The size in pixels of what the renderer draws into; larger than the window size on dense screens.
  PixelSize DrawableSize() const;
  void Swap();

  std::string ClipboardText() override;
  bool HasClipboardText() override;
  void SetClipboardText(std::string_view text) override;
  bool OpenUrl(std::string_view url) override;
  void StartTextInput() override;
  void StopTextInput() override;
  bool Fullscreen() override;
  void SetFullscreen(bool fullscreen) override;
  bool Vsync() override;
  void SetVsync(bool on) override;
  bool Rumble(int slot, double left, double right) override;

  struct State;

 private:
  explicit Window(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// For the renderer, which draws into whichever window is open.
bool WindowExists();
PixelSize WindowDrawableSize();
void SwapWindow();
// An OpenGL ES function by name, or null.
void* GlFunction(const char* name);
