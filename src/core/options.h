#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// The player's settings: language, volumes, input method, display switches, camera zoom and the whole
// touch-control layout. The game reads them as named fields. Files and mods see them as one list of 122
// numbered slots, some holding numbers and some texts; OptionSlot and SetOptionSlot are that view, and
// the configuration file and `OptionsGet` go through it, so the slot numbers never change.

// The first 19 slots, by the names that mods know them by.
enum class Option {
  Language,
  Fullscreen,
  Vsync,
  SoundVolume,
  MusicVolume,
  InputMethod,
  ControllerVibration,
  ShowFPS,
  ToastNotifications,
  GlyphFormat,
  ShowAOE,
  Zoom,
  ScreenFlash,
  ScreenShake,
  XpPopups,
  FloatAnimations,
  BouncyAnimations,
  CameraPan,
  Weather,
  Count
};

inline constexpr int kOptionSlots = 122;

// How the player plays. The three gamepad values behave alike; they differ only in what was stored.
enum class InputMethod {
  NotChosen = -4,
  KeyboardMouse = 0,
  Gamepad1 = 1,
  Gamepad2 = 2,
  Gamepad3 = 3,
  Touch = 4
};

// Which gained items show a toast: all, only those the player had none of, or none.
enum class ToastMode { Yes, NewOnly, No };
enum class GlyphStyle { Xbox, Ps4, Switch };
// When area-of-effect circles show: always, only while placing a building, or never.
enum class AoeMode { Yes, BuildOnly, No };

enum class TouchControl { Stick, ShortcutA, ShortcutB, ShortcutC, Action, Dash, InteractX, InteractY, Count };
inline constexpr int kTouchPresets = 3;

// Where one touch control sits in one preset, in GUI pixels, with its size factor and opacity (0 to 1).
struct TouchPlace {
  double x = 0;
  double y = 0;
  double size = 0;
  double opacity = 0;
};

struct Options {
  std::string language = "chinese";
  bool fullscreen = false;
  bool vsync = false;
  double soundVolume = 0.5;
  double musicVolume = 0.25;
  InputMethod inputMethod = InputMethod::NotChosen;
  bool controllerVibration = true;
  bool showFps = false;
  ToastMode toastNotifications = ToastMode::Yes;
  GlyphStyle glyphFormat = GlyphStyle::Xbox;
  AoeMode showAoe = AoeMode::Yes;
  double zoom = 75;
  bool screenFlash = true;
  bool screenShake = true;
  bool xpPopups = true;
  bool floatAnimations = true;
  bool bouncyAnimations = true;
  bool cameraPan = true;
  bool weather = true;
  // Rows of the multiplayer settings. Their values live in the session's own globals; these slots
  // only keep the rows' places in the list.
  double clientCanBuildRow = 0;
  double clientCanBuyLandRow = 0;
  double clientCanUseStorehouseRow = 0;
  double forceToLeaveRow = 0;
  // The player ticked the user agreement of the account login; login starts only then.
  bool agreementAccepted = false;
  // A touch drives the stick only when it begins inside the stick's circle.
  bool touchStickFixed = false;
  // 0 until the first game room lays the controls out, then the preset in use, 1 to 3.
  int touchPreset = 0;
  std::array<std::array<TouchPlace, static_cast<int>(TouchControl::Count)>, kTouchPresets> touchLayout{};

  bool IsGamepad() const {
    return inputMethod == InputMethod::Gamepad1 || inputMethod == InputMethod::Gamepad2 ||
           inputMethod == InputMethod::Gamepad3;
  }
  TouchPlace& Place(int preset, TouchControl control) {
    return touchLayout[preset - 1][static_cast<int>(control)];
  }
};

using OptionValue = std::variant<double, std::string>;

// The value of a slot as files and mods see it; a slot outside 0 to 121 reads as 0.
OptionValue OptionSlot(const Options& options, int slot);
// Stores a slot from a file or a mod. A number where a text belongs, or the reverse, leaves the slot as
// it was and returns false; so does a slot outside 0 to 121. Numbers above 0.5 count as true.
bool SetOptionSlot(Options& options, int slot, const OptionValue& value);

// The slot that holds one coordinate of a touch control in a preset (1 to 3); `field` is 0 for x, 1 for
// y, 2 for the size and 3 for the opacity.
int TouchSlot(TouchControl control, int preset, int field);

// What the platform has, for the rule that holds the desktop's input method to what can be used.
struct OptionStepContext {
  std::span<const std::string> languages;
  bool gamepadConnected = false;
  bool console = false;
  // A desktop keeps keyboard and mouse among its methods: its row steps through keyboard, the gamepad
  // (while one is connected) and touch.
  bool desktop = false;
};

// One press left (-1) or right (+1) on a row of the desktop settings screen: volumes by a tenth,
// zoom by 25, texts through their cycles, languages in the order they were loaded, switches flipped.
// Returns whether the controller should stop vibrating, which the input-method row asks for.
// Elsewhere the input method is held to the gamepad (1) or touch (4), as a phone or console has no
// keyboard to fall back on.
bool StepOption(Options& options, Option option, int direction, const OptionStepContext& context);

// What the settings page holds the input method to every step: on a desktop keyboard and mouse stays,
// the gamepad values fold into 1 and a gamepad without a pad connected falls back to the keyboard; on
// the other systems the rules of StepOption. Returns whether the controller should stop vibrating.
bool NormalizeInputMethod(Options& options, const OptionStepContext& context);
