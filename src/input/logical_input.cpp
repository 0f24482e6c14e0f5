/*
 * Keeps the process-wide input record behind GameInput() and answers what the player is doing from
 * it, without asking a device itself. InputInit clears the states and fills both binding tables
 * through InputsReset; stored configuration can then overwrite single entries through LoadTable.
 * Each frame InputUpdate reads those tables and advances inputStatus, and the check and interact
 * queries read the result, so their answers stay the same until the next update unless
 * ReleaseInteractPress steps in. The platform has to be set before the pad table is reset, because
 * the reset picks its variations by it.
 */
#include "input/logical_input.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/game_options.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/input/vk.h"
#include "platform/switch_services.h"

namespace {

constexpr int Index(LogicalInput input) { return static_cast<int>(input); }

// One row gives an input its default pair for both tables, so InputsReset and PinFixedInputs draw
// on the same source.
struct Defaults {
  LogicalInput input;
  BindingPair keyboard;
  BindingPair gamepad;
};

constexpr int kMouseLeft = mouse::kLeft;
constexpr int kMouseRight = mouse::kRight;

// DPad, LeftStick and RightStick have no defaults on either side.
const std::array<Defaults, 17> kDefaults{{
    {LogicalInput::Up, {'W', vk::kUp}, {pad::kPadUp, -pad::kLeftStickY}},
    {LogicalInput::Right, {'D', vk::kRight}, {pad::kPadRight, pad::kLeftStickX}},
    {LogicalInput::Down, {'S', vk::kDown}, {pad::kPadDown, pad::kLeftStickY}},
    {LogicalInput::Left, {'A', vk::kLeft}, {pad::kPadLeft, -pad::kLeftStickX}},
    {LogicalInput::A, {kMouseLeft, kUnbound}, {pad::kFace1, kUnbound}},
    {LogicalInput::B, {kMouseRight, kUnbound}, {pad::kFace2, kUnbound}},
    {LogicalInput::X, {kMouseLeft, kUnbound}, {pad::kFace3, kUnbound}},
    {LogicalInput::Y, {vk::kControl, kUnbound}, {pad::kFace4, kUnbound}},
    {LogicalInput::LB, {'Q', kUnbound}, {pad::kLeftShoulder, kUnbound}},
    {LogicalInput::RB, {'E', kUnbound}, {pad::kRightShoulder, kUnbound}},
    {LogicalInput::LT, {'Q', kUnbound}, {pad::kLeftTrigger, kUnbound}},
    {LogicalInput::RT, {'E', kUnbound}, {pad::kRightTrigger, kUnbound}},
    {LogicalInput::Select, {vk::kEscape, kUnbound}, {pad::kSelect, kUnbound}},
    {LogicalInput::Start, {vk::kEscape, kUnbound}, {pad::kStart, kUnbound}},
    {LogicalInput::Space, {vk::kSpace, kUnbound}, {kUnbound, kUnbound}},
    {LogicalInput::Interact, {'E', kUnbound}, {pad::kFace1, kUnbound}},
    {LogicalInput::Menu, {vk::kEscape, kUnbound}, {pad::kFace2, kUnbound}},
}};

// The Switch's face buttons sit the other way round, so its defaults swap them.
const std::array<std::pair<LogicalInput, int>, 6> kSwitchFaces{{
    {LogicalInput::A, pad::kFace2},
    {LogicalInput::B, pad::kFace1},
    {LogicalInput::X, pad::kFace4},
    {LogicalInput::Y, pad::kFace3},
    {LogicalInput::Interact, pad::kFace2},
    {LogicalInput::Menu, pad::kFace1},
}};

// The inputs PinFixedInputs restores. Each needs a row in kDefaults, since an input without one
// would be passed over silently.
constexpr std::array<LogicalInput, 6> kFixed{LogicalInput::LB, LogicalInput::RB,     LogicalInput::LT,
                                             LogicalInput::RT, LogicalInput::Select, LogicalInput::Start};

bool Active(InputState state) { return state == InputState::Pressed || state == InputState::Held; }

// The key is the enumerator's position, so the order of LogicalInput is part of the stored format:
// Up is 1 and is saved under "1". Inserting or moving an enumerator would hand stored bindings to
// other inputs.
JsonValue SaveTable(const BindingTable& table) {
  JsonValue stored = JsonValue::MakeObject();
  for (int i = 0; i < kInputCount; ++i) {
    stored.Set(std::to_string(i), JsonValue::Array{table[i][0], table[i][1]});
  }
  return stored;
}

// The tests run left to right: the type is settled before the number is read, and infinities are
// turned away before the comparison, which they would pass. 87 and -4 are accepted, 2.5 is not.
bool WholeNumber(const JsonValue& value) {
  return value.IsNumber() && std::isfinite(value.AsNumber()) &&
         std::trunc(value.AsNumber()) == value.AsNumber();
}

void LoadTable(BindingTable& table, const JsonValue& stored, std::string_view what) {
  for (const auto& [key, value] : stored.Members()) {
    int input = -1;
    // At most two characters, all digits, means std::stoi can neither throw nor overflow. "7" and
    // "07" both give 7, and the later member wins; "20" parses but fails the range check below,
    // and "-1" or "abc" leaves input at -1.
    if (!key.empty() && key.size() <= 2 && key.find_first_not_of("0123456789") == std::string::npos) {
      input = std::stoi(key);
    }
    const auto& pair = value.Items();
    // The order matters: the array and its size are confirmed before pair is indexed, and each
    // number is known to be whole before it is converted. Both codes are judged before either is
    // stored, so one bad code leaves the input's old pair intact.
    if (input < 0 || input >= kInputCount || !value.IsArray() || pair.size() != 2 || !WholeNumber(pair[0]) ||
        !WholeNumber(pair[1]) || !BindingCodeKnown(static_cast<int>(pair[0].AsNumber())) ||
        !BindingCodeKnown(static_cast<int>(pair[1].AsNumber()))) {
      LogWarning(
          Format("Skipped the stored {} binding \"{}\": it names no input or holds no two codes", what, key));
      continue;
    }
    table[input][0] = static_cast<int>(pair[0].AsNumber());
    table[input][1] = static_cast<int>(pair[1].AsNumber());
  }
}

}  // namespace

// Axis codes may carry a sign, which names the end of the stick, so they are compared by
// magnitude. kUnbound is negative and needs its own test; 0 is refused. The same check serves both
// tables and does not ask which one the code is for.
bool BindingCodeKnown(int code) {
  const int axis = std::abs(code);
  return code == kUnbound || (code > 0 && code < vk::kKeyCount) ||
         (code >= pad::kFirstButton && code < pad::kFirstButton + pad::kButtonCount) ||
         (axis >= pad::kFirstAxis && axis < pad::kFirstAxis + pad::kAxisCount);
}

const std::array<int, 47> kValidKeys{
    vk::kLeft,        vk::kRight,       vk::kUp,          vk::kDown,        vk::kEnter,
    vk::kEscape,      vk::kSpace,       vk::kShift,       vk::kControl,     vk::kAlt,
    vk::kBackspace,   vk::kTab,         vk::kHome,        vk::kEnd,         vk::kDelete,
    vk::kInsert,      vk::kPageUp,      vk::kPageDown,    vk::kPause,       vk::kPrintScreen,
    vk::kF1,          vk::kF1 + 1,      vk::kF1 + 2,      vk::kF1 + 3,      vk::kF1 + 4,
    vk::kF1 + 5,      vk::kF1 + 6,      vk::kF1 + 7,      vk::kF1 + 8,      vk::kF1 + 9,
    vk::kF1 + 10,     vk::kF1 + 11,     vk::kNumpad0,     vk::kNumpad0 + 1, vk::kNumpad0 + 2,
    vk::kNumpad0 + 3, vk::kNumpad0 + 4, vk::kNumpad0 + 5, vk::kNumpad0 + 6, vk::kNumpad0 + 7,
    vk::kNumpad0 + 8, vk::kNumpad0 + 9, vk::kMultiply,    vk::kDivide,      vk::kAdd,
    vk::kSubtract,    vk::kDecimal};

// The four axes are listed by their positive code only; the opposite end of an axis is the same
// code negated, as in the default for Up.
const std::array<int, 20> kValidButtons{
    pad::kFace1,          pad::kFace2,           pad::kFace3,        pad::kFace4,       pad::kLeftShoulder,
    pad::kLeftTrigger,    pad::kRightShoulder,   pad::kRightTrigger, pad::kSelect,      pad::kStart,
    pad::kLeftStickPress, pad::kRightStickPress, pad::kPadUp,        pad::kPadLeft,     pad::kPadRight,
    pad::kPadDown,        pad::kLeftStickX,      pad::kLeftStickY,   pad::kRightStickX, pad::kRightStickY};

// Built on the first call, so code that runs during static initialisation can use it too. The
// reference stays valid until the process exits.
InputGlobals& GameInput() {
  static InputGlobals globals;
  return globals;
}

void InputInit() {
  InputGlobals& globals = GameInput();
  for (StatePair& pair : globals.inputStatus) pair = {InputState::Idle, InputState::Idle};
  globals.startDetection = true;
  globals.singleAttackActive = false;
  globals.gamepadIndex = 0;
  // Neither reset saves, so starting up does not write the configuration.
  InputsReset("keyboard", false);
  InputsReset("gamepad", false);
}

// These three return live references, so writing through them changes the shared tables. The index
// is not checked: LogicalInput::Count would reach past the end.
StatePair& Status(LogicalInput input) { return GameInput().inputStatus[Index(input)]; }
BindingPair& KeyboardBinding(LogicalInput input) { return GameInput().keyboardInputs[Index(input)]; }
BindingPair& GamepadBinding(LogicalInput input) { return GameInput().gamepadInputs[Index(input)]; }

bool InputCheckDown(LogicalInput input) {
  const StatePair& pair = Status(input);
  return Active(pair[0]) || Active(pair[1]);
}

// A slot driven by a stick direction goes straight between Idle and Held in AdvanceAxis, so it
// answers InputCheckDown but gives no press or release here.
bool InputCheckPressed(LogicalInput input) {
  const StatePair& pair = Status(input);
  return pair[0] == InputState::Pressed || pair[1] == InputState::Pressed;
}

// In Advance a key let go right after its first frame goes from Pressed to Idle, so such a tap
// shows a press but no release.
bool InputCheckReleased(LogicalInput input) {
  const StatePair& pair = Status(input);
  return pair[0] == InputState::Released || pair[1] == InputState::Released;
}

namespace {

// On a phone the first finger is the left button, so a tap on the exit button must not also interact;
// the Switch held in the hands takes its screen's taps as clicks all the same.
bool MouseCountsForInteract() {
  return OnKeyboard() || IsSwitchHandheldMode() || !GameInput().exitButtonPressed;
}

}  // namespace

bool InteractPress() {
  return (MouseCountsForInteract() && GameInput().mouseLeftPressed) ||
         InputCheckPressed(LogicalInput::Interact);
}

// Only a fresh press is changed; Held stays as it is. If the key is still down at the next update,
// Advance turns Released into Idle and then waits for a new press, so holding on does not trigger
// Interact again.
void ReleaseInteractPress() {
  InputState& interact = GameInput().inputStatus[static_cast<std::size_t>(LogicalInput::Interact)][0];
  if (interact == InputState::Pressed) interact = InputState::Released;
}

bool InteractDown() {
  return (MouseCountsForInteract() && GameInput().mouseLeftDown) || InputCheckDown(LogicalInput::Interact);
}

bool InteractRelease() {
  return (MouseCountsForInteract() && GameInput().mouseLeftReleased) ||
         InputCheckReleased(LogicalInput::Interact);
}

bool OnKeyboard() { return GameOptions().inputMethod == InputMethod::KeyboardMouse; }
bool OnGamepad() { return GameOptions().IsGamepad(); }

void InputsReset(std::string_view type, bool save) {
  InputGlobals& globals = GameInput();
  const bool keyboard = type == "keyboard";
  BindingTable& table = keyboard ? globals.keyboardInputs : globals.gamepadInputs;
  // Clearing comes first because DPad, LeftStick and RightStick have no row in kDefaults and would
  // otherwise keep their old codes.
  for (BindingPair& pair : table) pair = {kUnbound, kUnbound};
  for (const Defaults& row : kDefaults) table[Index(row.input)] = keyboard ? row.keyboard : row.gamepad;
  if (!keyboard && globals.platform == GamePlatform::Switch) {
    // Has to follow the general defaults, which it overwrites: A goes from kFace1 to kFace2, with
    // slot 1 left unbound.
    for (const auto& [input, code] : kSwitchFaces) table[Index(input)] = {code, kUnbound};
  }
  // Android's back key arrives as Backspace; resetting the pad side hands it the menu inputs.
  if (!keyboard && globals.platform == GamePlatform::Android) {
    for (LogicalInput input : {LogicalInput::Select, LogicalInput::Start, LogicalInput::Menu}) {
      globals.keyboardInputs[Index(input)] = {vk::kBackspace, kUnbound};
    }
  }
  // The callback may not be installed yet, and calling an empty std::function throws.
  if (save && globals.saveConfig) globals.saveConfig();
}

JsonValue KeyboardInputsSave() { return SaveTable(GameInput().keyboardInputs); }
JsonValue GamepadInputsSave() { return SaveTable(GameInput().gamepadInputs); }
void KeyboardInputsLoad(const JsonValue& stored) {
  LoadTable(GameInput().keyboardInputs, stored, "keyboard");
}
void GamepadInputsLoad(const JsonValue& stored) { LoadTable(GameInput().gamepadInputs, stored, "gamepad"); }

// Both slots are replaced in both tables, so LB returns to 'Q' and the left shoulder with its
// second slots unbound. Nothing is saved here; the other inputs keep their bindings.
void PinFixedInputs() {
  InputGlobals& globals = GameInput();
  for (const Defaults& row : kDefaults) {
    for (LogicalInput fixed : kFixed) {
      if (row.input != fixed) continue;
      globals.keyboardInputs[Index(fixed)] = row.keyboard;
      globals.gamepadInputs[Index(fixed)] = row.gamepad;
    }
  }
}
