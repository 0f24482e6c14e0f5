/*
 * A platform for tests to build an Input on: rumble requests are stored in call order for the test
 * to read, while the other calls do nothing or give a fixed answer.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_platform.h"

// Keeps every rumble the game asks of a pad.
class RumblePlatform final : public InputPlatform {
 public:
  struct Rumble {
    int slot;
    double left;
    double right;
  };
  std::vector<Rumble> rumbles;

  std::string ClipboardText() override { return {}; }
  bool HasClipboardText() override { return false; }
  void SetClipboardText(std::string_view) override {}
  bool OpenUrl(std::string_view) override { return false; }
  void StartTextInput() override {}
  void StopTextInput() override {}
  bool Fullscreen() override { return false; }
  void SetFullscreen(bool) override {}
  bool Vsync() override { return true; }
  void SetVsync(bool) override {}
  bool Rumble(int slot, double left, double right) override {
    rumbles.push_back({slot, left, right});
    // Reports success for any slot, as this class does not track connections.
    return true;
  }
};
