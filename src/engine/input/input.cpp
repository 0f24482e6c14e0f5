/*
 * Turns queued input events into the state of keys, mouse, touches and pads for one frame, and
 * answers queries from that state. BeginFrame drains the queue through Apply, then steps the
 * gesture tracker and, if a prompt holds the input, feeds the prompt. Buttons of every kind share
 * SetSwitch, which keeps the held state and the edges of the frame. Most queries also ask Live(),
 * so the state goes on being tracked while they report nothing. Messages about pads and the
 * virtual keyboard collect in one list until their Take method removes them.
 */
#include "engine/input/input.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/input/typing.h"

namespace {

// Lives as long as the program because PadDescription returns a reference to it when a slot has no
// pad; a local string there would dangle.
const std::string kNoDescription;

bool IsSideKey(int key) { return key >= vk::kLeftShift && key <= vk::kRightAlt; }
// Left and right Shift, Control and Alt share one plain code each, 160 and 161 going to 16 and so on.
int PlainKey(int sideKey) { return vk::kShift + (sideKey - vk::kLeftShift) / 2; }

}  // namespace

Input::Input(InputPlatform* platform) : platform_(platform) {
  if (!platform_) {
    headless_ = std::make_unique<HeadlessPlatform>();
    platform_ = headless_.get();
  }
}

void Input::SetGuiSize(int width, int height) {
  guiWidth_ = width;
  guiHeight_ = height;
}

// Worked out afresh on each call, so a change of window or GUI size applies to the very next
// conversion.
Letterbox Input::GuiLetterbox() const { return FitGui(windowWidth_, windowHeight_, guiWidth_, guiHeight_); }

Vec2 Input::ToGui(Vec2 window) const { return GuiLetterbox().ToGui(window); }

// --- The frame. --------------------------------------------------------------------------------------

void Input::BeginFrame() {
  // A prompt that was showing when the frame began takes all of this frame's input.
  captured_ = prompts_.Active();

  // Only the edges are cleared. The down flag carries over, so a held key stays down without
  // further events. This has to come before the events are applied, since they set the new edges.
  auto clear = [](Switch& state) { state.pressed = state.released = false; };
  for (Switch& key : keys_) clear(key);
  for (Switch& button : mouseButtons_) clear(button);
  for (Switch& touch : touches_) clear(touch);
  for (Pad& pad : pads_) {
    for (Switch& button : pad.buttons) clear(button);
  }
  wheel_ = 0;
  frameText_.clear();

  std::vector<InputEvent> events = std::exchange(queue_, {});
  for (const InputEvent& event : events) Apply(event);

  // Runs after all events, so it sees the final positions and edges, and runs even while a prompt
  // holds the input, so the tracker's frame count and touches keep up.
  frameGestures_ = gestures_.Step(TouchFrames());
  if (virtualKeyboard_ && (keys_[vk::kEnter].pressed || keys_[vk::kEscape].pressed)) HideVirtualKeyboard();
  if (captured_) FeedPrompt();
}

void Input::Apply(const InputEvent& event) {
  auto pointIndex = [](int point) { return point >= 0 && point < kTouchPoints ? point : -1; };
  switch (event.type) {
    case InputEventType::KeyDown: SetKey(event.code, true, event.repeat); break;
    case InputEventType::KeyUp: SetKey(event.code, false, false); break;
    case InputEventType::Text: Type(event.text); break;
    case InputEventType::MouseMove: pointer_[0] = {event.x, event.y}; break;
    case InputEventType::MouseDown:
    case InputEventType::MouseUp:
      if (event.code >= mouse::kLeft && event.code <= mouse::kMiddle) {
        bool down = event.type == InputEventType::MouseDown;
        // The place of the press is taken only when the button was up, so it must be tested before
        // SetSwitch changes the state. Later moves in the same frame then shift the pointer but
        // not the start of the touch.
        if (down && event.code == mouse::kLeft && !mouseButtons_[mouse::kLeft].down)
          pressedAt_[0] = pointer_[0];
        SetSwitch(mouseButtons_[event.code], down);
      }
      break;
    // Several wheel events in one frame add up.
    case InputEventType::Wheel: wheel_ += event.y; break;
    case InputEventType::TouchDown:
    case InputEventType::TouchMove:
    case InputEventType::TouchUp: {
      int point = pointIndex(event.code);
      if (point < 0) break;
      pointer_[point] = {event.x, event.y};
      if (event.type == InputEventType::TouchMove) break;
      // The first finger is the mouse's left button, so mouse code works on a touch screen.
      Switch& state = point == 0 ? mouseButtons_[mouse::kLeft] : touches_[point];
      bool down = event.type == InputEventType::TouchDown;
      if (down && !state.down) pressedAt_[point] = pointer_[point];
      SetSwitch(state, down);
      break;
    }
    case InputEventType::PadConnect:
    case InputEventType::PadDisconnect: {
      if (event.slot < 0 || event.slot >= pad::kSlots) break;
      Pad& pad = pads_[event.slot];
      bool connect = event.type == InputEventType::PadConnect;
      // A pad that goes lets go of its buttons, so nothing stays held.
      for (Switch& button : pad.buttons) SetSwitch(button, false);
      pad.axes.fill(0);
      pad.connected = connect;
      pad.description = connect ? event.text : "";
      messages_.push_back(
          {.eventType = std::string(connect ? kPadDiscovered : kPadLost), .padIndex = event.slot});
      break;
    }
    case InputEventType::PadDown:
    case InputEventType::PadUp: {
      int index = event.code - pad::kFirstButton;
      if (event.slot < 0 || event.slot >= pad::kSlots || index < 0 || index >= pad::kButtonCount) break;
      // Events from a pad that is not connected are dropped, so they cannot press a button again
      // after the disconnect let it go.
      if (!pads_[event.slot].connected) break;
      SetSwitch(pads_[event.slot].buttons[index], event.type == InputEventType::PadDown);
      break;
    }
    case InputEventType::PadAxis: {
      int index = event.code - pad::kFirstAxis;
      if (event.slot < 0 || event.slot >= pad::kSlots || index < 0 || index >= pad::kAxisCount) break;
      if (!pads_[event.slot].connected) break;
      // NaN is the one value that differs from itself; it counts as a centred stick, and
      // everything else is held within -1 to 1.
      pads_[event.slot].axes[index] = event.x != event.x ? 0 : Clamp(event.x, -1, 1);
      break;
    }
    case InputEventType::WindowResize:
      windowWidth_ = ToInt(event.x);
      windowHeight_ = ToInt(event.y);
      break;
    case InputEventType::WindowMove:
      windowX_ = ToInt(event.x);
      windowY_ = ToInt(event.y);
      break;
    case InputEventType::WindowFocus: focused_ = true; break;
    case InputEventType::WindowBlur:
      // The system will not tell us about keys let go while another window has the keyboard.
      focused_ = false;
      ReleaseEverything();
      break;
    case InputEventType::WindowClose: quitRequested_ = true; break;
  }
}

// An edge is marked only when the state changes, so a second down is no new press. Down and up
// within one frame leave pressed and released both set and down false, so a quick tap is still
// seen.
void Input::SetSwitch(Switch& state, bool down) {
  if (down && !state.down) state.pressed = true;
  if (!down && state.down) state.released = true;
  state.down = down;
}

void Input::SetKey(int key, bool down, bool repeat) {
  // Codes below Backspace are the mouse buttons of bindings and the "any" and "no" key; no key has them.
  if (key < vk::kBackspace || key >= vk::kKeyCount) return;
  // While a prompt holds the input, its field is what Backspace and Enter edit, not the game's text.
  if (down && key == vk::kBackspace) {
    if (captured_) {
      frameText_ += '\b';
    } else {
      DropLastCharacter(typedText_);
      lastCharacter_ = "\b";
    }
  }
  if (down && !captured_ && key == vk::kEnter) lastCharacter_ = "\r";
  // A repeat has already edited the text above, so holding Backspace keeps deleting, but it leaves
  // the switches alone.
  if (repeat) return;
  SetSwitch(keys_[key], down);
  if (IsSideKey(key)) {
    int plain = PlainKey(key);
    int left = vk::kLeftShift + (plain - vk::kShift) * 2;
    // The plain key is down while either side is. With both Shifts held, letting go of 160 leaves
    // 16 down without a release, because 161 is still down; only the second lift releases it.
    SetSwitch(keys_[plain], keys_[left].down || keys_[left + 1].down);
  }
}

void Input::Type(std::string_view text) {
  if (text.empty()) return;
  std::string printable;
  for (char byte : text) {
    // A plain char may be signed, which would make the bytes of multibyte UTF-8 characters
    // negative and drop them as control codes. Only codes below 0x20 and 0x7F are left out.
    unsigned char code = static_cast<unsigned char>(byte);
    if (code >= 0x20 && code != 0x7F) printable += byte;
  }
  if (captured_) {
    frameText_ += printable;
    return;
  }
  typedText_ += printable;
  KeepLastCharacters(typedText_, kMaxTypedCharacters);
  // The last character is kept even when it is a line break, which is how a typed confirm is seen.
  lastCharacter_ = ::LastCharacter(text);
}

void Input::SetTypedText(std::string text) {
  typedText_ = std::move(text);
  KeepLastCharacters(typedText_, kMaxTypedCharacters);
}

// Whatever was down gets a released edge, as if it had been let go normally. Pads are not touched,
// so their buttons stay held.
void Input::ReleaseEverything() {
  for (int key = 0; key < vk::kKeyCount; ++key) SetSwitch(keys_[key], false);
  for (Switch& button : mouseButtons_) SetSwitch(button, false);
  for (Switch& touch : touches_) SetSwitch(touch, false);
}

std::array<TouchFrame, kTouchPoints> Input::TouchFrames() const {
  std::array<TouchFrame, kTouchPoints> frames{};
  for (int point = 0; point < kTouchPoints; ++point) {
    // Point 0 has to be read from the left button, since Apply records the first finger there and
    // not in touches_.
    const Switch& state = point == 0 ? mouseButtons_[mouse::kLeft] : touches_[point];
    frames[point] = {.down = state.down,
                     .pressed = state.pressed,
                     .released = state.released,
                     .position = ToGui(pointer_[point]),
                     .pressedAt = ToGui(pressedAt_[point])};
  }
  return frames;
}

void Input::FeedPrompt() {
  // Reads the switches directly rather than through queries such as KeyPressed, which depend on
  // Live().
  const Switch& left = mouseButtons_[mouse::kLeft];
  prompts_.Update({.enter = keys_[vk::kEnter].pressed,
                   .escape = keys_[vk::kEscape].pressed,
                   .yesKey = keys_[vk::Key('Y')].pressed,
                   .noKey = keys_[vk::Key('N')].pressed,
                   .typed = frameText_,
                   .clicked = left.pressed,
                   .click = MouseGui(),
                   .guiWidth = guiWidth_,
                   .guiHeight = guiHeight_});
}

// --- Queries. -------------------------------------------------------------------------------------------

bool Input::KeyTest(int key, bool Switch::*field, bool live) const {
  if (key == vk::kAnyKey || key == vk::kNoKey) {
    bool any = false;
    if (live) {
      for (const Switch& state : keys_) any = any || state.*field;
    }
    // When not live no key counts, so "any" is false and "no key" is true. For an edge, "no key"
    // means that no key had that edge this frame.
    return key == vk::kAnyKey ? any : !any;
  }
  return live && key >= 0 && key < vk::kKeyCount && keys_[key].*field;
}

bool Input::KeyDown(int key) const { return KeyTest(key, &Switch::down, Live()); }
bool Input::KeyPressed(int key) const { return KeyTest(key, &Switch::pressed, Live()); }
bool Input::KeyReleased(int key) const { return KeyTest(key, &Switch::released, Live()); }
// Skips Live(), so the held state shows even when KeyDown would hide it.
bool Input::KeyDirect(int key) const { return KeyTest(key, &Switch::down, true); }

// Applied at once instead of queued, so the state changes during the call. Its edge lasts until
// the next BeginFrame clears it.
void Input::SimulateKey(int key, bool down) { Apply(InputEvent::Key(key, down)); }

bool Input::MouseDown(int button) const {
  return Live() && button >= mouse::kLeft && button <= mouse::kMiddle && mouseButtons_[button].down;
}
bool Input::MousePressed(int button) const {
  return Live() && button >= mouse::kLeft && button <= mouse::kMiddle && mouseButtons_[button].pressed;
}
bool Input::MouseReleased(int button) const {
  return Live() && button >= mouse::kLeft && button <= mouse::kMiddle && mouseButtons_[button].released;
}

std::vector<SystemMessage> Input::TakePadMessages() {
  std::vector<SystemMessage> pads;
  std::vector<SystemMessage> rest;
  for (SystemMessage& message : messages_) {
    // Decided before the move, which may empty eventType. Both lists keep the order of arrival,
    // and keyboard messages stay behind for TakeKeyboardMessages.
    const bool pad = message.eventType == kPadDiscovered || message.eventType == kPadLost;
    (pad ? pads : rest).push_back(std::move(message));
  }
  messages_ = std::move(rest);
  return pads;
}

std::vector<SystemMessage> Input::TakeKeyboardMessages() {
  std::vector<SystemMessage> keyboard;
  std::vector<SystemMessage> rest;
  for (SystemMessage& message : messages_)
    (message.eventType == kVirtualKeyboardStatus ? keyboard : rest).push_back(std::move(message));
  messages_ = std::move(rest);
  return keyboard;
}

bool Input::TouchDown(int point) const {
  if (point == 0) return MouseDown(mouse::kLeft);
  return Live() && point > 0 && point < kTouchPoints && touches_[point].down;
}
bool Input::TouchPressed(int point) const {
  if (point == 0) return MousePressed(mouse::kLeft);
  return Live() && point > 0 && point < kTouchPoints && touches_[point].pressed;
}
bool Input::TouchReleased(int point) const {
  if (point == 0) return MouseReleased(mouse::kLeft);
  return Live() && point > 0 && point < kTouchPoints && touches_[point].released;
}
// In window pixels and not subject to Live(), unlike the touch queries above.
Vec2 Input::TouchWindow(int point) const {
  return point >= 0 && point < kTouchPoints ? pointer_[point] : Vec2{};
}

const std::vector<Gesture>& Input::Gestures() const {
  // Static because the method returns a reference, which must stay valid after the call.
  static const std::vector<Gesture> kNone;
  return Live() ? frameGestures_ : kNone;
}

// --- Pads. ----------------------------------------------------------------------------------------------

const Input::Pad* Input::FindPad(int slot) const {
  // The range test comes first, so a bad slot never indexes pads_. Callers treat a bad slot and an
  // empty one alike, as null.
  return slot >= 0 && slot < pad::kSlots && pads_[slot].connected ? &pads_[slot] : nullptr;
}

bool Input::PadConnected(int slot) const { return FindPad(slot) != nullptr; }

const std::string& Input::PadDescription(int slot) const {
  const Pad* found = FindPad(slot);
  return found ? found->description : kNoDescription;
}

bool Input::PadTest(int slot, int button, bool Switch::*field) const {
  const Pad* found = FindPad(slot);
  int index = button - pad::kFirstButton;
  return Live() && found && index >= 0 && index < pad::kButtonCount && found->buttons[index].*field;
}

bool Input::PadDown(int slot, int button) const { return PadTest(slot, button, &Switch::down); }
bool Input::PadPressed(int slot, int button) const { return PadTest(slot, button, &Switch::pressed); }

double Input::PadAxis(int slot, int axis) const {
  const Pad* found = FindPad(slot);
  int index = axis - pad::kFirstAxis;
  if (!Live() || !found || index < 0 || index >= pad::kAxisCount) return 0;
  double value = found->axes[index];
  // Values outside the dead zone are returned as they are, not rescaled: with a zone of 0.2, 0.19
  // gives 0 and 0.2 gives 0.2. The sign plays no part in the test.
  return std::abs(value) < found->deadZone ? 0 : value;
}

void Input::SetPadDeadZone(int slot, double deadZone) {
  // Works for an empty slot too, and Apply leaves the dead zone alone when a pad connects, so it
  // can be set in advance.
  if (slot >= 0 && slot < pad::kSlots)
    pads_[slot].deadZone = deadZone != deadZone ? 0 : Clamp(deadZone, 0, 1);
}

void Input::Rumble(int slot, double left, double right) {
  if (!PadConnected(slot)) {
    LogDebug("No pad in slot {} to rumble", slot);
    return;
  }
  // NaN becomes 0 and the rest is held within 0 to 1 before the platform sees it.
  auto strength = [](double value) { return value != value ? 0 : Clamp(value, 0, 1); };
  if (!platform_->Rumble(slot, strength(left), strength(right)))
    LogDebug("The pad in slot {} cannot rumble", slot);
}

// --- Services. ------------------------------------------------------------------------------------------

bool Input::OpenUrl(std::string_view url) {
  if (platform_->OpenUrl(url)) return true;
  LogWarning("Could not open {}", url);
  return false;
}

void Input::ShowVirtualKeyboard() {
  platform_->StartTextInput();
  virtualKeyboard_ = true;
  messages_.push_back({.eventType = std::string(kVirtualKeyboardStatus), .keyboardStatus = "visible"});
}

void Input::HideVirtualKeyboard() {
  // BeginFrame and other callers may both ask to hide; the second request does nothing, so no
  // extra "hidden" message is sent.
  if (!virtualKeyboard_) return;
  platform_->StopTextInput();
  virtualKeyboard_ = false;
  messages_.push_back({.eventType = std::string(kVirtualKeyboardStatus), .keyboardStatus = "hidden"});
}
