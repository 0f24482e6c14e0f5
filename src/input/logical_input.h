#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "core/platform.h"
#include "engine/io/json.h"

// The game never asks a device whether the player wants to move up or attack: it asks for one of 20
// logical inputs. Each input has two bindings on the keyboard-and-mouse side and two on the pad side,
// and one state per binding slot that the input update advances once a frame. Everything here lives
// for the whole process; a new game leaves bindings and states alone.

// The logical inputs. They index both binding tables and the state table.
enum class LogicalInput {
  DPad,
  Up,
  Right,
  Down,
  Left,
  LeftStick,
  RightStick,
  A,
  B,
  X,
  Y,
  LB,
  RB,
  LT,
  RT,
  Select,
  Start,
  Space,
  Interact,
  Menu,
  Count
};

inline constexpr int kInputCount = static_cast<int>(LogicalInput::Count);
// The code of an empty binding slot, in either table.
inline constexpr int kUnbound = -4;

// 0 idle, 1 the first frame down, 2 down for longer, 3 the first frame up again after being held.
enum class InputState { Idle, Pressed, Held, Released };

// The system the game runs on, as far as bindings and glyphs care: the one `--platform` chose.
using GamePlatform = Platform;

// The system this build was made for.
constexpr GamePlatform BuildPlatform() {
#if defined(__ANDROID__)
  return GamePlatform::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
  return GamePlatform::Ios;
#elif defined(__APPLE__)
  return GamePlatform::MacOs;
#elif defined(_WIN32)
  return GamePlatform::Windows;
#else
  return GamePlatform::Linux;
#endif
}

using BindingPair = std::array<int, 2>;
using BindingTable = std::array<BindingPair, kInputCount>;
using StatePair = std::array<InputState, 2>;

// Every binding, state, latch and lock of the input layer.
struct InputGlobals {
  BindingTable keyboardInputs{};
  BindingTable gamepadInputs{};
  std::array<StatePair, kInputCount> inputStatus{};
  GamePlatform platform = BuildPlatform();

  // The pad slot that buttons, axes and rumble are taken from.
  int gamepadIndex = 0;
  // True when the next keyboard capture must first forget what is already down or typed.
  bool startDetection = true;
  // The "singleClickAttack" secret switch and the auto-attack latch it toggles.
  bool singleClickAttack = false;
  bool singleAttackActive = false;

  // The left mouse button as the last input update saw it, and whether the on-screen exit button was
  // being pressed then: the interact queries read these.
  bool mouseLeftPressed = false;
  bool mouseLeftDown = false;
  bool mouseLeftReleased = false;
  bool exitButtonPressed = false;

  // The rumble that the Switch's two motors should fade from; the world step drives them.
  double switchLeftVibrate = 0;
  double switchRightVibrate = 0;

  // Writes the configuration; the save system installs it. Bindings changed with it unset stay in
  // memory only.
  std::function<void()> saveConfig;
};

// The one set of the process.
InputGlobals& GameInput();
// Start-up: idle states, then the keyboard defaults, then the pad defaults (that order matters on
// Android, where the pad reset also moves three keyboard bindings to the back key).
void InputInit();

StatePair& Status(LogicalInput input);
BindingPair& KeyboardBinding(LogicalInput input);
BindingPair& GamepadBinding(LogicalInput input);

bool InputCheckDown(LogicalInput input);
bool InputCheckPressed(LogicalInput input);
bool InputCheckReleased(LogicalInput input);
// Interact, or the left mouse button as long as it counts: always with keyboard and mouse, otherwise
// only while the on-screen exit button is not pressed (the first finger is the left button).
bool InteractPress();
bool InteractDown();
bool InteractRelease();
// A press of Interact in its first slot is let go: the press that closes a screen must not act in the
// world as well.
void ReleaseInteractPress();

bool OnKeyboard();
bool OnGamepad();

// "keyboard" rebuilds the keyboard table from its defaults; any other type rebuilds the pad table.
void InputsReset(std::string_view type, bool save);

// The table as the configuration stores it: keys "0" to "19", each [slot 0, slot 1].
JsonValue KeyboardInputsSave();
JsonValue GamepadInputsSave();
// Overwrites the inputs that the object names; others keep their bindings. Keys that are no input
// and values that are not two whole numbers are skipped with a warning.
void KeyboardInputsLoad(const JsonValue& stored);
void GamepadInputsLoad(const JsonValue& stored);

// A code some device can have in a binding slot: a key or mouse button, a pad button, either end of a
// stick axis, or kUnbound.
bool BindingCodeKnown(int code);

// Puts the fixed inputs back to their defaults in both tables.
void PinFixedInputs();

// The codes that binding capture may return, in the order it tries them.
extern const std::array<int, 47> kValidKeys;
extern const std::array<int, 20> kValidButtons;
