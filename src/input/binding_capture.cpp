#include "input/binding_capture.h"

#include <array>
#include <utility>

#include "core/game_options.h"

namespace {

constexpr double kCaptureThreshold = 0.25;

// Typed characters that are not letters, digits or the space, by the key that types them on a US
// layout, so an apostrophe binds the apostrophe key and not the Right arrow that shares its number.
constexpr std::array<std::pair<char, int>, 11> kTypedPunctuation{{
    {',', vk::kComma},
    {'.', vk::kPeriod},
    {'/', vk::kSlash},
    {';', vk::kSemicolon},
    {'\'', vk::kQuote},
    {'[', vk::kLeftBracket},
    {']', vk::kRightBracket},
    {'\\', vk::kBackslash},
    {'`', vk::kBackquote},
    {'=', vk::kEquals},
    {'-', vk::kMinus},
}};

int TypedKey(char typed) {
  if ((typed >= 'a' && typed <= 'z') || (typed >= 'A' && typed <= 'Z') || (typed >= '0' && typed <= '9') ||
      typed == ' ') {
    return vk::Key(typed);
  }
  for (const auto& [character, key] : kTypedPunctuation) {
    if (character == typed) return key;
  }
  return kUnbound;
}

int DetectKeyboard(Input& devices) {
  InputGlobals& globals = GameInput();
  const bool fresh = globals.startDetection;
  if (fresh) {
    devices.SetTypedText("");
    globals.startDetection = false;
  }
  // On the first call, whatever is down already started this capture.
  auto wentDown = [&](bool pressed, bool down) { return pressed && !(fresh && down); };
  for (int button : {mouse::kLeft, mouse::kMiddle, mouse::kRight}) {
    if (wentDown(devices.MousePressed(button), devices.MouseDown(button))) {
      // The next capture must start clean too, or text typed meanwhile would become its binding.
      globals.startDetection = true;
      return button;
    }
  }
  if (!devices.TypedText().empty()) {
    globals.startDetection = true;
    return TypedKey(devices.TypedText().front());
  }
  for (int key : kValidKeys) {
    if (wentDown(devices.KeyPressed(key), devices.KeyDown(key))) {
      globals.startDetection = true;
      return key;
    }
  }
  return kUnbound;
}

int DetectPad(const Input& devices) {
  InputGlobals& globals = GameInput();
  const int slot = globals.gamepadIndex;
  for (int axis : {pad::kLeftStickX, pad::kLeftStickY, pad::kRightStickX, pad::kRightStickY}) {
    const double value = devices.PadAxis(slot, axis);
    if (value > kCaptureThreshold) return axis;
    if (value < -kCaptureThreshold) return -axis;
  }
  for (int button : kValidButtons) {
    // The list names the axes too; those were tried above as directions.
    if (button >= pad::kFirstAxis) continue;
    if (devices.PadPressed(slot, button)) {
      globals.startDetection = true;
      return button;
    }
  }
  return kUnbound;
}

}  // namespace

int InputDetect(Input& devices) { return OnKeyboard() ? DetectKeyboard(devices) : DetectPad(devices); }

void InputReassign(LogicalInput input, int slot, int bind, std::string_view type) {
  if (bind == pad::kStart || slot < 0 || slot > 1 || input < LogicalInput::DPad ||
      input >= LogicalInput::Count) {
    return;
  }
  InputGlobals& globals = GameInput();
  BindingTable& table = type == "keyboard" ? globals.keyboardInputs : globals.gamepadInputs;
  const int self = static_cast<int>(input);
  const int previous = table[self][slot];
  table[self][slot] = bind;
  for (int other = 0; other < kInputCount; ++other) {
    if (other == self) continue;
    for (int& code : table[other]) {
      if (code == bind) code = previous;
    }
  }
  PinFixedInputs();
  if (globals.saveConfig) globals.saveConfig();
}
