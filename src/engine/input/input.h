#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/input/gestures.h"
#include "engine/input/input_event.h"
#include "engine/input/input_platform.h"
#include "engine/input/prompts.h"
#include "engine/input/vk.h"
#include "engine/input/window.h"

// The devices as the game sees them during one frame. Events wait in one queue until the frame's input
// phase, where BeginFrame turns them into the state that every later event of the frame reads: which
// keys, buttons and touches went down, are down and went up, the typed text, the pointer, the pads and
// the gestures. A press that begins and ends between two frames still shows as pressed, and released,
// in the next frame.
//
// Positions are kept in window pixels and also read in GUI pixels through the same letterbox that the
// renderer draws the GUI with.

// A notice for the game's asynchronous system event.
struct SystemMessage {
  std::string eventType;  // "gamepad discovered", "gamepad lost" or "virtual keyboard status"
  int padIndex = -1;
  std::string keyboardStatus;  // "visible" or "hidden"
};

inline constexpr std::string_view kPadDiscovered = "gamepad discovered";
inline constexpr std::string_view kPadLost = "gamepad lost";
inline constexpr std::string_view kVirtualKeyboardStatus = "virtual keyboard status";

class Input {
 public:
  // Without a platform the headless one is used: the drive tool and tests.
  explicit Input(InputPlatform* platform = nullptr);

  InputPlatform& Platform() { return *platform_; }

  // --- The queue and the frame. -------------------------------------------------------------------

  void Push(InputEvent event) { queue_.push_back(std::move(event)); }
  // The frame's input phase: the queued events become this frame's state.
  void BeginFrame();
  void SetGuiSize(int width, int height);
  // How the GUI sits in the window now; the drive tool turns GUI positions into window ones with it.
  Letterbox GuiLetterbox() const;
  int GuiWidth() const { return guiWidth_; }
  int GuiHeight() const { return guiHeight_; }

  // --- Keyboard. vk::kAnyKey asks about any key, vk::kNoKey about none being down. ---------------

  bool KeyDown(int key) const;
  bool KeyPressed(int key) const;
  bool KeyReleased(int key) const;
  // The key as the latest event left it, even between frames and while a prompt shows.
  bool KeyDirect(int key) const;
  // Presses or lets go of a key at once, as if the keyboard had; the change counts for this frame.
  void SimulateKey(int key, bool down);
  // The text typed since the game last set it, Backspace applied, at most kMaxTypedCharacters.
  const std::string& TypedText() const { return typedText_; }
  void SetTypedText(std::string text);
  // The last character typed: "\b" after Backspace and "\r" after Enter.
  const std::string& LastCharacter() const { return lastCharacter_; }
  void SetLastCharacter(std::string character) { lastCharacter_ = std::move(character); }
  static constexpr int kMaxTypedCharacters = 1024;

  // --- Mouse; buttons are mouse::kLeft, kRight and kMiddle. --------------------------------------

  bool MouseDown(int button) const;
  bool MousePressed(int button) const;
  bool MouseReleased(int button) const;
  bool WheelUp() const { return Live() && wheel_ > 0; }
  bool WheelDown() const { return Live() && wheel_ < 0; }
  Vec2 MouseWindow() const { return pointer_[0]; }
  Vec2 MouseGui() const { return ToGui(pointer_[0]); }

  // --- Touch points 0 to 10; point 0 is the mouse and its left button. -------------------------

  bool TouchDown(int point) const;
  bool TouchPressed(int point) const;
  bool TouchReleased(int point) const;
  Vec2 TouchWindow(int point) const;
  Vec2 TouchGui(int point) const { return ToGui(TouchWindow(point)); }
  const std::vector<Gesture>& Gestures() const;

  // --- Pads in slots 0 to 3. Buttons and axes are pad:: codes. ----------------------------------

  bool PadConnected(int slot) const;
  // The pad's name as the system gives it; empty for an empty slot.
  const std::string& PadDescription(int slot) const;
  bool PadDown(int slot, int button) const;
  bool PadPressed(int slot, int button) const;
  // -1 to 1; 0 inside the dead zone, and the rest unchanged, so thresholds above it keep their meaning.
  double PadAxis(int slot, int axis) const;
  void SetPadDeadZone(int slot, double deadZone);
  // Sets both motors until the next call; a pad without motors, or none, is left be and logged.
  void Rumble(int slot, double left, double right);

  // --- The window. Under the drive tool its size is the one the script runs at. --------------

  int WindowWidth() const { return windowWidth_; }
  int WindowHeight() const { return windowHeight_; }
  int WindowX() const { return windowX_; }
  int WindowY() const { return windowY_; }
  bool Focused() const { return focused_; }
  bool Fullscreen() const { return platform_->Fullscreen(); }
  void SetFullscreen(bool fullscreen) { platform_->SetFullscreen(fullscreen); }
  bool Vsync() const { return platform_->Vsync(); }
  void SetVsync(bool on) { platform_->SetVsync(on); }
  // The player closed the window; the game should save and end.
  bool QuitRequested() const { return quitRequested_; }

  // --- Clipboard, web pages, the on-screen keyboard and prompts. --------------------------------

  std::string ClipboardText() const { return platform_->ClipboardText(); }
  bool HasClipboardText() const { return platform_->HasClipboardText(); }
  void SetClipboardText(std::string_view text) { platform_->SetClipboardText(text); }
  bool OpenUrl(std::string_view url);
  // Starts text entry; Enter or Escape ends it again. Each change sends a system message.
  void ShowVirtualKeyboard();
  void HideVirtualKeyboard();
  bool VirtualKeyboardShown() const { return virtualKeyboard_; }
  Prompts& PromptQueue() { return prompts_; }
  const Prompts& PromptQueue() const { return prompts_; }

  // The system messages that arrived since the last call, oldest first.
  std::vector<SystemMessage> TakeSystemMessages() { return std::exchange(messages_, {}); }
  // Only the pads' connects and losses among them; the rest stay for their reader.
  std::vector<SystemMessage> TakePadMessages();
  // Only the on-screen keyboard's status reports among them.
  std::vector<SystemMessage> TakeKeyboardMessages();

 private:
  // A key, button or touch as frames see it.
  struct Switch {
    bool down = false;
    bool pressed = false;
    bool released = false;
  };
  struct Pad {
    bool connected = false;
    std::string description;
    std::array<Switch, pad::kButtonCount> buttons{};
    std::array<double, pad::kAxisCount> axes{};
    double deadZone = 0.15;
  };

  void Apply(const InputEvent& event);
  void SetKey(int key, bool down, bool repeat);
  static void SetSwitch(Switch& state, bool down);
  bool KeyTest(int key, bool Switch::*field, bool live) const;
  std::array<TouchFrame, kTouchPoints> TouchFrames() const;
  void Type(std::string_view text);
  void ReleaseEverything();
  void FeedPrompt();
  Vec2 ToGui(Vec2 window) const;
  // False while a prompt holds the input.
  bool Live() const { return !captured_; }
  const Pad* FindPad(int slot) const;
  bool PadTest(int slot, int button, bool Switch::*field) const;

  InputPlatform* platform_;
  std::unique_ptr<HeadlessPlatform> headless_;
  std::vector<InputEvent> queue_;

  std::array<Switch, vk::kKeyCount> keys_{};
  std::string typedText_;
  std::string lastCharacter_;
  // What this frame typed, for a prompt, with "\b" for each Backspace.
  std::string frameText_;

  std::array<Switch, 4> mouseButtons_{};  // indexed by mouse:: code
  double wheel_ = 0;
  std::array<Switch, kTouchPoints> touches_{};  // [0] unused: point 0 is the left button
  std::array<Vec2, kTouchPoints> pointer_{};    // [0] is the mouse
  std::array<Vec2, kTouchPoints> pressedAt_{};  // where each last went down
  GestureTracker gestures_;
  std::vector<Gesture> frameGestures_;

  std::array<Pad, pad::kSlots> pads_{};

  int guiWidth_ = 1280;
  int guiHeight_ = 720;
  int windowWidth_ = 1280;
  int windowHeight_ = 720;
  int windowX_ = 0;
  int windowY_ = 0;
  bool focused_ = true;
  bool quitRequested_ = false;

  bool virtualKeyboard_ = false;
  Prompts prompts_;
  bool captured_ = false;
  std::vector<SystemMessage> messages_;
};
