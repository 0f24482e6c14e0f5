#include "input/input_update.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/game_options.h"
#include "input/input_select.h"
#include "input/logical_input.h"
#include "input/touch_routing.h"
#include "platform/switch_services.h"
#include "platform/xbox_services.h"

namespace {

// A stick direction counts once it is pushed strictly past this.
constexpr double kAxisThreshold = 0.25;

bool IsMouseCode(int code) { return code == mouse::kLeft || code == mouse::kRight || code == mouse::kMiddle; }
bool IsPadButton(int code) {
  return code >= pad::kFirstButton && code < pad::kFirstButton + pad::kButtonCount;
}
bool IsAxisCode(int code) {
  const int axis = std::abs(code);
  return axis >= pad::kFirstAxis && axis < pad::kFirstAxis + pad::kAxisCount;
}

struct Switch {
  bool wentDown = false;
  bool down = false;
};

InputState Advance(InputState state, Switch binding) {
  switch (state) {
    case InputState::Idle: return binding.wentDown ? InputState::Pressed : InputState::Idle;
    case InputState::Pressed:
      // Already up again: straight back to idle, with no released frame.
      return binding.down ? InputState::Held : InputState::Idle;
    case InputState::Held: return binding.down ? InputState::Held : InputState::Released;
    // Let go and pressed again in the next frame: a new press, or the key would stay down unread.
    case InputState::Released: return binding.wentDown ? InputState::Pressed : InputState::Idle;
  }
  return InputState::Idle;
}

// A stick direction knows only idle and held. A pressed or released frame left over from the keyboard
// branch (the method changed in that frame) settles as held or idle at once.
InputState AdvanceAxis(bool active) { return active ? InputState::Held : InputState::Idle; }

bool AxisActive(const Input& devices, int slot, int code) {
  const double value = devices.PadAxis(slot, std::abs(code));
  return code > 0 ? value > kAxisThreshold && value <= 1 : value < -kAxisThreshold;
}

// One input's two slots: an unbound slot idles, and a slot waits while the other one is active, so
// both bindings held at once still make one press. Slot 1 sees slot 0's new state, slot 0 sees slot 1's
// state from the last frame.
template <typename Step>
void UpdateSlots(const BindingTable& table, Step step) {
  InputGlobals& globals = GameInput();
  for (int input = 0; input < kInputCount; ++input) {
    for (int slot = 0; slot < 2; ++slot) {
      InputState& state = globals.inputStatus[input][slot];
      const int code = table[input][slot];
      if (code == kUnbound) {
        state = InputState::Idle;
      } else if (globals.inputStatus[input][1 - slot] == InputState::Idle) {
        state = step(state, code);
      }
    }
  }
}

void KeyboardUpdate(const Input& devices) {
  UpdateSlots(GameInput().keyboardInputs, [&](InputState state, int code) {
    if (IsMouseCode(code)) return Advance(state, {devices.MousePressed(code), devices.MouseDown(code)});
    if (code > 0 && code < vk::kKeyCount)
      return Advance(state, {devices.KeyPressed(code), devices.KeyDown(code)});
    return Advance(state, {});
  });
}

void GamepadUpdate(const Input& devices) {
  const int pad = GameInput().gamepadIndex;
  UpdateSlots(GameInput().gamepadInputs, [&](InputState state, int code) {
    if (IsAxisCode(code)) return AdvanceAxis(AxisActive(devices, pad, code));
    if (IsPadButton(code)) return Advance(state, {devices.PadPressed(pad, code), devices.PadDown(pad, code)});
    return Advance(state, {});
  });
}

}  // namespace

void InputUpdate(Input& devices, const InputFrameFacts& facts) {
  InputGlobals& globals = GameInput();
  globals.mouseLeftPressed = devices.MousePressed(mouse::kLeft);
  globals.mouseLeftDown = devices.MouseDown(mouse::kLeft);
  globals.mouseLeftReleased = devices.MouseReleased(mouse::kLeft);
  globals.exitButtonPressed = facts.exitButtonPressed;

  // A console looking for its pad: the Switch may show its controller screen instead of this frame's poll.
  if (globals.platform == GamePlatform::Switch && TheSwitch().switchGamepadPoll &&
      SwitchControllerPoll(devices))
    return;
  if (globals.platform == GamePlatform::XboxOne && TheXbox().xboxOneGamepadPoll)
    XboxOneControllerPoll(devices);

  const InputMethod method = GameOptions().inputMethod;
  if (method == InputMethod::KeyboardMouse) {
    KeyboardUpdate(devices);
  } else if (method == InputMethod::Touch) {
    TouchInputUpdate(devices, facts);
  } else {
    // The gamepad and the start-up screens before any choice.
    GamepadUpdate(devices);
  }

  if (facts.playerExists && !facts.menuOpen && globals.singleClickAttack &&
      InputCheckPressed(LogicalInput::X)) {
    globals.singleAttackActive = !globals.singleAttackActive;
  }
}

void Vibrate(Input& devices, double left, double right) {
  const Options& options = GameOptions();
  if (options.inputMethod == InputMethod::KeyboardMouse || !options.controllerVibration) return;
  InputGlobals& globals = GameInput();
  if (globals.platform == GamePlatform::Switch) {
    globals.switchLeftVibrate = left;
    globals.switchRightVibrate = right;
    return;
  }
  devices.Rumble(globals.gamepadIndex, left, right);
}

ConsoleRumbleBands SwitchRumbleBands(double strength) {
  const double a = std::clamp(strength, 0.0, 1.0);
  return {.lowAmplitude = a * a * 0.8,
          .lowFrequency = 640 - (640 - 180) * a,
          .highAmplitude = std::sqrt(a),
          .highFrequency = 1280};
}

void SwitchRumbleStep() {
  InputGlobals& globals = GameInput();
  if (globals.platform != GamePlatform::Switch) return;
  globals.switchLeftVibrate -= globals.switchLeftVibrate * 0.1;
  globals.switchRightVibrate -= globals.switchRightVibrate * 0.1;
  ConsoleVibrate(globals.gamepadIndex, 0, SwitchRumbleBands(globals.switchLeftVibrate));
  ConsoleVibrate(globals.gamepadIndex, 1, SwitchRumbleBands(globals.switchRightVibrate));
}

std::optional<int> ControllerFind(const Input& devices) {
  for (int slot = 0; slot < pad::kSlots; ++slot) {
    if (devices.PadConnected(slot)) {
      GameInput().gamepadIndex = slot;
      return slot;
    }
  }
  return std::nullopt;
}

void HandlePadMessage(Input& devices, const SystemMessage& message) {
  Options& options = GameOptions();
  const bool touch = options.inputMethod == InputMethod::Touch;
  // A lost pad hands play back to the platform's own controls: touch on phones and consoles, the
  // keyboard and mouse on a desktop, where a keyboard player is not affected at all.
  const InputMethod fallback = PlatformInputMethod(GameInput().platform);
  if (message.eventType == kPadLost && !touch && options.inputMethod != fallback) {
    Vibrate(devices, 0, 0);
    options.inputMethod = fallback;
  } else if (message.eventType == kPadDiscovered && touch) {
    Vibrate(devices, 0, 0);
    options.inputMethod = InputMethod::Gamepad1;
    ControllerFind(devices);
  }
}
