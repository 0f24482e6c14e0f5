/*
 * Owns the SDL window, its OpenGL ES context and the open pads, and serves the platform calls
 * through SDL. Open sets SDL up and returns the one window. PollEvents then drains SDL's queue,
 * and State::Convert turns its events into InputEvents pushed to Input, using the pad slots and
 * finger numbers it keeps between events. The free functions at the end reach the window through a
 * global pointer and do nothing much when there is none.
 */
#include "engine/input/window.h"

#include <SDL.h>

#include <map>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/input/vk.h"

namespace {

// Does not own the window: Open sets it, the destructor clears it, and whoever holds the result of
// Open decides the lifetime.
Window* openWindow = nullptr;

// Works from the keycode, not the physical position, so a letter follows the player's keyboard
// layout. A key without a code gives kNoKey, which Convert drops.
int VirtualKey(SDL_Keycode key) {
  // SDL's letter keycodes are lower-case ASCII, so vk::Key folds them: SDLK_a is 97 and becomes
  // 65.
  if (key >= SDLK_a && key <= SDLK_z) return vk::Key(static_cast<char>(key));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<int>(key);
  if (key >= SDLK_F1 && key <= SDLK_F12) return vk::FunctionKey(key - SDLK_F1 + 1);
  // SDL numbers the keypad 1 to 9 and then 0, so 0 cannot join this range and has its own case
  // below. Keypad 7 gives 96 + 1 + 6 = 103.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return vk::kNumpad0 + 1 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_BACKSPACE: return vk::kBackspace;
    case SDLK_TAB: return vk::kTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return vk::kEnter;
    case SDLK_PAUSE: return vk::kPause;
    case SDLK_ESCAPE: return vk::kEscape;
    case SDLK_SPACE: return vk::kSpace;
    case SDLK_PAGEUP: return vk::kPageUp;
    case SDLK_PAGEDOWN: return vk::kPageDown;
    case SDLK_END: return vk::kEnd;
    case SDLK_HOME: return vk::kHome;
    case SDLK_LEFT: return vk::kLeft;
    case SDLK_UP: return vk::kUp;
    case SDLK_RIGHT: return vk::kRight;
    case SDLK_DOWN: return vk::kDown;
    case SDLK_PRINTSCREEN: return vk::kPrintScreen;
    case SDLK_INSERT: return vk::kInsert;
    case SDLK_DELETE: return vk::kDelete;
    case SDLK_KP_0: return vk::kNumpad0;
    case SDLK_KP_MULTIPLY: return vk::kMultiply;
    case SDLK_KP_PLUS: return vk::kAdd;
    case SDLK_KP_MINUS: return vk::kSubtract;
    case SDLK_KP_PERIOD: return vk::kDecimal;
    case SDLK_KP_DIVIDE: return vk::kDivide;
    case SDLK_LSHIFT: return vk::kLeftShift;
    case SDLK_RSHIFT: return vk::kRightShift;
    case SDLK_LCTRL: return vk::kLeftControl;
    case SDLK_RCTRL: return vk::kRightControl;
    case SDLK_LALT: return vk::kLeftAlt;
    case SDLK_RALT: return vk::kRightAlt;
    case SDLK_SEMICOLON: return vk::kSemicolon;
    case SDLK_EQUALS: return vk::kEquals;
    case SDLK_COMMA: return vk::kComma;
    case SDLK_MINUS: return vk::kMinus;
    case SDLK_PERIOD: return vk::kPeriod;
    case SDLK_SLASH: return vk::kSlash;
    case SDLK_BACKQUOTE: return vk::kBackquote;
    case SDLK_LEFTBRACKET: return vk::kLeftBracket;
    case SDLK_BACKSLASH: return vk::kBackslash;
    case SDLK_RIGHTBRACKET: return vk::kRightBracket;
    case SDLK_QUOTE: return vk::kQuote;
    default: return vk::kNoKey;
  }
}

// Zero means a button the game has no code for; real pad codes start at 32769, so the two cannot
// be mixed up.
int PadButtonCode(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return pad::kFace1;
    case SDL_CONTROLLER_BUTTON_B: return pad::kFace2;
    case SDL_CONTROLLER_BUTTON_X: return pad::kFace3;
    case SDL_CONTROLLER_BUTTON_Y: return pad::kFace4;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return pad::kLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return pad::kRightShoulder;
    case SDL_CONTROLLER_BUTTON_BACK: return pad::kSelect;
    case SDL_CONTROLLER_BUTTON_START: return pad::kStart;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return pad::kLeftStickPress;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return pad::kRightStickPress;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return pad::kPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return pad::kPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return pad::kPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return pad::kPadRight;
    default: return 0;
  }
}

// The triggers have no axis code, because Convert turns them into buttons before it asks here.
int PadAxisCode(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return pad::kLeftStickX;
    case SDL_CONTROLLER_AXIS_LEFTY: return pad::kLeftStickY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return pad::kRightStickX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return pad::kRightStickY;
    default: return 0;
  }
}

// Extra buttons, such as the side ones, give 0 and are dropped by Convert.
int MouseButtonCode(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return mouse::kLeft;
    case SDL_BUTTON_RIGHT: return mouse::kRight;
    case SDL_BUTTON_MIDDLE: return mouse::kMiddle;
    default: return 0;
  }
}

// Triggers are read as buttons, pressed once they are pulled this far.
constexpr double kTriggerPressed = 0.5;
// A motor level lasts at most this long per request, so it is asked for again before it runs out.
constexpr Uint16 kRumbleMilliseconds = 0xFFFF;
// A request runs for 65535 milliseconds, so renewing after 30000 leaves over half a minute to
// spare if frames stall.
constexpr Uint32 kRumbleRenewMilliseconds = 30000;

}  // namespace

// The SDL handles, together with what Convert must remember from one event to the next. It has no
// destructor that frees the handles; Window's does that, and Open's failure path for a window
// without a context.
struct Window::State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;

  // The index in the array is the slot the game sees, and a null controller marks the slot as
  // free.
  struct Pad {
    SDL_GameController* controller = nullptr;
    // SDL's id for this connection of the device. It stays the same while the pad is plugged in,
    // unlike the device index, which can shift as others come and go.
    SDL_JoystickID instance = -1;
    // Which side of the threshold each trigger was on last, so that only a crossing makes an
    // event.
    bool leftTrigger = false;
    bool rightTrigger = false;
    // The levels last asked for and when, so that PollEvents can ask again.
    Uint16 rumbleLeft = 0;
    Uint16 rumbleRight = 0;
    Uint32 rumbleSince = 0;
  };
  Pad pads[pad::kSlots];
  // Fingers are numbered in the order they went down, reusing the lowest free number.
  std::map<SDL_FingerID, int> fingers;

  int PadSlot(SDL_JoystickID instance) const {
    for (int slot = 0; slot < pad::kSlots; ++slot) {
      if (pads[slot].controller && pads[slot].instance == instance) return slot;
    }
    return -1;
  }

  // Only a finger going down claims a number; a move or lift of an unknown finger gives -1. If
  // fingers 0 and 1 are down and 0 lifts, the next finger becomes 0 while the other remains 1.
  int FingerPoint(SDL_FingerID finger, bool claim) {
    if (auto found = fingers.find(finger); found != fingers.end()) return found->second;
    if (!claim) return -1;
    for (int point = 0; point < kTouchPoints; ++point) {
      bool taken = false;
      for (const auto& [id, used] : fingers) taken = taken || used == point;
      if (!taken) return fingers[finger] = point;
    }
    // Every point is in use. The finger gets no entry, so its later moves and its lift are ignored
    // as well.
    return -1;
  }

  void ConnectPad(int deviceIndex, Input& input);
  void DisconnectPad(SDL_JoystickID instance, Input& input);
  void Convert(const SDL_Event& event, Input& input, Window& owner);
};

// Takes a device index, which is what SDL sends when a pad is added; the removal event carries the
// instance id instead. The pad gets the lowest free slot.
void Window::State::ConnectPad(int deviceIndex, Input& input) {
  SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (PadSlot(instance) >= 0) return;  // already open: SDL repeats pads that were there at start
  for (int slot = 0; slot < pad::kSlots; ++slot) {
    if (pads[slot].controller) continue;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
      LogWarning("A pad was plugged in but could not be opened: {}", SDL_GetError());
      return;
    }
    // Replaces the whole entry, so no trigger or rumble state is left over from a pad that had
    // this slot before.
    pads[slot] = {.controller = controller, .instance = instance};
    const char* name = SDL_GameControllerName(controller);
    input.Push(InputEvent::PadConnected(slot, name ? name : "Gamepad"));
    return;
  }
  LogDebug("A fifth pad was plugged in; only {} are used", pad::kSlots);
}

// A pad that never got a slot is not found here and is ignored. The others keep their slots, so no
// player's pad changes number.
void Window::State::DisconnectPad(SDL_JoystickID instance, Input& input) {
  int slot = PadSlot(instance);
  if (slot < 0) return;
  SDL_GameControllerClose(pads[slot].controller);
  pads[slot] = {};
  input.Push(InputEvent::PadDisconnected(slot));
}

// Turns one SDL event into at most two engine events, or none when the game has no use for it. The
// order of pushes is the order in which Input gets them.
void Window::State::Convert(const SDL_Event& event, Input& input, Window& owner) {
  switch (event.type) {
    case SDL_QUIT: input.Push(InputEvent::Close()); break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          input.Push(InputEvent::WindowResized(event.window.data1, event.window.data2));
          break;
        case SDL_WINDOWEVENT_MOVED:
          input.Push(InputEvent::WindowMoved(event.window.data1, event.window.data2));
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: input.Push(InputEvent::Focus(true)); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: input.Push(InputEvent::Focus(false)); break;
        case SDL_WINDOWEVENT_CLOSE: input.Push(InputEvent::Close()); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = event.type == SDL_KEYDOWN;
      SDL_Keycode key = event.key.keysym.sym;
      // Repeats are swallowed too but do not toggle, so holding the keys switches only once.
      if (down && (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT)) {
        // Alt+Enter belongs to the window alone; the game never sees that Enter.
        if (!event.key.repeat) owner.SetFullscreen(!owner.Fullscreen());
        break;
      }
      // kNoKey is 0, so a key without a code fails the condition and nothing is pushed.
      if (int code = VirtualKey(key)) input.Push(InputEvent::Key(code, down, event.key.repeat != 0));
      break;
    }
    case SDL_TEXTINPUT: input.Push(InputEvent::Typed(event.text.text)); break;
    case SDL_MOUSEMOTION:
      // SDL marks mouse events it makes from a touch with this id. The finger already arrives as a
      // touch, so taking both would count it twice.
      if (event.motion.which != SDL_TOUCH_MOUSEID)
        input.Push(InputEvent::MouseMove(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      if (int button = MouseButtonCode(event.button.button)) {
        // The position goes first, so the press counts where it happened even when no motion event
        // came before it.
        input.Push(InputEvent::MouseMove(event.button.x, event.button.y));
        input.Push(InputEvent::MouseButton(button, event.type == SDL_MOUSEBUTTONDOWN));
      }
      break;
    case SDL_MOUSEWHEEL: {
      double steps = event.wheel.y;
      // With reversed scrolling SDL flips the sign; turning it back keeps up positive. A purely
      // sideways scroll has no steps and pushes nothing.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      if (steps != 0) input.Push(InputEvent::Wheel(steps));
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int point = FingerPoint(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
      if (point < 0) break;
      int width = 0, height = 0;
      // SDL gives finger positions as fractions of the window, so 0.5 in a window 1280 wide is
      // pixel 640.
      SDL_GetWindowSize(window, &width, &height);
      double x = event.tfinger.x * width, y = event.tfinger.y * height;
      InputEventType type = event.type == SDL_FINGERDOWN ? InputEventType::TouchDown
                            : event.type == SDL_FINGERUP ? InputEventType::TouchUp
                                                         : InputEventType::TouchMove;
      // The number is free again from here on, but this last event still carries it, since it was
      // looked up above.
      if (type == InputEventType::TouchUp) fingers.erase(event.tfinger.fingerId);
      input.Push(InputEvent::Touch(type, point, x, y));
      break;
    }
    case SDL_CONTROLLERDEVICEADDED: ConnectPad(event.cdevice.which, input); break;
    case SDL_CONTROLLERDEVICEREMOVED: DisconnectPad(event.cdevice.which, input); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      int slot = PadSlot(event.cbutton.which);
      int button = PadButtonCode(event.cbutton.button);
      if (slot >= 0 && button) {
        input.Push(InputEvent::PadButton(slot, button, event.type == SDL_CONTROLLERBUTTONDOWN));
      }
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      int slot = PadSlot(event.caxis.which);
      if (slot < 0) break;
      // SDL's range is lopsided: -32768 would come out just below -1 without the clamp.
      double value = Clamp(event.caxis.value / 32767.0, -1, 1);
      Uint8 axis = event.caxis.axis;
      if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        bool left = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
        bool& pulled = left ? pads[slot].leftTrigger : pads[slot].rightTrigger;
        bool now = value >= kTriggerPressed;
        // A trigger reports every small movement, but only a crossing becomes a press or release:
        // 16383 is still up, 16384 is down.
        if (now != pulled) {
          pulled = now;
          input.Push(InputEvent::PadButton(slot, left ? pad::kLeftTrigger : pad::kRightTrigger, now));
        }
      } else if (int code = PadAxisCode(axis)) {
        input.Push(InputEvent::PadAxis(slot, code, value));
      }
      break;
    }
    default: break;
  }
}

// Returns null and sets the error on every failure. Once SDL has been asked to start, each failure
// also shuts it down again, so a later call begins afresh. The first check must not do that, as it
// would pull SDL from under the window that is open.
std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  if (openWindow) {
    error = "The window is open already.";
    return nullptr;
  }
  // Fingers and the mouse are told apart here; the input layer makes the first finger the mouse itself.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The game runs its frames also while another window has the focus, and pads work then too.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // Otherwise SDL may minimize a full-screen window when the player turns to another one.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  constexpr const char* kNoDisplay = "Tillwick cannot open its window because no display is available.";
#if defined(__linux__) && !defined(__ANDROID__)
  // Asked to try anyway, the display libraries would print their own complaints first.
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
    error = kNoDisplay;
    return nullptr;
  }
#endif
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = Format("Tillwick cannot open its window because no display is available ({}).", SDL_GetError());
    SDL_Quit();
    return nullptr;
  }
  // With no display SDL falls back to drawing nowhere; that is only wanted when asked for by name, as
  // tests and screenshots do.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  // Compares the driver in use with the one asked for: "offscreen" passes when the variable says
  // "offscreen" and is refused when the variable is unset.
  if ((driver == "offscreen" || driver == "dummy") && !(wanted && driver == wanted)) {
    error = kNoDisplay;
    SDL_Quit();
    return nullptr;
  }
  // Only a warning, because the game can be played without pads.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    LogWarning("Gamepads cannot be used: {}", SDL_GetError());
  }

  // These must be set before the window is made, since SDL picks the window's pixel format from
  // them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  auto state = std::make_unique<State>();
  // High DPI lets the drawable have more pixels than the window has units, so rendering must use
  // DrawableSize while events stay in window units.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  state->window = SDL_CreateWindow("Tillwick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
  if (state->window) state->context = SDL_GL_CreateContext(state->window);
  // One test covers both failures, as the context stays null when there was no window to make it
  // for.
  if (!state->context) {
    error = Format("Tillwick cannot open an OpenGL ES 3.0 window ({}).", SDL_GetError());
    if (state->window) SDL_DestroyWindow(state->window);
    SDL_Quit();
    return nullptr;
  }
  // Without vsync the fixed step still paces the frames, so a refusal is no fault.
  SDL_GL_SetSwapInterval(1);
  // SDL sends typed text only while text input is on, and the game may read it at any time.
  SDL_StartTextInput();

  std::unique_ptr<Window> opened(new Window(std::move(state)));
  openWindow = opened.get();
  return opened;
}

Window::Window(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Pads, context and window are released before SDL_Quit, which ends the subsystems they belong to.
// Clearing the pointer lets Open succeed again.
Window::~Window() {
  for (State::Pad& pad : state_->pads) {
    if (pad.controller) SDL_GameControllerClose(pad.controller);
  }
  SDL_GL_DeleteContext(state_->context);
  SDL_DestroyWindow(state_->window);
  SDL_Quit();
  openWindow = nullptr;
}

// Fills the queue that Input::BeginFrame works through, so it has to run before that for the frame
// to see the newest events. It must also be called regularly for long rumbles to go on, as they
// are renewed here.
void Window::PollEvents(Input& input) {
  // The size and place are pushed every time, so the input layer never works from a stale size; the
  // events are cheap and change nothing when nothing moved.
  int width = 0, height = 0, x = 0, y = 0;
  SDL_GetWindowSize(state_->window, &width, &height);
  SDL_GetWindowPosition(state_->window, &x, &y);
  input.Push(InputEvent::WindowResized(width, height));
  input.Push(InputEvent::WindowMoved(x, y));

  SDL_Event event;
  while (SDL_PollEvent(&event)) state_->Convert(event, input, *this);

  Uint32 now = SDL_GetTicks();
  for (State::Pad& pad : state_->pads) {
    bool running = pad.controller && (pad.rumbleLeft || pad.rumbleRight);
    // The unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFF00 to
    // 0x100 is 512.
    if (running && now - pad.rumbleSince >= kRumbleRenewMilliseconds) {
      SDL_GameControllerRumble(pad.controller, pad.rumbleLeft, pad.rumbleRight, kRumbleMilliseconds);
      pad.rumbleSince = now;
    }
  }
}

// The size in real pixels, which on a high-DPI display can be larger than the window size that
// input positions use.
PixelSize Window::DrawableSize() const {
  PixelSize size;
  SDL_GL_GetDrawableSize(state_->window, &size.width, &size.height);
  return size;
}

void Window::Swap() { SDL_GL_SwapWindow(state_->window); }

// SDL allocates the text and wants it back through SDL_free, so it is copied first.
std::string Window::ClipboardText() {
  char* text = SDL_GetClipboardText();
  std::string copy = text ? text : "";
  SDL_free(text);
  return copy;
}

bool Window::HasClipboardText() { return SDL_HasClipboardText(); }

// SDL needs a terminated string, which a view need not be, hence the copy. A failure is logged and
// not reported to the caller.
void Window::SetClipboardText(std::string_view text) {
  if (SDL_SetClipboardText(std::string(text).c_str()) != 0) LogWarning("Could not copy: {}", SDL_GetError());
}

bool Window::OpenUrl(std::string_view url) { return SDL_OpenURL(std::string(url).c_str()) == 0; }

void Window::StartTextInput() { SDL_StartTextInput(); }

void Window::StopTextInput() {
  // A desktop keeps typing on, since the typed text is read all the time; only an on-screen keyboard
  // is put away.
  if (SDL_HasScreenKeyboardSupport()) SDL_StopTextInput();
}

// The desktop full-screen flag includes this bit, so the test holds for both kinds of full screen.
bool Window::Fullscreen() { return SDL_GetWindowFlags(state_->window) & SDL_WINDOW_FULLSCREEN; }

// Desktop full screen covers the display at its current resolution instead of changing the mode.
void Window::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(state_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    LogWarning("Could not change to {}: {}", fullscreen ? "full screen" : "a window", SDL_GetError());
  }
}

// The interval can also be -1, for adaptive vsync, which counts as on.
bool Window::Vsync() { return SDL_GL_GetSwapInterval() != 0; }

void Window::SetVsync(bool on) {
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
    LogWarning("Could not switch vsync {}: {}", on ? "on" : "off", SDL_GetError());
  }
}

bool Window::Rumble(int slot, double left, double right) {
  if (slot < 0 || slot >= pad::kSlots || !state_->pads[slot].controller) return false;
  State::Pad& pad = state_->pads[slot];
  pad.rumbleLeft = static_cast<Uint16>(left * 0xFFFF);
  pad.rumbleRight = static_cast<Uint16>(right * 0xFFFF);
  pad.rumbleSince = SDL_GetTicks();
  return SDL_GameControllerRumble(pad.controller, pad.rumbleLeft, pad.rumbleRight, kRumbleMilliseconds) == 0;
}

bool WindowExists() { return openWindow != nullptr; }

// Without a window this gives a default PixelSize, so callers need no check of their own before
// asking.
PixelSize WindowDrawableSize() { return openWindow ? openWindow->DrawableSize() : PixelSize{}; }

void SwapWindow() {
  if (openWindow) openWindow->Swap();
}

// The functions belong to the OpenGL context, so there are none to look up before Open or after
// the window is gone.
void* GlFunction(const char* name) { return openWindow ? SDL_GL_GetProcAddress(name) : nullptr; }

// Does nothing while SDL's video is not running, as in a run without a window.
void ShowSystemPointer(bool shown) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}
