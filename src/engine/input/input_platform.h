#pragma once

#include <string>
#include <string_view>

// What the input layer asks of the system beyond events: the clipboard, web pages, text entry, full
// screen and pad motors. The window serves these on a desktop; without a window the headless platform
// keeps the same state in memory, so the game's paths run alike under the drive tool and in tests.
class InputPlatform {
 public:
  virtual ~InputPlatform() = default;

  virtual std::string ClipboardText() = 0;
  virtual bool HasClipboardText() = 0;
  virtual void SetClipboardText(std::string_view text) = 0;
  // Hands the address to the system's browser; false when that failed.
  virtual bool OpenUrl(std::string_view url) = 0;
  // Brings up whatever the system types text with; a desktop keyboard needs nothing shown.
  virtual void StartTextInput() = 0;
  virtual void StopTextInput() = 0;
  virtual bool Fullscreen() = 0;
  virtual void SetFullscreen(bool fullscreen) = 0;
  // Whether the picture waits for the display's refresh; a display that refuses keeps what it had.
  virtual bool Vsync() = 0;
  virtual void SetVsync(bool on) = 0;
  // Sets both motors, 0 to 1, until the next call; false when the pad has no motors.
  virtual bool Rumble(int slot, double left, double right) = 0;
};

class HeadlessPlatform final : public InputPlatform {
 public:
  std::string ClipboardText() override { return clipboard_; }
  bool HasClipboardText() override { return !clipboard_.empty(); }
  void SetClipboardText(std::string_view text) override { clipboard_ = text; }
  // Nothing is opened.
  bool OpenUrl(std::string_view) override { return true; }
  void StartTextInput() override {}
  void StopTextInput() override {}
  bool Fullscreen() override { return fullscreen_; }
  void SetFullscreen(bool fullscreen) override { fullscreen_ = fullscreen; }
  bool Vsync() override { return vsync_; }
  void SetVsync(bool on) override { vsync_ = on; }
  bool Rumble(int, double, double) override { return false; }

 private:
  std::string clipboard_;
  bool fullscreen_ = false;
  // A window opens with vsync on.
  bool vsync_ = true;
};
