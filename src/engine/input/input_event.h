#pragma once

#include <string>

// One thing that happened at a device or to the window, in the engine's own terms. The window turns
// what the system reports into these, and the drive tool makes them from its script; both push them
// through Input::Push, so everything after that point is the same with or without a window.
//
// Positions are window pixels, origin top left. Touch points are numbered 0 to 10 by the order in which
// fingers went down; point 0 is the mouse, so a finger 0 event moves and presses the mouse too.

enum class InputEventType {
  KeyDown,
  KeyUp,
  Text,
  MouseMove,
  MouseDown,
  MouseUp,
  Wheel,
  TouchDown,
  TouchMove,
  TouchUp,
  PadConnect,
  PadDisconnect,
  PadDown,
  PadUp,
  PadAxis,
  WindowResize,
  WindowMove,
  WindowFocus,
  WindowBlur,
  WindowClose,
};

struct InputEvent {
  InputEventType type = InputEventType::KeyDown;
  // The key (vk::), mouse button (mouse::), pad button or axis (pad::) or touch point.
  int code = 0;
  int slot = 0;  // pad slot
  // Position; size for a resize; x is an axis value, y is wheel steps with up positive.
  double x = 0;
  double y = 0;
  // A key held long enough for the system to repeat it: no new press, but Backspace deletes again.
  bool repeat = false;
  std::string text;  // typed text, or the description of a pad that connected

  static InputEvent Key(int key, bool down, bool repeat = false) {
    return {.type = down ? InputEventType::KeyDown : InputEventType::KeyUp, .code = key, .repeat = repeat};
  }
  static InputEvent Typed(std::string text) {
    return {.type = InputEventType::Text, .text = std::move(text)};
  }
  static InputEvent MouseMove(double x, double y) {
    return {.type = InputEventType::MouseMove, .x = x, .y = y};
  }
  static InputEvent MouseButton(int button, bool down) {
    return {.type = down ? InputEventType::MouseDown : InputEventType::MouseUp, .code = button};
  }
  static InputEvent Wheel(double steps) { return {.type = InputEventType::Wheel, .y = steps}; }
  static InputEvent Touch(InputEventType type, int point, double x, double y) {
    return {.type = type, .code = point, .x = x, .y = y};
  }
  static InputEvent PadConnected(int slot, std::string description) {
    return {.type = InputEventType::PadConnect, .slot = slot, .text = std::move(description)};
  }
  static InputEvent PadDisconnected(int slot) {
    return {.type = InputEventType::PadDisconnect, .slot = slot};
  }
  static InputEvent PadButton(int slot, int button, bool down) {
    return {.type = down ? InputEventType::PadDown : InputEventType::PadUp, .code = button, .slot = slot};
  }
  static InputEvent PadAxis(int slot, int axis, double value) {
    return {.type = InputEventType::PadAxis, .code = axis, .slot = slot, .x = value};
  }
  static InputEvent WindowResized(int width, int height) {
    return {.type = InputEventType::WindowResize, .x = double(width), .y = double(height)};
  }
  static InputEvent WindowMoved(int x, int y) {
    return {.type = InputEventType::WindowMove, .x = double(x), .y = double(y)};
  }
  static InputEvent Focus(bool gained) {
    return {.type = gained ? InputEventType::WindowFocus : InputEventType::WindowBlur};
  }
  static InputEvent Close() { return {.type = InputEventType::WindowClose}; }
};
